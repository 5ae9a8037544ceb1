/*
 * Builds small syntax trees by hand and compares their text listings, character for character,
 * with the expected output. A node writes to the global dumpStream and indents through the global
 * dumpIndent, so a listing is captured by redirecting the stream, dumping, and detaching it again.
 * The indent must be empty afterwards, or later listings would be shifted. The tests go from
 * single statements through calls, values and procedure nodes up to the listing of a whole class
 * table, whose text contains the smaller ones.
 */
#include "CompilerTestSupport.h"

#include "language/BinCondExpr.h"
#include "language/BinOpExpr.h"
#include "language/BodyNode.h"
#include "language/BuiltInProc.h"
#include "language/CaseClause.h"
#include "language/ClassSymbol.h"
#include "language/DoNode.h"
#include "language/DotLvalue.h"
#include "language/DupExpr.h"
#include "language/EndInitProlog.h"
#include "language/ExitNode.h"
#include "language/ExprList.h"
#include "language/FloatConst.h"
#include "language/ForNode.h"
#include "language/FuncExpr.h"
#include "language/FunctionNode.h"
#include "language/GeneralSymbolTable.h"
#include "language/HandlerExpr.h"
#include "language/ICEParser.h"
#include "language/IfClause.h"
#include "language/IfNode.h"
#include "language/InitProcNode.h"
#include "language/IntConst.h"
#include "language/NaryCondExpr.h"
#include "language/NewArrayExpr.h"
#include "language/NewExpr.h"
#include "language/NotExpr.h"
#include "language/SelectNode.h"
#include "language/SetNode.h"
#include "language/StringConst.h"
#include "language/SubscriptLvalue.h"
#include "language/SuperExpr.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/VarLvalue.h"
#include "language/VarSymbol.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

class TreeDump : public ::testing::Test {
protected:
  qvtest::CompilerScope mScope;
  // Members are initialised in declaration order, so mScope is constructed before this call to
  // TypeList runs. Keep the two in this order.
  TypeInfo* mInteger = TypeList::getInteger();

  VarSymbol* var(const char* name, TypeInfo* type = nullptr) { return new VarSymbol(name, type ? type : mInteger, 0); }

  // The node's listing from an empty indent, which it must leave empty.
  static std::string listing(TreeNode& node) {
    std::ostringstream out;
    // The stream is redirected for this one dump and detached before returning, because out is
    // local to the call.
    dumpStream.setStream(&out);
    node.dump(0);
    dumpStream.setStream(nullptr);
    // A node that deepens the indent without restoring it would pass its own text comparison, so
    // the leftover is checked separately here.
    EXPECT_EQ(dumpIndent, "");
    return out.str();
  }
};

}  // namespace

TEST_F(TreeDump, AnAssignmentListsOneLinePerNodeEachChildTwoBlanksDeeper) {
  BodyNode body;
  body.add(new SetNode(new VarLvalue(var("x")), new PlusExpr(mInteger, new VarLvalue(var("y")), new IntConst(2))));
  // PlusExpr has no heading of its own: it is listed as BinOpExpr followed by its operator. Its
  // operands stand at six blanks, two deeper than the expression at four.
  EXPECT_EQ(listing(body),
            "BodyNode\n"
            "  SetNode\n"
            "    VarLvalue x\n"
            "    BinOpExpr +\n"
            "      VarLvalue y\n"
            "      IntConst (2)\n");
  BodyNode empty;
  EXPECT_EQ(listing(empty), "BodyNode\n");
}

TEST_F(TreeDump, StatementsWithBodiesConditionsAndClauses) {
  BodyNode body;
  auto ifNode = new IfNode;
  auto then = new IfClause(new NotExpr(TypeList::getBoolean(), new VarLvalue(var("done"))));
  auto loop = new DoNode;
  loop->setText("Do");
  // The exit node keeps a reference to the statement it leaves and lists that statement's text,
  // hence "ExitNode for Do".
  loop->getBody()->add(new ExitNode(loop));
  then->getBody()->add(loop);
  ifNode->add(then);
  // A clause without a condition plays the part of the else branch and is listed with "NULL
  // condition" in the condition's place.
  ifNode->add(new IfClause(nullptr));
  body.add(ifNode);

  auto loopFor = new ForNode;
  // The null fourth part gets no line in the listing, unlike the missing conditions of a DoNode,
  // which are listed as "top NULL" and "end NULL".
  loopFor->setParts(new VarLvalue(var("i")), new IntConst(1), new IntConst(10), nullptr);
  body.add(loopFor);

  auto select = new SelectNode;
  select->setSelector(new VarLvalue(var("i")));
  auto values = new ExprList;
  values->add(new IntConst(1));
  values->add(new IntConst(2));
  select->add(new CaseClause(values));
  auto otherwise = new CaseClause;
  otherwise->getBody()->add(new ExitNode(loopFor));
  // The text is set after the exit node was built and still appears as "ExitNode for for", so the
  // target's text is read when the tree is listed, not when the exit node is made.
  loopFor->setText("for");
  select->add(otherwise);
  body.add(select);

  // Later CASE values and the colon start a line of their own at the first
  // column; the listing of a DO condition starts at the line's own indent.
  EXPECT_EQ(listing(body),
            "BodyNode\n"
            "  IfNode\n"
            "    IfClause \n"
            "      not\n"
            "        VarLvalue done\n"
            "      BodyNode\n"
            "        DoNode\n"
            "          top NULL\n"
            "          end NULL\n"
            "          BodyNode\n"
            "            ExitNode for Do\n"
            "    IfClause \n"
            "      NULL condition\n"
            "      BodyNode\n"
            "  ForNode\n"
            "    VarLvalue i\n"
            "    IntConst (1)\n"
            "    IntConst (10)\n"
            "    BodyNode\n"
            "  SelectNode\n"
            "    VarLvalue i\n"
            "  case     IntConst (1)\n"
            ",     IntConst (2)\n"
            ":\n"
            "    BodyNode\n"
            "  :\n"
            "    BodyNode\n"
            "      ExitNode for for\n");

  DoNode conditions;
  // With conditions present, "top" and "end" become headings, and the expressions follow at the
  // same depth as the headings, not two blanks deeper.
  conditions.setConditions(new VarLvalue(var("a")), new VarLvalue(var("b")));
  EXPECT_EQ(listing(conditions),
            "DoNode\n"
            "  top\n"
            "  VarLvalue a\n"
            "  end\n"
            "  VarLvalue b\n"
            "  BodyNode\n");
}

TEST_F(TreeDump, CallsListTheirArgumentsLastFirstAndStopAtSuper) {
  auto robot = new ClassSymbol("Robot", nullptr);
  robot->setType(TypeList::getInstance()->getUserType("Robot", nullptr, robot));
  auto go = new UserProcSymbol("go", nullptr, 0, new GeneralSymbolTable);
  auto args = new ExprList;
  // The grammar puts each argument first: f(a, b, c).
  for (const char* name : {"a", "b", "c"}) args->addFirst(new VarLvalue(var(name)));
  // The list is printed in stored order. Since addFirst put a, b, c in reversed, c comes out
  // first; a printer that reversed them would break this expectation.
  FuncExpr plain(go, nullptr, args);
  EXPECT_EQ(listing(plain),
            "FuncExpr\n"
            "  go(\n"
            "    ExprList\n"
            "      VarLvalue c\n"
            "      VarLvalue b\n"
            "      VarLvalue a\n"
            "  )\n");
  VarSymbol* self = var("this", robot->getType());
  // For a SUPER receiver the listing ends after the receiver: neither the procedure name nor the
  // argument list appears, although the call has both.
  FuncExpr onSuper(go, new SuperExpr(robot->getType(), self), nullptr);
  EXPECT_EQ(listing(onSuper),
            "FuncExpr\n"
            "  on\n"
            "    SuperExpr\n");
  // The same variable as an ordinary receiver gives the full listing, with an empty ExprList
  // standing for the null arguments passed here.
  FuncExpr onObject(go, new VarLvalue(self), nullptr);
  EXPECT_EQ(listing(onObject),
            "FuncExpr\n"
            "  on\n"
            "    VarLvalue this\n"
            "  go(\n"
            "    ExprList\n"
            "  )\n");
  NewExpr bare(robot, nullptr);
  EXPECT_EQ(listing(bare), "new Robot\n  (no init())\n");
  // The init call works on a DupExpr, listed as "dup 0", in place of a named object. Nested under
  // the new expression, the call's lines are the same as in a listing of its own, moved two blanks
  // to the right.
  NewExpr withInit(robot, new FuncExpr(go, new DupExpr(robot->getType(), 0), nullptr));
  EXPECT_EQ(listing(withInit),
            "new Robot\n"
            "  FuncExpr\n"
            "    on\n"
            "      dup 0\n"
            "    go(\n"
            "      ExprList\n"
            "    )\n");
  HandlerExpr handler(new VarLvalue(self), go);
  EXPECT_EQ(listing(handler), "HandlerExpr\n  VarLvalue this\n  go\n");
}

TEST_F(TreeDump, ValuesOperatorsAndPlaces) {
  struct Case {
    TreeNode* node;
    const char* expected;
  };
  VarSymbol* items = var("items", TypeList::getArray());
  auto both = new AndExpr(TypeList::getBoolean());
  // The first argument makes the constant Boolean and the second is its value, so the pair is
  // listed as 1 and 0. The Boolean type does not show in the listing.
  both->add(new IntConst(1, 1));
  both->add(new IntConst(1, 0));
  // Floats come out with six significant digits and no trailing zeros: 2.0 gives 2, and 1234567
  // gives 1.23457e+06, so a listing does not preserve the exact value. Quotes inside a string are
  // written unescaped. The member of a DotLvalue is printed by name after a dot and not as a child
  // node.
  const Case cases[] = {
      {new IntConst(-5), "IntConst (-5)\n"},
      {new FloatConst(2.0f), "FloatConst (2)\n"},
      {new FloatConst(0.1f), "FloatConst (0.1)\n"},
      {new FloatConst(1234567.0f), "FloatConst (1.23457e+06)\n"},
      {new StringConst("say \"hi\""), "StringConst (say \"hi\")\n"},
      {new IDivExpr(new IntConst(7), new IntConst(2)), "BinOpExpr \\\n  IntConst (7)\n  IntConst (2)\n"},
      {both, "NaryCondExpr AND\n  ExprList\n    IntConst (1)\n    IntConst (0)\n"},
      {new EqExpr(mInteger, new IntConst(1), new IntConst(2)),
       "BinCondExpr = (type Integer)\n  IntConst (1)\n  IntConst (2)\n"},
      {new SubscriptLvalue(mInteger, new VarLvalue(items), new IntConst(3)),
       "SubscriptLvalue\n  VarLvalue items\n  (\n    IntConst (3)\n  )\n"},
      {new DotLvalue(new VarLvalue(var("other")), var("speed")), "DotLvalue\n  VarLvalue other\n  .speed\n"},
      {new NewArrayExpr(TypeList::getFloat(), new IntConst(4)), "new array(\n  IntConst (4)\n) as Float\n"},
      {new EndInitProlog, "EndProlog ------\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(listing(*c.node), c.expected);
}

TEST_F(TreeDump, ProcedureNodesListTheirPartsAtTheirDepths) {
  auto init = new UserProcSymbol("init", nullptr, 0, new GeneralSymbolTable);
  // The name "init" gives the symbol an InitProcNode, which makes this static_cast valid; another
  // name would not.
  auto node = static_cast<InitProcNode*>(init->getBody());
  node->getBody()->add(new SetNode(new VarLvalue(var("x")), new IntConst(1)));
  node->getPrivateInit()->add(new SetNode(new VarLvalue(var("y")), new IntConst(2)));
  // An init procedure carries two separate statement lists. The private one is headed at the first
  // column, after the whole ProcNode part. The flag reads "no" because adding statements does not
  // by itself record a super-init call.
  EXPECT_EQ(listing(*node),
            "InitProcNode\n"
            "  ProcNode\n"
            "    InitBodyNode\n"
            "      hasSuperInitCall no\n"
            "      BodyNode\n"
            "        SetNode\n"
            "          VarLvalue x\n"
            "          IntConst (1)\n"
            "privateInit:\n"
            "  BodyNode\n"
            "    SetNode\n"
            "      VarLvalue y\n"
            "      IntConst (2)\n");

  auto function = new UserProcSymbol("speed", TypeList::getFloat(), 0, new GeneralSymbolTable);
  auto functionNode = static_cast<FunctionNode*>(function->getBody());
  functionNode->setResultVar(var("speed", TypeList::getFloat()));
  functionNode->setText("function");
  // The exit target can be the procedure node as well as a loop; its text "function" is what the
  // listing prints.
  functionNode->getBody()->add(new ExitNode(functionNode));
  EXPECT_EQ(listing(*functionNode),
            "FunctionNode speed as Float\n"
            "  ProcNode\n"
            "    BodyNode\n"
            "      ExitNode for function\n");
}

TEST_F(TreeDump, TheClassSetListingNamesClassesMembersAndProcedureTrees) {
  auto robot = new ClassSymbol("Robot", nullptr);
  robot->setType(TypeList::getInstance()->getUserType("Robot", nullptr, robot));
  robot->getMembers()->add(var("speed", TypeList::getFloat()));
  // The procedure's scope is opened from the class's member table, and gear is put into that
  // scope. This is why gear is listed inside "sub drive()" and not beside speed.
  GeneralSymbolTable* scope = robot->getMembers()->newScope();
  scope->add(var("gear"));
  auto drive = new UserProcSymbol("drive", nullptr, 4, scope);
  // The first getBody gives the symbol's procedure node and the second that node's statement list.
  drive->getBody()->getBody()->add(new SetNode(new VarLvalue(var("gear")), new IntConst(1)));
  robot->getMembers()->add(drive);
  auto range = new UserProcSymbol("range", TypeList::getFloat(), 5, new GeneralSymbolTable);
  // The cast relies on the result type passed above, which makes the node a FunctionNode. The
  // variable set here supplies the "range as Float" in the node's heading.
  static_cast<FunctionNode*>(range->getBody())->setResultVar(var("range", TypeList::getFloat()));
  robot->getMembers()->add(range);
  // dumpClasses walks the parser's own class table, so the class has to be entered there before
  // the listing is taken.
  ICEParser::getInstance()->getClassTable().add(robot);

  std::ostringstream out;
  ICEParser::getInstance()->dumpClasses(out);
  dumpStream.setStream(nullptr);
  // Members appear in the order they were added. A procedure without a result is framed by "sub"
  // and "end sub", one with a result by "function" and "end function", and its local variables
  // come before its tree.
  EXPECT_EQ(out.str(),
            "class Robot\n"
            "  speed as Float\n"
            "  sub drive()\n"
            "    gear as Integer\n"
            "    ProcNode\n"
            "      BodyNode\n"
            "        SetNode\n"
            "          VarLvalue gear\n"
            "          IntConst (1)\n"
            "  end sub\n"
            "  function range() as Float\n"
            "    FunctionNode range as Float\n"
            "      ProcNode\n"
            "        BodyNode\n"
            "  end function\n");
  EXPECT_EQ(dumpIndent, "");

  // A built-in procedure lists its head and its tree at the same depth.
  std::ostringstream builtin;
  dumpStream.setStream(&builtin);
  // Without a result type the built-in is headed "sub". Unlike a user procedure in a class
  // listing, it gets no closing "end sub" line.
  BuiltInProc("beep", nullptr, "", 99).dump(0);
  dumpStream.setStream(nullptr);
  EXPECT_EQ(builtin.str(), "sub beep()\nProcNode\n  BodyNode\n");
}
