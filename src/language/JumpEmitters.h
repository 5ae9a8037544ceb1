#ifndef QV_LANGUAGE_JUMPEMITTERS_H
#define QV_LANGUAGE_JUMPEMITTERS_H

class CodeStream;
class OpLabel;

// The conditional jumps on the value on top of the stack, which each
// consumes: with jumpIfTrue to the true label when the test holds, else to
// the false label when it fails.
//
// Not zero: IFNE true label, or IFEQ false label.
void emitJumpNonZero(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel);
// Below zero: IFLT true label, or IFGE false label.
void emitJumpLess(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel);
// Zero or below: IFLE true label, or IFGT false label.
void emitJumpLessEqual(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel);

#endif
