// Classes, members and procedures as the grammar actions declare them.

#include "GrammarFixture.h"

#include "language/BinOpExpr.h"
#include "language/CallNode.h"
#include "language/DotLvalue.h"
#include "language/DupExpr.h"
#include "language/EndInitProlog.h"
#include "language/ExprList.h"
#include "language/FuncExpr.h"
#include "language/InitProcNode.h"
#include "language/InitProcSymbol.h"
#include "language/NewArrayExpr.h"
#include "language/ParamExpr.h"
#include "language/SetNode.h"
#include "language/SuperExpr.h"
#include "language/ThisExpr.h"
#include "language/TypeInfo.h"
#include "language/VarLvalue.h"
#include "language/VarSymbol.h"

#include <string>
#include <vector>

using qvtest::GrammarTest;

namespace {

// Gives null for a node that is not a store, and also for a store to something other than a plain
// variable, such as the member target DotLvalue. A null node is fine too, since dynamic_cast
// passes null through. Callers that go straight on to getName rely on the statement being a store
// to a variable.
VarSymbol* storedVariable(TreeNode* node) {
  auto set = dynamic_cast<SetNode*>(node);
  auto target = set ? dynamic_cast<VarLvalue*>(set->getTarget()) : nullptr;
  return target ? target->getVariable() : nullptr;
}

// T cannot be deduced and must be named by the caller. Null means either that the node is no store
// or that its value is of another kind, so one check against null covers both.
template <class T>
T* storedValue(TreeNode* node) {
  auto set = dynamic_cast<SetNode*>(node);
  return set ? dynamic_cast<T*>(set->getValue()) : nullptr;
}

// Names come in the order of declaration and as the source spells them. THIS is not among them,
// although the prologue stores it before the parameters.
std::vector<std::string> paramNames(const ProcSymbol* procedure) {
  std::vector<std::string> names;
  for (const VarSymbol* param : procedure->getParams()) names.push_back(param->getName());
  return names;
}

}  // namespace

// The parameter speed shares its name with a member of Robot on purpose: inside drive the name has
// to mean the parameter, both when it is stored and when the frame is numbered.
TEST_F(GrammarTest, AProcedureHeadMakesThePrologueTheFrameAndTheWordItWasWrittenWith) {
  ASSERT_EQ(parse("class Robot\n  speed as integer\n"
                  "  SUB drive(speed as integer, gear as float)\n    x as integer\n    speed = speed + 1\n"
                  "  END SUB\nend class\n"),
            "");
  UserProcSymbol* drive = procedure("Robot", "drive");
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(paramNames(drive), (std::vector<std::string>{"speed", "gear"}));
  ProcNode* node = drive->getBody();
  EXPECT_EQ(node->getText(), "SUB");
  const std::vector<TreeNode*>& body = node->getBodyNode()->statements();
  // Five statements come from one written line: the stores of THIS, speed and gear, the end of the
  // prologue, and the assignment. The local x adds none. The count is asserted because the lines
  // below index up to 4.
  ASSERT_EQ(body.size(), 5u);
  EXPECT_EQ(storedVariable(body[0])->getName(), "THIS");
  EXPECT_EQ(storedValue<ParamExpr>(body[0])->getType(), findClass("Robot")->getType());
  EXPECT_EQ(storedVariable(body[1])->getName(), "speed");
  EXPECT_EQ(storedVariable(body[2])->getName(), "gear");
  EXPECT_NE(dynamic_cast<EndProlog*>(body[3]), nullptr);
  auto sum = storedValue<PlusExpr>(body[4]);
  ASSERT_NE(sum, nullptr);
  // The symbols are compared by address, because the name alone would also match the member speed.
  EXPECT_EQ(storedVariable(body[4]), drive->getParams()[0]);
  EXPECT_TRUE(node->getBodyNode()->hasStatements());

  // The frame: THIS, the parameters and the locals, numbered on their own,
  // so the parameter named like the member does not take the member's ID.
  ClassSymbol* frame = findClass("Robot.drive");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(node->getFrameClass(), frame);
  std::vector<int> ids;
  for (Symbol* symbol : *frame->getMembers()) ids.push_back(symbol->getID());
  // THIS, speed, gear and x make four entries, so the numbers run from 0 to 3 without a gap.
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(GrammarTest, PublicMembersAreNumberedBeforePrivateOnesAndOverridesKeepTheirBaseID) {
  ASSERT_EQ(parse("class Base\n  sub m()\n  end sub\n  sub n()\n  end sub\nend class\n"
                  "class Tank extends Base\n  x as integer\n  private y as integer\n  z as integer\n"
                  "  private sub p()\n  end sub\n  sub q()\n  end sub\n  sub n()\n  end sub\nend class\n"),
            "");
  // The start is read from Tank's own pool, so the test does not depend on how many numbers come
  // before Tank's fields. Counted from there, x is 0, z is 1 and y is 2, although y is declared
  // between x and z, because the private field waits until the public ones are numbered.
  int first = findClass("Tank")->getMembers()->getIDPool().getFirst(kFieldCategory);
  EXPECT_EQ(member("Tank", "x")->getID(), first);
  EXPECT_EQ(member("Tank", "z")->getID(), first + 1);
  EXPECT_EQ(member("Tank", "y")->getID(), first + 2);
  // Tank declares n last, yet it must have Base's number so that a call made through Base finds
  // the override.
  EXPECT_EQ(member("Tank", "n")->getID(), member("Base", "n")->getID());
  // Only the order is checked: q is public and comes before the private p, though p is declared
  // first.
  EXPECT_LT(member("Tank", "q")->getID(), member("Tank", "p")->getID());
  EXPECT_FALSE(member("Tank", "p")->isPublic());
}

TEST_F(GrammarTest, AClassEndMakesTheInitItNeeds) {
  ASSERT_EQ(parse("class Plain\n  x as integer\nend class\n"
                  "class Grid\n  cells(4) as float\nend class\n"
                  "class Base\n  sub init(a as integer, b as float)\n    scratch as string\n  end sub\nend class\n"
                  "class Tank extends Base\n  wheels(4) as integer\nend class\n"),
            "");
  // Plain has neither an array to make nor a base Init to call, so nothing is generated for it.
  EXPECT_EQ(member("Plain", "init"), nullptr);

  // Without a base Init: THIS from the caller, then the prologue end; the
  // array is made in the private initialiser.
  InitProcSymbol* grid = findClass("Grid")->getInitProc();
  EXPECT_EQ(member("Grid", "init"), grid);
  InitProcNode* gridNode = grid->getInitNode();
  const std::vector<TreeNode*>& gridBody = gridNode->getBodyNode()->statements();
  ASSERT_EQ(gridBody.size(), 2u);
  EXPECT_EQ(storedVariable(gridBody[0]), gridNode->getThisVar());
  EXPECT_NE(storedValue<ParamExpr>(gridBody[0]), nullptr);
  EXPECT_NE(dynamic_cast<EndInitProlog*>(gridBody[1]), nullptr);
  EXPECT_EQ(gridBody[1]->getEnclosing(), gridNode);
  // The array is not made in the body checked above but in this separate list, as a store to
  // this.cells of a new array.
  ASSERT_EQ(gridNode->getPrivateInit()->statements().size(), 1u);
  auto allocation = dynamic_cast<SetNode*>(gridNode->getPrivateInit()->statements()[0]);
  ASSERT_NE(allocation, nullptr);
  auto cells = dynamic_cast<DotLvalue*>(allocation->getTarget());
  ASSERT_NE(cells, nullptr);
  EXPECT_NE(dynamic_cast<ThisExpr*>(cells->getObject()), nullptr);
  EXPECT_EQ(cells->getMember(), member("Grid", "cells"));
  EXPECT_NE(dynamic_cast<NewArrayExpr*>(allocation->getValue()), nullptr);
  EXPECT_EQ(gridNode->getFrameClass(), findClass("Grid.Init"));

  // With a base Init: the generated Init takes the base's parameters (not
  // its locals, not its symbols) and hands them on.
  InitProcSymbol* tank = findClass("Tank")->getInitProc();
  auto base = dynamic_cast<ProcSymbol*>(member("Base", "init"));
  EXPECT_EQ(paramNames(tank), (std::vector<std::string>{"a", "b"}));
  // The names are equal but the symbols must be different objects, since each Init numbers its
  // parameters in its own frame. The next check shows that the base's a kept its number 1 after
  // THIS at 0.
  EXPECT_NE(tank->getParams()[0], base->getParams()[0]);
  EXPECT_EQ(base->getParams()[0]->getID(), 1);
  const std::vector<TreeNode*>& tankBody = tank->getInitNode()->getBodyNode()->statements();
  ASSERT_EQ(tankBody.size(), 3u);
  // Grid takes THIS with a ParamExpr, but here it is stored from a copy at depth 0, the top, which
  // leaves the original in place for the base call that comes next.
  EXPECT_EQ(storedValue<DupExpr>(tankBody[0])->getDepth(), 0);
  auto call = dynamic_cast<CallNode*>(tankBody[1]);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->getCall()->getProcSymbol(), base);
  EXPECT_NE(dynamic_cast<SuperExpr*>(call->getCall()->getReceiver()), nullptr);
  EXPECT_EQ(call->getCall()->getArguments()->size(), 2);
  // The generated call counts as a use of the base Init, just as a written one would.
  EXPECT_TRUE(base->isReferenced());
  ClassSymbol* frame = findClass("Tank.Init");
  ASSERT_NE(frame, nullptr);
  // Three members are THIS, a and b; the base's local scratch has not been carried over.
  EXPECT_EQ(frame->getMembers()->count(), 3);
}

TEST_F(GrammarTest, AnInitCallsItsBaseInitUnlessItDoesSoItself) {
  ASSERT_EQ(parse("class Base\n  sub init(a as integer, o as Base)\n  end sub\n  sub destroy()\n  end sub\nend class\n"
                  "class Own extends Base\n  sub init(a as integer, o as Own)\n    a = 2\n  end sub\n"
                  "  sub destroy()\n    k as integer\n  end sub\nend class\n"
                  "class Explicit extends Base\n  sub init(x as float)\n    call super.init(1, null)\n  end sub\n"
                  "end class\n"),
            "");
  // The implicit call comes first and takes the object and the two
  // arguments from below the prologue.
  const std::vector<TreeNode*>& own = findClass("Own")->getInitProc()->getInitNode()->getBodyNode()->statements();
  auto implicit = dynamic_cast<CallNode*>(own.front());
  ASSERT_NE(implicit, nullptr);
  EXPECT_TRUE(implicit->isSuperInitCall());
  auto receiver = dynamic_cast<SuperExpr*>(implicit->getCall()->getReceiver());
  ASSERT_NE(receiver, nullptr);
  // The depths fit a stack with THIS on top, a below it and o at depth 2. Copying o pushes a down
  // to 2, and copying a pushes THIS down to 2, so all three copies read the same depth. With
  // another number of parameters this 2 would change.
  EXPECT_EQ(dynamic_cast<DupExpr*>(receiver->getReceiver())->getDepth(), 2);
  std::vector<std::string> argumentTypes;
  for (ExprNode* argument : *implicit->getCall()->getArguments()) {
    argumentTypes.push_back(argument->getType()->getName() + "@" +
                            std::to_string(dynamic_cast<DupExpr*>(argument)->getDepth()));
  }
  // The list holds the last argument first, so o comes before a. Own declares o as Own, but the
  // argument has the type Base, which the base Init asks for.
  EXPECT_EQ(argumentTypes, (std::vector<std::string>{"Base@2", "Integer@2"}));

  // The Destroy ends by calling the base's.
  const std::vector<TreeNode*>& destroy = procedure("Own", "destroy")->getBody()->getBodyNode()->statements();
  // Own's destroy writes only a local, so the call at the back was added at its end, after
  // whatever the class itself does.
  auto baseDestroy = dynamic_cast<CallNode*>(destroy.back());
  ASSERT_NE(baseDestroy, nullptr);
  EXPECT_EQ(baseDestroy->getCall()->getProcSymbol(), member("Base", "destroy"));

  // The float x could not be handed on as the integer and the Base that the base Init takes, so
  // this class must write the call itself.
  InitProcNode* explicitInit = findClass("Explicit")->getInitProc()->getInitNode();
  EXPECT_TRUE(explicitInit->getBodyNode()->hasSuperInitCall());
  // The method is named with its class because the new variable statements already hides it in its
  // own initialiser.
  std::vector<TreeNode*> statements = GrammarTest::statements("Explicit", "init");
  // A single statement shows that no implicit call was added beside the written one.
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_TRUE(dynamic_cast<CallNode*>(statements[0])->isSuperInitCall());
}
