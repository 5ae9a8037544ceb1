// Statements as the grammar actions build them into procedure bodies.

#include "GrammarFixture.h"

#include "language/CallIndNode.h"
#include "language/CallNode.h"
#include "language/CaseClause.h"
#include "language/DoNode.h"
#include "language/ExitNode.h"
#include "language/ExprList.h"
#include "language/ForNode.h"
#include "language/FuncExpr.h"
#include "language/IfClause.h"
#include "language/IfNode.h"
#include "language/IntConst.h"
#include "language/NewArrayExpr.h"
#include "language/NotExpr.h"
#include "language/SelectNode.h"
#include "language/SetNode.h"
#include "language/VarLvalue.h"
#include "language/VarSymbol.h"

#include <string>
#include <vector>

using qvtest::GrammarTest;

namespace {

// Puts the statements into the body of T.go, with the members n, b and h and the three-argument m
// at hand. Each statement must bring its own line end, because "end sub" follows directly.
std::string inProcedure(const std::string& statements) {
  return "class T\n  n as integer\n  b as boolean\n  h as handler\n"
         "  sub m(x as integer, y as integer, z as integer)\n  end sub\n"
         "  sub go()\n" +
         statements + "  end sub\nend class\n";
}

// A missing node and one that is not an integer constant both give -999, a value no test expects,
// so a wrong tree fails a comparison instead of crashing.
int valueOf(ExprNode* node) {
  auto constant = dynamic_cast<IntConst*>(node);
  return constant ? constant->getValue() : -999;
}

}  // namespace

TEST_F(GrammarTest, IfClausesAreCollectedInSourceOrderWithTheirBodies) {
  ASSERT_EQ(parse(inProcedure("    if b then\n      n = 1\n    elseif n = 2 then\n      n = 2\n      n = 3\n"
                              "    else\n      n = 4\n    end if\n    if b then\n    end if\n")),
            "");
  std::vector<TreeNode*> body = statements("T", "go");
  // ASSERT rather than EXPECT, since the lines below index the body and would read past its end.
  ASSERT_EQ(body.size(), 2u);
  auto chain = dynamic_cast<IfNode*>(body[0]);
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->clauses().size(), 3u);
  EXPECT_NE(chain->clauses()[0]->getCondition(), nullptr);
  EXPECT_NE(chain->clauses()[1]->getCondition(), nullptr);
  // ELSE is kept as a last clause whose null condition tells it from IF and ELSEIF.
  EXPECT_EQ(chain->clauses()[2]->getCondition(), nullptr);
  std::vector<size_t> sizes;
  for (IfClause* clause : chain->clauses()) sizes.push_back(clause->getBody()->statements().size());
  // One statement under IF, two under ELSEIF and one under ELSE: a body attached to the wrong
  // clause would change these sizes even if the total of four stayed the same.
  EXPECT_EQ(sizes, (std::vector<size_t>{1, 2, 1}));
  // An IF with nothing in it still makes its one clause.
  EXPECT_EQ(dynamic_cast<IfNode*>(body[1])->clauses().size(), 1u);
}

TEST_F(GrammarTest, LoopsTakeTheirPartsAndExitFindsTheWordAsWritten) {
  ASSERT_EQ(parse(inProcedure("    DO\n      for n = 1 to 10 step 2\n        Exit DO\n      next\n    LOOP\n"
                              "    do while b\n    loop\n    do until b\n    loop\n"
                              "    do\n    loop while (b)\n    do\n    loop until (b)\n"
                              "    for n = 3 to 1\n      exit for\n    next\n")),
            "");
  std::vector<TreeNode*> body = statements("T", "go");
  // The FOR and the EXIT sit inside the first DO, so the top level has that loop, the four
  // conditional DO loops and the last FOR: 1 + 4 + 1 = 6.
  ASSERT_EQ(body.size(), 6u);
  auto outer = dynamic_cast<DoNode*>(body[0]);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->getText(), "DO");
  auto loop = dynamic_cast<ForNode*>(outer->getBody()->statements().at(0));
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(valueOf(loop->getStart()), 1);
  EXPECT_EQ(valueOf(loop->getFinal()), 10);
  EXPECT_EQ(valueOf(loop->getStep()), 2);
  auto exit = dynamic_cast<ExitNode*>(loop->getBody()->statements().at(0));
  ASSERT_NE(exit, nullptr);
  // EXIT DO stands directly in the FOR, yet its target is the DO around it: the word after EXIT
  // picks the loop. The enclosing links, from exit to FOR and from FOR to DO, are the path between
  // the two.
  EXPECT_EQ(exit->getTarget(), outer);
  EXPECT_EQ(exit->getEnclosing(), loop);
  EXPECT_EQ(loop->getEnclosing(), outer);

  // WHILE as it is, UNTIL negated; at the top or after LOOP.
  struct Conditions {
    bool top, topNegated, bottom, bottomNegated;
    bool operator==(const Conditions& o) const {
      return top == o.top && topNegated == o.topNegated && bottom == o.bottom && bottomNegated == o.bottomNegated;
    }
  };
  std::vector<Conditions> found;
  // Indexes 1 to 4 are the DO loops with one condition each, in the order top WHILE, top UNTIL,
  // bottom WHILE, bottom UNTIL.
  for (size_t i = 1; i <= 4; ++i) {
    auto node = dynamic_cast<DoNode*>(body[i]);
    ASSERT_NE(node, nullptr);
    // A dynamic_cast of a null pointer gives null, so a negated flag can be set only where the
    // condition exists.
    found.push_back({node->getTopCondition() != nullptr, dynamic_cast<NotExpr*>(node->getTopCondition()) != nullptr,
                     node->getBottomCondition() != nullptr,
                     dynamic_cast<NotExpr*>(node->getBottomCondition()) != nullptr});
  }
  EXPECT_TRUE(found[0] == (Conditions{true, false, false, false}));
  EXPECT_TRUE(found[1] == (Conditions{true, true, false, false}));
  EXPECT_TRUE(found[2] == (Conditions{false, false, true, false}));
  EXPECT_TRUE(found[3] == (Conditions{false, false, true, true}));
  auto last = dynamic_cast<ForNode*>(body[5]);
  ASSERT_NE(last, nullptr);
  // A loop without STEP leaves the step null rather than holding a constant 1, so users of
  // getStep() must allow for null.
  EXPECT_EQ(last->getStep(), nullptr);
}

TEST_F(GrammarTest, SelectCollectsItsClausesAndCaseElseHasAnEmptyList) {
  // The blank line after the selector checks that empty lines are accepted before the first CASE.
  ASSERT_EQ(parse(inProcedure("    select case n\n\n    case 1, 2\n      n = 0\n    case 3\n    case else\n"
                              "      n = 9\n    end select\n")),
            "");
  std::vector<TreeNode*> body = statements("T", "go");
  ASSERT_EQ(body.size(), 1u);
  auto select = dynamic_cast<SelectNode*>(body[0]);
  ASSERT_NE(select, nullptr);
  EXPECT_NE(select->getSelector(), nullptr);
  ASSERT_EQ(select->clauses().size(), 3u);
  std::vector<int> sizes;
  for (CaseClause* clause : select->clauses()) sizes.push_back(clause->getValues()->size());
  // "case 1, 2" has two values, "case 3" has one and no statements, and CASE ELSE has none; its
  // list is empty, not null, as size() is called on it.
  EXPECT_EQ(sizes, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(valueOf(*select->clauses()[0]->getValues()->begin()), 1);
  EXPECT_EQ(select->clauses()[2]->getBody()->statements().size(), 1u);
}

TEST_F(GrammarTest, CallsExecAndLocalArraysBecomeStatements) {
  ASSERT_EQ(parse(inProcedure("    call m(1, 2, 3)\n    exec h\n    list(n + 1) as float\n    k as integer\n"
                              "    k = 2\n")),
            "");
  std::vector<TreeNode*> body = statements("T", "go");
  // Five source lines give four statements: "k as integer" only declares, while the array "list(n
  // + 1)" needs an allocation at run time and so counts.
  ASSERT_EQ(body.size(), 4u);
  auto call = dynamic_cast<CallNode*>(body[0]);
  ASSERT_NE(call, nullptr);
  std::vector<int> arguments;
  for (ExprNode* argument : *call->getCall()->getArguments()) arguments.push_back(valueOf(argument));
  // The argument list runs from last to first: m(1, 2, 3) is read back as 3, 2, 1. Code that walks
  // it must not take the first element for the first parameter.
  EXPECT_EQ(arguments, (std::vector<int>{3, 2, 1}));
  // The call names no object, but a receiver is filled in all the same.
  EXPECT_NE(dynamic_cast<VarLvalue*>(call->getCall()->getReceiver()), nullptr);
  EXPECT_NE(dynamic_cast<CallIndNode*>(body[1]), nullptr);
  // The declaration of a local array becomes an assignment whose value is the new array.
  auto allocation = dynamic_cast<SetNode*>(body[2]);
  ASSERT_NE(allocation, nullptr);
  EXPECT_NE(dynamic_cast<NewArrayExpr*>(allocation->getValue()), nullptr);
  EXPECT_NE(dynamic_cast<SetNode*>(body[3]), nullptr);
}

TEST_F(GrammarTest, FailedStatementsAddNothingButTheCallWithWrongArgumentsIsKept) {
  std::string errors = parse(inProcedure("    n = \"text\"\n    call m(1, 2)\n    list(b) as integer\n    n = 1\n"));
  // The three errors are the string given to an integer, the call with two of three arguments, and
  // the boolean array size. Only "n = 1" is correct.
  EXPECT_EQ(qvtest::linesWith(errors, "(near '"), 3u) << errors;
  std::vector<TreeNode*> body = statements("T", "go");
  // The call with the wrong arguments stays, followed by the correct assignment; the other two
  // leave no node, not even a null one.
  ASSERT_EQ(body.size(), 2u);
  EXPECT_NE(dynamic_cast<CallNode*>(body[0]), nullptr);
  EXPECT_NE(dynamic_cast<SetNode*>(body[1]), nullptr);
  // Errors in its body do not remove the procedure from the class table.
  EXPECT_NE(ICEParser::getInstance()->getClassTable().find("T.go", false), nullptr);
}
