/*
 * Supplies the default code generation for expressions. The exponent and branch defaults generate
 * the node and then let its type choose the instructions; the invoke and handler defaults expect
 * the receiver on the stack already.
 */
#include "language/ExprNode.h"

#include "language/CodeStream.h"
#include "language/GenCoerced.h"
#include "language/InstructionPrototypes.h"
#include "language/ProcSymbol.h"
#include "language/TypeInfo.h"
#include "language/TypeList.h"

ExprNode::~ExprNode() = default;

void ExprNode::genOperator(CodeStream&) {}


void ExprNode::genInvoke(CodeStream& code, ProcSymbol* method) { code.append(OPCODE_INVOKE->make(method, nullptr)); }

void ExprNode::genHandlerValue(CodeStream& code, ProcSymbol* method) {
  code.append(OPCODE_BUILDHANDLER->make(method, nullptr));
  code.comment("construct HANDLER value");
}

void ExprNode::genAsExponent(CodeStream& code, ExprNode* base) {
  // The base goes first because it must lie beneath the exponent. It becomes Float, while the
  // exponent keeps its own type, which selects the routine.
  genCoerced(code, TypeList::getFloat(), base);
  gen(code);
  getType()->emitExponent(code);
}

void ExprNode::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  gen(code);
  getType()->emitBranch(code, jumpIfTrue, trueLabel, falseLabel);
}
