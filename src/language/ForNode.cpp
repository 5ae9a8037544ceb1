/*
 * Generates a counted loop that keeps three values on the stack: the variable's reference, the
 * final value and the step. xgen stores the start and pushes the other two once, then writes the
 * test, the body and the step group, which jumps back to the test. GroupWriter takes the
 * instruction order from the codeplan forms and the typed instructions from the variable's type.
 * The body must leave the stack as it found it, because the groups reach these values by depth.
 */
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
#include "vm/InstructionForm.h"

#include <memory>

ForNode::~ForNode() = default;

// A null step stands for 1; the other three must be set, since dump and xgen call through them.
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

// Depth counts down from the top: with &var, final, step on the stack, 1 copies final and 2 copies
// &var.
void rdup(CodeStream& code, long depth, const char* note) {
  OperandConst<long> operand(depth);
  code.append(OPCODE_RDUP->make(&operand, nullptr));
  code.comment(note);
}

// Writes one of the loop's groups as its declaration gives it, each
// reference, comparison and addition as the variable's type writes it (the
// declaration is the integer form, the one the machine runs as one step),
// each instruction followed by its note. The jumps go to the loop's exit
// (iflt, or out in its place where a constant step is below zero), to the
// loop's test (goto), and from the sign test over the swap (ifgt).
class GroupWriter {
 public:
  GroupWriter(CodeStream& code, TypeInfo* type, OpLabel* loop, OpLabel* exit)
      : mCode(code), mType(type), mLoop(loop), mExit(exit) {}

  template <int32_t N>
  void write(const codeplan::Form<N>& group, const char* const (&notes)[N], const OpJump* out = OPCODE_IFLT) {
    std::unique_ptr<OpLabel> positive;
    for (int32_t i = 0; i < N; ++i) {
      // Placed just before the comparison, so a positive step skips the swap. The move empties
      // positive, so the label goes in once.
      if (positive && i == codeplan::kForSignedCompare) {
        mCode.append(std::move(positive));
        mCode.comment("jump here for positive step");
      }
      // An opcode added to a form needs a case here, or nothing is appended for it.
      switch (group.opcodes[i]) {
        case instruction::RDUP:
          rdup(mCode, group.operands[i], notes[i]);
          continue;
        case instruction::GETIREF:
          mType->emitLoadRef(mCode);
          break;
        case instruction::SETIREF:
          mType->emitStoreRef(mCode);
          break;
        case instruction::ICMP:
          mType->emitCompare(mCode);
          break;
        case instruction::IADD:
          mType->emitAdd(mCode);
          break;
        case instruction::SWAP:
          mCode.append(OPCODE_SWAP->make(nullptr, nullptr));
          break;
        case instruction::IFLT:
          // The test compares final with var: final 10 and var 11 give a result below zero, so
          // IFLT leaves. After the swap for a negative step, var 0 against final 1 does the same.
          mCode.append(out->make(mExit, nullptr));
          break;
        case instruction::GOTO:
          mCode.append(OPCODE_GOTO->make(mLoop, nullptr));
          break;
        case instruction::IFGT:
          // The sign test looks at the step as an integer.
          TypeList::getInteger()->emitCoerce(mCode, mType);
          mCode.comment("&var, final, step, final, var, int(step)");
          positive = std::make_unique<OpLabel>();
          // The jump keeps the label's address, which stays the same when the label itself is
          // moved into the code later.
          mCode.append(OPCODE_IFGT->make(positive.get(), nullptr));
          break;
      }
      mCode.comment(notes[i]);
    }
  }

 private:
  CodeStream& mCode;
  TypeInfo* mType;
  OpLabel* mLoop;
  OpLabel* mExit;
};

// Entry i belongs to opcode i of the matching form. Most entries show the stack after that
// instruction, with the top at the right.
constexpr const char* kTestNotes[] = {"&var, final, step, final", "&var, final, step, final, &var",
                                      "&var, final, step, final, var", "icmp/fcmp: &var, final, step, cmp",
                                      "&var, final, step"};
constexpr const char* kSignedTestNotes[] = {"&var, final, step, final",
                                            "&var, final, step, final, &var",
                                            "&var, final, step, final, var",
                                            "&var, final, step, final, var, step",
                                            "&var, final, step, final, var",
                                            "&var, final, step, var, final",
                                            "&var, final, step, comparison",
                                            "&var, final, step"};
constexpr const char* kStepNotes[] = {"&var, final, step, &var",
                                      "&var, final, step, var",
                                      "&var, final, step, var, step",
                                      "&var, final, step, (var + step)",
                                      "&var, final, step, (var + step), &var",
                                      "&var, final, step",
                                      "back to check var against final"};

}  // namespace

void ForNode::xgen(CodeStream& code) {
  auto loopLabel = std::make_unique<OpLabel>();
  OpLabel* loop = loopLabel.get();
  auto exitLabel = std::make_unique<OpLabel>();
  OpLabel* exitTarget = exitLabel.get();
  ExitGenInfo exitRecord(*this, exitTarget);
  StmtTraceBack record("FOR");
  TypeInfo* type = mVariable->getType();
  TypeInfo* integer = TypeList::getInteger();
  GroupWriter groups(code, type, loop, exitTarget);

  code.commentLine("FOR");
  // The reference is generated once and copied for each access, so an object or index inside the
  // variable's expression is not evaluated again on later passes.
  mVariable->genl(code);
  emit(code, OPCODE_DUP, "&var, &var");
  genCoerced(code, type, mStart);
  // The store wants the reference above the value, and the first copy stays beneath for the loop.
  emit(code, OPCODE_SWAP, "&var, start, &var");
  type->emitStoreRef(code);
  code.comment("var = start; leave &var");
  // Generated after the store, so a final expression that reads the variable sees the start value.
  genCoerced(code, type, mFinal);
  code.comment("&var, final");
  // These defaults serve a missing step, which is a constant 1 and takes the plain test with IFLT.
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
    // Uses up the copied step. Any value but zero jumps over the throw to the loop label.
    code.append(OPCODE_IFNE->make(loop, nullptr));
    code.comment("&var, final, step");
    emit(code, OPCODE_THROW, nullptr);
  }
  // The test comes before the body, so FOR i = 5 TO 3 runs it zero times.
  code.append(std::move(loopLabel));
  code.comment("enter (and loop back) here");
  if (constant) {
    // A constant step settles the direction now, with no swap: going down, final 1 and var 0
    // compare above zero, so IFGT leaves.
    groups.write(codeplan::kForTest, kTestNotes, nonNegative ? OPCODE_IFLT : OPCODE_IFGT);
  } else {
    groups.write(codeplan::kForSignedTest, kSignedTestNotes);
  }
  code.commentLine("FOR body");
  mBody.gen(code);
  code.commentLine("NEXT");
  // The new value is stored before it is tested, so FOR i = 1 TO 3 ends with i at 4.
  groups.write(codeplan::kForStep, kStepNotes);
  code.append(std::move(exitLabel));
  code.comment("jump here to break loop");
  // A failed test and an EXIT both arrive here with the three values still on the stack.
  xgenexit(code);
}

// Also called by ExitNode when an EXIT to an outer statement passes through this loop, so it must
// drop exactly what xgen keeps.
void ForNode::xgenexit(CodeStream& code) {
  emit(code, OPCODE_POP, "discard step");
  emit(code, OPCODE_POP, "discard final");
  emit(code, OPCODE_POP, "discard &var");
}
