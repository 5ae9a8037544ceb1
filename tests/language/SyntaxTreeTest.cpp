/*
 * Builds compiler tree nodes by hand and checks what they answer without running the parser.
 * Constants go through the fold helper, which imitates the grammar's arithmetic, while calls,
 * clauses and procedure nodes are made directly and then queried. Nodes are mostly created with
 * new and not deleted here; one test counts them through HeapTracker, so creating a node can be
 * visible outside the expression that makes it. The listing stream is global state, and the test
 * that redirects it has to detach it again before its local buffer goes away.
 */
#include "CompilerTestSupport.h"

#include "language/BuiltInProc.h"
#include "language/CallNode.h"
#include "language/CaseClause.h"
#include "language/ClassSymbol.h"
#include "language/ExprList.h"
#include "language/FloatConst.h"
#include "language/FuncExpr.h"
#include "language/FunctionNode.h"
#include "language/GeneralSymbolTable.h"
#include "language/HboundExpr.h"
#include "language/HeapTracker.h"
#include "language/IfClause.h"
#include "language/InitBodyNode.h"
#include "language/InitProcNode.h"
#include "language/InitProcSymbol.h"
#include "language/IntConst.h"
#include "language/NullConst.h"
#include "language/ParamExpr.h"
#include "language/StringConst.h"
#include "language/SuperExpr.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/VarLvalue.h"
#include "language/VarSymbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace {

class SyntaxTree : public ::testing::Test {
protected:
  qvtest::CompilerScope mScope;

  // The kind of procedure node follows from these arguments: a result type gives a FunctionNode,
  // and the name "init" without a result gives an InitProcNode. Each call makes a fresh scope, so
  // two procedures from this helper do not share variables.
  static UserProcSymbol* userProc(const std::string& name, TypeInfo* result = nullptr) {
    return new UserProcSymbol(name, result, 0, new GeneralSymbolTable);
  }
};

// The grammar's folding of two constants: the zero constant of the result
// type takes the operands; for "-" a copy of the right operand is negated.
ConstExpr* fold(char op, ConstExpr* left, ConstExpr* right, bool floatResult) {
  // The type of this zero decides the type of the result, not the operand types. The cast is
  // needed because the two branches of the conditional would otherwise have unrelated pointer
  // types.
  ConstExpr* zero = floatResult ? static_cast<ConstExpr*>(new FloatConst(0.0f)) : new IntConst(0);
  switch (op) {
    case '+':
      return zero->add(left, right);
    case '-':
      // This changes the node the caller passed in, so the right operand must not be reused
      // afterwards. For 1 - 2.5 the operand becomes -2.5 and the addition yields -1.5.
      right->negate();
      return zero->add(left, right);
    case '*':
      return zero->multiply(left, right);
    default:
      // Division is called on FloatConst, so floatResult must be true here; with an IntConst zero
      // the static_cast would be invalid. That is why 7 / 2 gives 3.5 and not 3.
      return static_cast<FloatConst*>(zero)->divide(left, right);
  }
}

}  // namespace

TEST_F(SyntaxTree, ConstantFoldingFollowsTheTypesAndWrapsIntegers) {
  struct Case {
    const char* what;
    std::function<ConstExpr*()> make;
    bool isFloat;
    // A double holds every 32-bit integer and every float exactly, so one field can serve both
    // kinds of result without rounding away a difference.
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The integer rows wrap at 32 bits: 65536 * 65536 is 2^32, whose low 32 bits are 0, and
  // -2147483648 - 1 becomes INT32_MIN + -1, which wraps to INT32_MAX. In the last row 16777217 is
  // 2^24 + 1, which a float cannot hold, so converting the operand rounds it to 16777216.
  const Case cases[] = {
      {"7 / 2", [] { return fold('/', new IntConst(7), new IntConst(2), true); }, true, 3.5},
      {"2147483647 + 1", [] { return fold('+', new IntConst(INT32_MAX), new IntConst(1), false); }, false,
       double(INT32_MIN)},
      {"1 - 2.5", [] { return fold('-', new IntConst(1), new FloatConst(2.5f), true); }, true, -1.5},
      {"1.0 / 0", [] { return fold('/', new FloatConst(1.0f), new IntConst(0), true); }, true, inf},
      {"-1 / 0", [] { return fold('/', new IntConst(-1), new IntConst(0), true); }, true, -inf},
      {"65536 * 65536", [] { return fold('*', new IntConst(65536), new IntConst(65536), false); }, false, 0},
      {"-2147483648 - 1", [] { return fold('-', new IntConst(INT32_MIN), new IntConst(1), false); }, false,
       double(INT32_MAX)},
      {"3 * 0.5", [] { return fold('*', new IntConst(3), new FloatConst(0.5f), true); }, true, 1.5},
      {"16777217 + 0.0", [] { return fold('+', new IntConst(16777217), new FloatConst(0.0f), true); }, true,
       16777216.0},
  };
  for (const Case& c : cases) {
    ConstExpr* result = c.make();
    if (c.isFloat) {
      // The cast proves the node kind, not just the reported type. The assertion after it must
      // stop the test, since the value is read through this pointer.
      auto real = dynamic_cast<FloatConst*>(result);
      ASSERT_NE(real, nullptr) << c.what;
      EXPECT_EQ(result->getType(), TypeList::getFloat()) << c.what;
      EXPECT_EQ(double(real->getValue()), c.value) << c.what;
    } else {
      auto integer = dynamic_cast<IntConst*>(result);
      ASSERT_NE(integer, nullptr) << c.what;
      EXPECT_EQ(result->getType(), TypeList::getInteger()) << c.what;
      EXPECT_EQ(double(integer->getValue()), c.value) << c.what;
    }
  }
  // 0 / 0 stands outside the table because NaN is unequal to itself, so an equality check against
  // an expected value would fail even for the right result.
  auto nan = static_cast<FloatConst*>(fold('/', new FloatConst(0.0f), new IntConst(0), true));
  EXPECT_TRUE(std::isnan(nan->getValue()));
}

TEST_F(SyntaxTree, NegationChangesTheNodeItselfAndOnlyNumbersHaveOne) {
  auto five = new IntConst(5);
  EXPECT_TRUE(five->negate());
  EXPECT_EQ(five->getValue(), -5);
  // The positive counterpart 2147483648 does not fit in 32 bits, so negation wraps back to the
  // same value and still reports success.
  auto lowest = new IntConst(INT32_MIN);
  EXPECT_TRUE(lowest->negate());
  EXPECT_EQ(lowest->getValue(), INT32_MIN);
  auto half = new FloatConst(0.5f);
  EXPECT_TRUE(half->negate());
  EXPECT_EQ(half->getValue(), -0.5f);
  EXPECT_FALSE(StringConst("text").negate());
  EXPECT_FALSE(NullConst().negate());

  // Adding strings is never asked by the grammar; it leaves the value and
  // says so on the listing stream.
  std::ostringstream listing;
  // The stream must be detached again below, because listing is a local object and dumpStream
  // outlives it.
  dumpStream.setStream(&listing);
  auto text = new StringConst("a");
  // The result is the receiver itself, not a new node. The multiply call writes the same message,
  // naming add, which is why the expected listing is the line twice.
  EXPECT_EQ(text->add(text, text), text);
  EXPECT_EQ(text->multiply(text, text), text);
  dumpStream.setStream(nullptr);
  const std::string line = "BAD THINGS HAVE HAPPENED - ConstExpr::add called! (and it shouldn't be)\n";
  EXPECT_EQ(listing.str(), line + line);
  EXPECT_EQ(text->getText(), "a");
}

TEST_F(SyntaxTree, ConstantQueriesAndTypes) {
  struct Case {
    ExprNode* node;
    bool nonNegative;
    bool zero;
  };
  // Negative zero counts as zero and as non-negative. A ParamExpr answers false to both questions,
  // so a false isNonNegative means "not known to be non-negative" and must not be read as
  // "negative".
  const Case cases[] = {
      {new FloatConst(0.5f), true, false}, {new IntConst(0), true, true},     {new IntConst(-1), false, false},
      {new FloatConst(0.0f), true, true},  {new FloatConst(-0.0f), true, true}, {new ParamExpr(TypeList::getInteger()), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.node->isNonNegative(), c.nonNegative);
    EXPECT_EQ(c.node->isZero(), c.zero);
  }
  // With two arguments the first selects the type, 1 for Boolean and 0 for Integer, and the second
  // is the value. Swapping them would still compile, as both are integers.
  EXPECT_EQ(IntConst(1, 1).getType(), TypeList::getBoolean());
  EXPECT_EQ(IntConst(0, 1).getType(), TypeList::getInteger());
  EXPECT_TRUE(IntConst(3).isConstant());
  EXPECT_FALSE(ParamExpr(TypeList::getInteger()).isConstant());
}

TEST_F(SyntaxTree, SideEffectsComeFromUserCallsWhereverTheyAreButNotThroughHbound) {
  UserProcSymbol* user = userProc("count", TypeList::getInteger());
  auto builtin = new BuiltInProc("len", TypeList::getInteger(), "s", 87);
  auto userCall = new FuncExpr(user, nullptr, nullptr);
  EXPECT_TRUE(userCall->hasSideEffects());
  EXPECT_FALSE((new FuncExpr(builtin, nullptr, nullptr))->hasSideEffects());
  auto args = new ExprList;
  args->add(userCall);
  // The built-in itself has no side effects; the answer comes from the user call in its argument
  // list, and in the next line from the user call used as the receiver.
  EXPECT_TRUE((new FuncExpr(builtin, nullptr, args))->hasSideEffects());
  EXPECT_TRUE((new FuncExpr(builtin, userCall, nullptr))->hasSideEffects());
  EXPECT_FALSE((new HboundExpr(userCall))->hasSideEffects());
}

TEST_F(SyntaxTree, NodesMadeByConstructorsAreTrackedAndCallsAreCopiedNotTaken) {
  // The count is taken as a baseline because nodes may already be tracked. Creating any further
  // tracked object before the second count would break the expected total of 4 + 2 + 3 + 2 = 11.
  const std::size_t before = HeapTracker::trackedCount();
  auto call = new FuncExpr(userProc("go"), nullptr, nullptr);
  // A null argument list passed to the constructor is replaced by an empty one, so callers can use
  // getArguments() without a null check.
  ASSERT_NE(call->getArguments(), nullptr);
  EXPECT_EQ(call->getArguments()->size(), 0);
  auto self = new VarSymbol("this", TypeList::getInteger(), 0);
  auto super = new SuperExpr(TypeList::getInteger(), self);
  ASSERT_NE(dynamic_cast<VarLvalue*>(super->getReceiver()), nullptr);
  auto elseClause = new CaseClause;
  ASSERT_NE(elseClause->getValues(), nullptr);
  EXPECT_TRUE(elseClause->getValues()->empty());
  // The procedure with its scope, node and body; the call and its list;
  // the variable, SUPER and its receiver; the clause and its list.
  EXPECT_EQ(HeapTracker::trackedCount() - before, 11u);

  call->setText("CALL");
  auto statement = new CallNode(call);
  EXPECT_EQ(statement->getCall()->getArguments(), call->getArguments());
  EXPECT_EQ(statement->getCall()->getText(), "CALL");
  // The statement's call points to the same argument list as the original, so deleting the
  // statement must not delete that list. The size read afterwards checks that it is still alive.
  delete statement;
  EXPECT_EQ(call->getArguments()->size(), 0);
}

TEST_F(SyntaxTree, InitCallsAreToldApartBySuper) {
  ClassSymbol* robot = new ClassSymbol("Robot", nullptr);
  // The type is requested with the class symbol as an argument, so the symbol has to exist first;
  // the receivers below then take their type from it.
  robot->setType(TypeList::getInstance()->getUserType("Robot", nullptr, robot));
  ProcSymbol* init = robot->getInitProc();
  auto self = new VarSymbol("this", robot->getType(), 0);
  CallNode onSuper(new FuncExpr(init, new SuperExpr(robot->getType(), self), nullptr));
  CallNode onObject(new FuncExpr(init, new VarLvalue(self), nullptr));
  // A SUPER receiver alone is not enough: the called procedure must also be the class's init
  // procedure, so this call answers false to both questions.
  CallNode plain(new FuncExpr(userProc("go"), new SuperExpr(robot->getType(), self), nullptr));
  EXPECT_TRUE(onSuper.isSuperInitCall());
  EXPECT_TRUE(onSuper.isInitCall());
  EXPECT_FALSE(onObject.isSuperInitCall());
  EXPECT_TRUE(onObject.isInitCall());
  EXPECT_FALSE(plain.isSuperInitCall());
  EXPECT_FALSE(plain.isInitCall());
}

TEST_F(SyntaxTree, OnlyTheFirstStatementAfterThePrologMayCallSuperInit) {
  InitBodyNode body;
  body.add(new ParamExpr(TypeList::getInteger()));
  // Adding a statement marks the body as having statements, and clearing the mark declares what
  // was added so far to be prolog. The next add sets it again, so the second note is refused, yet
  // the call recorded by the first one stays recorded.
  body.setHasStatements(false);
  EXPECT_TRUE(body.noteSuperInitCall());
  body.add(new ParamExpr(TypeList::getInteger()));
  EXPECT_FALSE(body.noteSuperInitCall());
  EXPECT_TRUE(body.hasSuperInitCall());

  InitBodyNode late;
  late.add(new ParamExpr(TypeList::getInteger()));
  EXPECT_FALSE(late.noteSuperInitCall());
  EXPECT_FALSE(late.hasSuperInitCall());
  // A plain BodyNode refuses the note, so super-init calls are accepted only through an
  // InitBodyNode.
  EXPECT_FALSE(BodyNode().noteSuperInitCall());

  // addFirst puts the implicit super-Init call ahead of everything.
  auto first = new IntConst(1);
  late.addFirst(first);
  EXPECT_EQ(late.statements().front(), first);
  EXPECT_EQ(late.statements().size(), 2u);
}

TEST_F(SyntaxTree, ProcedureNodesFollowTheSymbolAndAnswerTheirResultType) {
  UserProcSymbol* sub = userProc("drive");
  UserProcSymbol* function = userProc("speed", TypeList::getFloat());
  // This differs from the "drive" procedure in its name alone, and that is enough to give it an
  // InitProcNode.
  UserProcSymbol* init = userProc("init");
  EXPECT_EQ(sub->getBody()->getResultType(), nullptr);
  EXPECT_EQ(init->getBody()->getResultType(), nullptr);
  auto node = dynamic_cast<FunctionNode*>(function->getBody());
  ASSERT_NE(node, nullptr);
  node->setResultVar(new VarSymbol("speed", TypeList::getFloat(), 7));
  EXPECT_EQ(node->getResultType(), TypeList::getFloat());
  auto initNode = dynamic_cast<InitProcNode*>(init->getBody());
  ASSERT_NE(initNode, nullptr);
  // Two different getBody methods are involved: the symbol's returns the procedure node, and the
  // node's returns the statements.
  EXPECT_NE(dynamic_cast<InitBodyNode*>(initNode->getBody()), nullptr);
  EXPECT_EQ(initNode->getBody(), initNode->getBodyNode());
  EXPECT_FALSE(initNode->hasThisVar());
  EXPECT_TRUE(initNode->getPrivateInit()->statements().empty());
}

TEST_F(SyntaxTree, TextComparisonIsExact) {
  IfClause clause(nullptr);
  EXPECT_EQ(clause.getCondition(), nullptr);
  clause.setText("Do");
  EXPECT_TRUE(clause.textEquals("Do"));
  EXPECT_FALSE(clause.textEquals("DO"));
  EXPECT_FALSE(clause.textEquals("Do "));
  // A null text compares as unequal instead of being dereferenced.
  EXPECT_FALSE(clause.textEquals(nullptr));
}
