/*
 * Compares the instructions generated for conditions, line by line, with the exact text expected.
 * An expression is generated either as a branch, through genBranch with the labels T and F, or as
 * a value, through gen, and each helper uses a fresh CodeStream so that earlier code does not mix
 * in. The comments the generator writes into the stream are part of the compared text, so
 * rewording one there breaks these tests. The cases build up from single comparisons to and, or
 * and xor chains, negation and constants.
 */
#include "CodeGenTestSupport.h"

#include "language/BinCondExpr.h"
#include "language/FloatConst.h"
#include "language/FuncExpr.h"
#include "language/IntConst.h"
#include "language/NaryCondExpr.h"
#include "language/NotExpr.h"
#include "language/TypeInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using qvtest::Lines;

namespace {

// Holds the two jump targets, which print as T and F. The branches get them as raw pointers, so
// they stay owned here for the whole test; neither label is placed in the code, so only the jumps
// to them show.
class CodeGenCondition : public qvtest::CodeGenTest {
protected:
  CodeGenCondition() : mTrue(std::make_unique<OpLabel>("T")), mFalse(std::make_unique<OpLabel>("F")) {}

  // The condition as the IF of a clause generates it: a jump to F when it
  // fails.
  Lines onFalse(ExprNode* condition) {
    CodeStream code;
    condition->genBranch(code, false, mTrue.get(), mFalse.get());
    return lines(code);
  }
  // The opposite sense to onFalse: a jump to T when the condition holds, and falling through when
  // it fails.
  Lines onTrue(ExprNode* condition) {
    CodeStream code;
    condition->genBranch(code, true, mTrue.get(), mFalse.get());
    return lines(code);
  }
  // The expression as a value, with no labels: a comparison ends in an IS instruction instead of
  // an IF jump.
  Lines value(ExprNode* expression) {
    CodeStream code;
    expression->gen(code);
    return lines(code);
  }

  std::unique_ptr<OpLabel> mTrue;
  std::unique_ptr<OpLabel> mFalse;
};

}  // namespace

TEST_F(CodeGenCondition, ComparisonsJumpOnTheCompareAndGiveBooleansAsValues) {
  VarSymbol* a = local("a", mInteger);
  VarSymbol* b = local("b", mInteger);
  using Make = std::function<ExprNode*(ExprNode*, ExprNode*)>;
  struct Case {
    // A factory and not a finished node, because each comparison is generated three times and
    // every time gets newly built operands.
    Make make;
    const char* asValue;
    const char* jumpTrue;
    const char* jumpFalse;
  };
  // The last column holds the opposite comparison, since that jump is taken when the condition
  // fails: a < b jumps to F with IFGE, not IFLT.
  const Case cases[] = {
      {[&](ExprNode* l, ExprNode* r) { return new EqExpr(mInteger, l, r); }, "ISEQ", "IFEQ T", "IFNE F"},
      {[&](ExprNode* l, ExprNode* r) { return new NeqExpr(mInteger, l, r); }, "ISNE", "IFNE T", "IFEQ F"},
      {[&](ExprNode* l, ExprNode* r) { return new LtExpr(mInteger, l, r); }, "ISLT", "IFLT T", "IFGE F"},
      {[&](ExprNode* l, ExprNode* r) { return new LeExpr(mInteger, l, r); }, "ISLE", "IFLE T", "IFGT F"},
      {[&](ExprNode* l, ExprNode* r) { return new GeExpr(mInteger, l, r); }, "ISGE", "IFGE T", "IFLT F"},
      {[&](ExprNode* l, ExprNode* r) { return new GtExpr(mInteger, l, r); }, "ISGT", "IFGT T", "IFLE F"},
  };
  const Lines compare{"GETFRAME", "GETIFIELD a", "GETFRAME", "GETIFIELD b", "ICMP"};
  for (const Case& c : cases) {
    Lines expected = compare;
    // The sixth line is added once and then replaced through back(), so the five lines of the
    // compare stay the same for all three forms.
    expected.push_back(c.asValue);
    EXPECT_EQ(value(c.make(new VarLvalue(a), new VarLvalue(b))), expected);
    expected.back() = c.jumpTrue;
    EXPECT_EQ(onTrue(c.make(new VarLvalue(a), new VarLvalue(b))), expected);
    expected.back() = c.jumpFalse;
    EXPECT_EQ(onFalse(c.make(new VarLvalue(a), new VarLvalue(b))), expected);
  }
}

TEST_F(CodeGenCondition, OnlyAnIntegerComparedWithAConstantZeroOnTheRightSkipsTheCompare) {
  VarSymbol* x = local("x", mInteger);
  VarSymbol* f = local("f", mFloat);
  VarSymbol* flag = local("flag", mBoolean);
  // With a zero on the right the load of the constant and the ICMP both go, and x itself is
  // tested: for x = -3, IFLT jumps just as it would after comparing -3 with 0.
  EXPECT_EQ(onTrue(new LtExpr(mInteger, new VarLvalue(x), new IntConst(0))),
            (Lines{"GETFRAME", "GETIFIELD x", "// comparison to zero optimized away", "IFLT T"}));
  EXPECT_EQ(onFalse(new LtExpr(mInteger, new VarLvalue(x), new IntConst(0))),
            (Lines{"GETFRAME", "GETIFIELD x", "// comparison to zero optimized away", "IFGE F"}));
  EXPECT_EQ(value(new LtExpr(mInteger, new VarLvalue(x), new IntConst(0))),
            (Lines{"GETFRAME", "GETIFIELD x", "// comparison to zero optimized away", "ISLT"}));
  // A zero on the left keeps the full compare; the operands are not swapped to gain the shortcut.
  EXPECT_EQ(value(new LtExpr(mInteger, new IntConst(0), new VarLvalue(x))),
            (Lines{"LDICONST_0", "GETFRAME", "GETIFIELD x", "ICMP", "ISLT"}));
  EXPECT_EQ(value(new EqExpr(mFloat, new VarLvalue(f), new FloatConst(0.0f))),
            (Lines{"GETFRAME", "GETFFIELD f", "LDFCONST_0", "FCMP", "ISEQ"}));
  // The second argument is the constant's value here, as the LDICONST_0 shows. A Boolean compared
  // with it keeps its ICMP, although the instructions are the integer ones.
  EXPECT_EQ(value(new EqExpr(mBoolean, new VarLvalue(flag), new IntConst(1, 0))),
            (Lines{"GETFRAME", "GETIFIELD flag", "LDICONST_0", "ICMP", "ISEQ"}));
}

TEST_F(CodeGenCondition, AndOrShortCircuitWithALabelBetweenClauses) {
  auto all = new AndExpr(mBoolean);
  for (const char* name : {"a", "b", "c"}) all->add(var(name, mBoolean));
  // Each clause jumps straight to F when it is 0, so b and c are skipped once a fails. Three
  // clauses need two labels between them, and after the last one a true condition falls through.
  EXPECT_EQ(onFalse(all), (Lines{"// no side effects in NaryCondExpr, can use short-circuit logic", "GETFRAME",
                                 "GETIFIELD a", "IFEQ F", "$L1: ; AND clause is true, keep checking rest", "GETFRAME",
                                 "GETIFIELD b", "IFEQ F", "$L2: ; AND clause is true, keep checking rest", "GETFRAME",
                                 "GETIFIELD c", "IFEQ F"}));
  VarSymbol* x = local("x", mInteger);
  VarSymbol* y = local("y", mInteger);
  auto either = new OrExpr(mBoolean);
  either->add(new LtExpr(mInteger, new VarLvalue(x), new VarLvalue(y)));
  either->add(new GtExpr(mInteger, new VarLvalue(x), new IntConst(5)));
  // Only the last clause jumps to F; an earlier one that holds jumps to T. With x = 2, y = 3 the
  // first clause jumps to T; with x = 7, y = 3 both jumps are passed and control falls through;
  // with x = 4, y = 3 IFLE goes to F. The label is $L3 because numbering carries on from the AND
  // above, so swapping the two blocks changes the expected text.
  EXPECT_EQ(onFalse(either),
            (Lines{"// no side effects in NaryCondExpr, can use short-circuit logic", "GETFRAME", "GETIFIELD x",
                   "GETFRAME", "GETIFIELD y", "ICMP", "IFLT T", "$L3: ; OR clause is false, keep checking rest",
                   "GETFRAME", "GETIFIELD x", "BIPUSH 5", "ICMP", "IFLE F"}));
}

TEST_F(CodeGenCondition, SideEffectsAfterTheFirstClauseEvaluateEverything) {
  UserProcSymbol* check = method(mRobot, "check", mBoolean);
  VarSymbol* self = local("this", mRobot->getType());
  VarSymbol* a = local("a", mBoolean);
  auto withCall = new AndExpr(mBoolean);
  withCall->add(new VarLvalue(a));
  // The call is the second clause, so short-circuiting would skip it when a is 0. Both clauses are
  // evaluated instead and joined with IAND, and check runs whatever a holds.
  withCall->add(new FuncExpr(check, new VarLvalue(self), nullptr));
  EXPECT_EQ(onFalse(withCall), (Lines{"// side effects in NaryCondExpr clause -- will evaluate as boolean",
                                      "GETFRAME", "GETIFIELD a", "GETFRAME", "GETOFIELD this", "INVOKE check", "IAND",
                                      "IFEQ F"}));
  // As the first clause the call runs in any case, so the short circuit is allowed again. Only the
  // leading comment is compared.
  auto callFirst = new AndExpr(mBoolean);
  callFirst->add(new FuncExpr(check, new VarLvalue(self), nullptr));
  callFirst->add(new VarLvalue(a));
  EXPECT_EQ(onFalse(callFirst)[0], "// no side effects in NaryCondExpr, can use short-circuit logic");

  // An exclusive or needs both operands, so there is no short circuit to choose. With the constant
  // 1, a = 0 gives 1 and jumps to T, and a = 1 gives 0 and does not.
  auto exclusive = new XorExpr(mBoolean);
  exclusive->add(new VarLvalue(a));
  exclusive->add(new IntConst(1, 1));
  EXPECT_EQ(onTrue(exclusive), (Lines{"GETFRAME", "GETIFIELD a", "LDICONST_1", "IXOR", "IFNE T"}));
}

TEST_F(CodeGenCondition, NotInvertsTheJumpOrTheValue) {
  VarSymbol* a = local("a", mInteger);
  VarSymbol* b = local("b", mInteger);
  VarSymbol* flag = local("flag", mBoolean);
  // The negation adds no instruction to a branch; it turns the jump round. Without it this would
  // be IFGE F, with it the jump to F is taken when a < b holds.
  EXPECT_EQ(onFalse(new NotExpr(mBoolean, new LtExpr(mInteger, new VarLvalue(a), new VarLvalue(b)))),
            (Lines{"GETFRAME", "GETIFIELD a", "GETFRAME", "GETIFIELD b", "ICMP", "IFLT F"}));
  // A Boolean is negated by testing it for zero: 0 becomes 1 and 1 becomes 0. An Integer gets INOT
  // instead, chosen by the type given to NotExpr.
  EXPECT_EQ(value(new NotExpr(mBoolean, new VarLvalue(flag))), (Lines{"GETFRAME", "GETIFIELD flag", "ISEQ"}));
  EXPECT_EQ(value(new NotExpr(mInteger, new VarLvalue(a))), (Lines{"GETFRAME", "GETIFIELD a", "INOT"}));
}

TEST_F(CodeGenCondition, ConstantConditionsJumpAlwaysOrNever) {
  // The outcome is known while generating, so a constant gives either no jump or a GOTO, and
  // nothing is loaded or tested.
  EXPECT_EQ(onFalse(new IntConst(1, 1)), (Lines{"// boolean const -- never jump"}));
  EXPECT_EQ(onFalse(new IntConst(1, 0)), (Lines{"GOTO F ; boolean const -- unconditional jump"}));
  EXPECT_EQ(onTrue(new IntConst(1, 1)), (Lines{"GOTO T ; boolean const -- unconditional jump"}));
  // An Integer condition is tested as a value.
  CodeStream code;
  // Going through the Integer type, the constant is not folded: 5 is loaded and tested at run
  // time, and being nonzero it passes IFEQ without a jump.
  TypeList::getInteger()->genBranchOn(code, new IntConst(5), false, mTrue.get(), mFalse.get());
  EXPECT_EQ(lines(code), (Lines{"BIPUSH 5", "IFEQ F"}));
}
