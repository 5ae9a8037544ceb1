#include "language/ForNode.h"

#include "language/CodeStream.h"
#include "language/ExitGenInfo.h"
#include "language/ExprNode.h"
#include "language/GenCoerced.h"
#include "language/InstructionPrototypes.h"
#include "language/LvalueExpr.h"
#include "language/OpLabel.h"
#include "language/Operand.h"
#include "language/StmtTraceBack.h"
#include "language/TypeInfo.h"
#include "language/TypeList.h"

#include <memory>

ForNode::~ForNode() = default;

void ForNode::setParts(LvalueExpr* variable, ExprNode* start, ExprNode* final, ExprNode* step) {
  mVariable = variable;
  mStart = start;
  mFinal = final;
  mStep = step;
}

void ForNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "ForNode" << std::endl;
  mVariable->dump(level + 1);
  mStart->dump(level + 1);
  mFinal->dump(level + 1);
  if (mStep) mStep->dump(level + 1);
  mBody.BodyNode::dump(level + 1);
}

namespace {

void emit(CodeStream& code, const OpCode0* prototype, const char* note) {
  code.append(prototype->make(nullptr, nullptr));
  if (note) code.comment(note);
}

void rdup(CodeStream& code, long depth, const char* note) {
  OperandConst<long> operand(depth);
  code.append(OPCODE_RDUP->make(&operand, nullptr));
  code.comment(note);
}

}  // namespace

void ForNode::xgen(CodeStream& code) {
  auto loopLabel = std::make_unique<OpLabel>();
  OpLabel* loop = loopLabel.get();
  auto exitLabel = std::make_unique<OpLabel>();
  OpLabel* exitTarget = exitLabel.get();
  ExitGenInfo exit(*this, exitTarget);
  StmtTraceBack record("FOR");
  TypeInfo* type = mVariable->getType();
  TypeInfo* integer = TypeList::getInteger();

  code.commentLine("FOR");
  mVariable->genl(code);
  emit(code, OPCODE_DUP, "&var, &var");
  genCoerced(code, type, mStart);
  emit(code, OPCODE_SWAP, "&var, start, &var");
  type->emitStoreRef(code);
  code.comment("var = start; leave &var");
  genCoerced(code, type, mFinal);
  code.comment("&var, final");
  bool constant = true;
  bool nonNegative = true;
  if (mStep) {
    genCoerced(code, type, mStep);
    code.comment("&var, final, step");
    constant = mStep->isConstant();
    nonNegative = mStep->isNonNegative();
  } else {
    type->emitPushOne(code);
    code.comment("&var, final, step = 1");
  }
  // The zero and sign tests of a computed step look at it as an integer.
  if (!constant) {
    emit(code, OPCODE_DUP, "&var, final, step, step");
    integer->emitCoerce(code, type);
    code.comment("&var, final, step, int(step)");
    code.append(OPCODE_IFNE->make(loop, nullptr));
    code.comment("&var, final, step");
    emit(code, OPCODE_THROW, nullptr);
  }
  code.append(std::move(loopLabel));
  code.comment("enter (and loop back) here");
  rdup(code, 1, "&var, final, step, final");
  rdup(code, 3, "&var, final, step, final, &var");
  type->emitLoadRef(code);
  code.comment("&var, final, step, final, var");
  if (constant) {
    type->emitCompare(code);
    code.comment("icmp/fcmp: &var, final, step, cmp");
    code.append((nonNegative ? OPCODE_IFLT : OPCODE_IFGT)->make(exitTarget, nullptr));
    code.comment("&var, final, step");
  } else {
    rdup(code, 2, "&var, final, step, final, var, step");
    integer->emitCoerce(code, type);
    code.comment("&var, final, step, final, var, int(step)");
    auto positiveLabel = std::make_unique<OpLabel>();
    code.append(OPCODE_IFGT->make(positiveLabel.get(), nullptr));
    code.comment("&var, final, step, final, var");
    emit(code, OPCODE_SWAP, "&var, final, step, var, final");
    code.append(std::move(positiveLabel));
    code.comment("jump here for positive step");
    type->emitCompare(code);
    code.comment("&var, final, step, comparison");
    code.append(OPCODE_IFLT->make(exitTarget, nullptr));
    code.comment("&var, final, step");
  }
  code.commentLine("FOR body");
  mBody.gen(code);
  code.commentLine("NEXT");
  rdup(code, 2, "&var, final, step, &var");
  type->emitLoadRef(code);
  code.comment("&var, final, step, var");
  rdup(code, 1, "&var, final, step, var, step");
  type->emitAdd(code);
  code.comment("&var, final, step, (var + step)");
  rdup(code, 3, "&var, final, step, (var + step), &var");
  type->emitStoreRef(code);
  code.comment("&var, final, step");
  code.append(OPCODE_GOTO->make(loop, nullptr));
  code.comment("back to check var against final");
  code.append(std::move(exitLabel));
  code.comment("jump here to break loop");
  xgenexit(code);
}

void ForNode::xgenexit(CodeStream& code) {
  emit(code, OPCODE_POP, "discard step");
  emit(code, OPCODE_POP, "discard final");
  emit(code, OPCODE_POP, "discard &var");
}
