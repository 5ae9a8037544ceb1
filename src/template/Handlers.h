#ifndef QV_TEMPLATE_HANDLERS_H
#define QV_TEMPLATE_HANDLERS_H

namespace kint {

// The opcodes that a CALL_BUILTIN node runs. Each works on the value stack:
// a is the lower operand and b the top one; values are dereferenced unless
// the opcode works on the variable itself.
void handleEnter();
void handleDiscard();
void handleDuplicate();
void handleSwap();
void handleGetArglist();
void handleSubscript();
void handleCatList();
void handleNot();
void handleRange();
void handleCatString();
void handleAdd();
void handleSubtract();
void handleNegate();
void handleMultiply();
void handleDivide();
void handleDereference();
void handleAssign();
void handlePopAssign();
void handleIncrement();
void handleDecrement();
void handleLookInc();
void handleLookDec();
void handleReverse();
void handleTestEq();
void handleTestNe();
void handleTestLt();
void handleTestLe();
void handleTestGt();
void handleTestGe();
void handleGen();
void handleModulo();

}  // namespace kint

#endif
