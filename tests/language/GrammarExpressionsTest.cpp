// Expressions: operators, folding of constants, chains, built-ins,
// members through a dot and the literals.

#include "GrammarFixture.h"

#include "language/BinCondExpr.h"
#include "language/BuiltInProc.h"
#include "language/ConcatExpr.h"
#include "language/DotLvalue.h"
#include "language/ExprList.h"
#include "language/FloatConst.h"
#include "language/FuncExpr.h"
#include "language/IntConst.h"
#include "language/NaryCondExpr.h"
#include "language/NegExpr.h"
#include "language/SetNode.h"
#include "language/StringConst.h"
#include "language/TypeInfo.h"
#include "language/VarLvalue.h"
#include "language/VarSymbol.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using qvtest::GrammarTest;

namespace {

// Each test writes a small ICE source, parses it through the fixture and inspects the expression
// nodes hanging under the assignments of one procedure. In most of them assigning wraps the lines
// in class T, parse must return an empty error text, and statements gives the nodes after the
// prologue, so statement i belongs to line i. assigned then takes the value out of a statement and
// describe turns it into text that can be compared. These members supply one variable of each type
// the lines use. A test that parses a second source opens another CompilerScope first.
const char kMembers[] =
    "  n as integer\n  f as float\n  s as string\n  b as boolean\n  o as T\n";

// The class T with one procedure whose statements assign the given
// expressions, one a line.
std::string assigning(const std::vector<std::string>& lines) {
  // The order of the lines is kept and nothing is put between them, which lets the tests pair
  // body[i] with the i-th line. The member block already ends in a newline, so the sub line can
  // follow it directly.
  std::string source = std::string("class T\n") + kMembers + "  sub go()\n";
  for (const std::string& line : lines) source += "    " + line + "\n";
  return source + "  end sub\nend class\n";
}

// Gives null both for a null statement and for one that is not an assignment; describe prints that
// as "none", so a wrong node shows up as a failed comparison.
ExprNode* assigned(TreeNode* statement) {
  auto set = dynamic_cast<SetNode*>(statement);
  return set ? set->getValue() : nullptr;
}

// "Integer 5", "Float 5.5", "Boolean -1" for a constant; else the node's
// class and type.
std::string describe(ExprNode* node) {
  if (!node) return "none";
  // The type comes from the node and not from the class of the constant: a Boolean is held in an
  // IntConst too, which is how "Boolean -1" can arise.
  std::string type = node->getType() ? node->getType()->getName() : "untyped";
  if (auto integer = dynamic_cast<IntConst*>(node)) return type + " " + std::to_string(integer->getValue());
  if (auto real = dynamic_cast<FloatConst*>(node)) {
    std::string text = std::to_string(real->getValue());
    // to_string writes six decimals, and only the zeros after the last other character go. 3.5
    // becomes "3.500000" and then "3.5", while 250 becomes "250.000000" and then "250.", since the
    // point stops the search. The expected texts therefore keep a bare point.
    text.erase(text.find_last_not_of('0') + 1);
    return type + " " + text;
  }
  return std::string(node->className()) + " " + type;
}

}  // namespace

// The type of the variable on the left does not reach the value: f is a float, yet 2 + 3 stays an
// Integer. A slash gives a Float even for 7 / 2, whereas \, mod and ^ stay nodes although both
// operands are constants. Integers are 32 bits wide, so 2147483647 + 1 wraps to -2147483648 and
// 0xFFFFFFFF reads as -1.
TEST_F(GrammarTest, ConstantOperandsFoldAndOtherOperatorsStayNodes) {
  struct Case {
    const char* line;
    const char* expected;
  } cases[] = {
      {"f = 2 + 3", "Integer 5"},
      {"f = 2 + 3.5", "Float 5.5"},
      {"f = 1 - 2", "Integer -1"},
      {"f = 1 - 2.5", "Float -1.5"},
      {"f = 2 * 3", "Integer 6"},
      {"f = 7 / 2", "Float 3.5"},
      {"f = 2147483647 + 1", "Integer -2147483648"},
      {"f = 0x10 + 0XfF", "Integer 271"},
      {"f = 0xFFFFFFFF", "Integer -1"},
      {"f = -5", "Integer -5"},
      {"f = -(2 + 3)", "Integer -5"},
      {"n = -true", "Boolean -1"},
      {"n = 7 \\ 2", "IDivExpr Integer"},
      {"n = 7 mod 2", "ModExpr Integer"},
      {"f = 2 ^ 3", "ExpExpr Float"},
      {"f = f / 2", "DivExpr Float"},
      {"f = -n", "NegExpr Integer"},
      {"f = n + f", "PlusExpr Float"},
      {"f = .5", "Float 0.5"},
      {"f = 5.", "Float 5."},
      {"f = 2.5e2", "Float 250."},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  ASSERT_EQ(parse(assigning(lines)), "");
  std::vector<TreeNode*> body = statements("T", "go");
  // The sizes must agree before the loop pairs the two lists; one dropped statement would shift
  // every later comparison.
  ASSERT_EQ(body.size(), std::size(cases));
  for (size_t i = 0; i < body.size(); ++i) EXPECT_EQ(describe(assigned(body[i])), cases[i].expected) << cases[i].line;
}

TEST_F(GrammarTest, ANamedConstantKeepsItsValueWhereverItIsNegated) {
  // The negation comes first on purpose: if it changed the value of K in place, the following
  // lines would give 10 - (-3) = 13 and -3 instead of 7 and 3. M is folded from -K in its own
  // declaration and so holds -3.
  ASSERT_EQ(parse("const K = 3\nconst M = -K\nclass T\n  n as integer\n  sub go()\n"
                  "    n = -K\n    n = 10 - K\n    n = K\n    n = M\n  end sub\nend class\n"),
            "");
  std::vector<TreeNode*> body = statements("T", "go");
  ASSERT_EQ(body.size(), 4u);
  std::vector<std::string> values;
  for (TreeNode* statement : body) values.push_back(describe(assigned(statement)));
  EXPECT_EQ(values, (std::vector<std::string>{"Integer -3", "Integer 7", "Integer 3", "Integer -3"}));
}

// In "b = n = f" the first sign assigns and the second compares, so n on the left makes the
// comparison an Integer one; swapping the operands makes it Float.
TEST_F(GrammarTest, ComparisonsTakeTheLeftOperandsTypeAndChainsAreFlat) {
  ASSERT_EQ(parse(assigning({"b = n = f", "b = f = n", "b = o = null", "b = b or b or b", "b = b or b and b",
                             "s = s & s & \"x\"", "n = n and n", "b = not b", "n = not 3"})),
            "");
  std::vector<TreeNode*> body = statements("T", "go");
  ASSERT_EQ(body.size(), 9u);
  EXPECT_EQ(dynamic_cast<EqExpr*>(assigned(body[0]))->getCompareType()->getName(), "Integer");
  EXPECT_EQ(dynamic_cast<EqExpr*>(assigned(body[1]))->getCompareType()->getName(), "Float");
  EXPECT_NE(dynamic_cast<EqExpr*>(assigned(body[2])), nullptr);
  auto flat = dynamic_cast<OrExpr*>(assigned(body[3]));
  ASSERT_NE(flat, nullptr);
  // A chain of one operator is a single node with three operands, not a node nested in another.
  EXPECT_EQ(flat->getOperands().size(), 3);
  auto mixed = dynamic_cast<OrExpr*>(assigned(body[4]));
  ASSERT_NE(mixed, nullptr);
  ASSERT_EQ(mixed->getOperands().size(), 2);
  // "and" binds tighter than "or", so b or b and b has two operands and the second is the AndExpr.
  // Operands are held in source order, unlike the arguments of a call.
  EXPECT_NE(dynamic_cast<AndExpr*>(*mixed->getOperands().rbegin()), nullptr);
  auto text = dynamic_cast<ConcatExpr*>(assigned(body[5]));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getOperands().size(), 3);
  // The logical operators take their type from the operands: n and n is an Integer, not b is a
  // Boolean. The last line shows that "not" is not folded even on the constant 3.
  EXPECT_EQ(describe(assigned(body[6])), "AndExpr Integer");
  EXPECT_EQ(describe(assigned(body[7])), "NotExpr Boolean");
  EXPECT_EQ(describe(assigned(body[8])), "NotExpr Integer");

  // The second source declares T again and is parsed under a scope of its own. The nodes in body
  // come from the first parse and are not used past this point.
  qvtest::CompilerScope fresh;
  // Only the order differs from the accepted "o = null": with null on the left the comparison is
  // refused.
  std::string errors = parse(assigning({"b = null = o"}));
  EXPECT_NE(errors.find("Incompatible types for the operator ="), std::string::npos) << errors;
}

TEST_F(GrammarTest, BuiltInsBindTheirNumberAndTakeTheirArgumentsLastFirst) {
  struct Case {
    const char* call;
    const char* name;
    int number;
    const char* result;
    // Counts the arguments in the finished node, not those written: instr(s, s) has two in the
    // source and three in the tree. mid is handled differently, as two and three arguments select
    // separate procedures with the numbers 3 and 4.
    size_t arguments;
  } cases[] = {
      {"s = left(s, 1)", "bi_left", 1, "String", 2},        {"s = right(s, 1)", "bi_right", 2, "String", 2},
      {"s = mid(s, 1)", "bi_mid2", 3, "String", 2},         {"s = mid(s, 1, 2)", "bi_mid3", 4, "String", 3},
      {"n = len(s)", "bi_len", 5, "Integer", 1},            {"n = instr(s, s)", "bi_instr", 6, "Integer", 3},
      {"n = instr(s, s, 2)", "bi_instr", 6, "Integer", 3},  {"s = chr(65)", "bi_chr", 7, "String", 1},
      {"n = asc(s)", "bi_asc", 8, "Integer", 1},            {"f = val(s)", "bi_val", 9, "Float", 1},
      {"s = str(f)", "bi_str", 10, "String", 1},            {"n = int(f)", "bi_int", 11, "Integer", 1},
      {"f = frac(f)", "bi_frac", 12, "Float", 1},           {"f = sin(f)", "bi_sin", 13, "Float", 1},
      {"f = cos(f)", "bi_cos", 14, "Float", 1},             {"f = tan(f)", "bi_tan", 15, "Float", 1},
      {"f = atn(f)", "bi_atn", 16, "Float", 1},             {"f = xyangle(f, f)", "bi_angle", 17, "Float", 2},
      {"f = abs(n)", "bi_abs", 21, "Float", 1},             {"f = sqrt(f)", "bi_sqrt", 22, "Float", 1},
      {"n = rand(6)", "bi_rand", 23, "Integer", 1},         {"f = clamp(1, 2, 3)", "bi_clamp", 24, "Float", 3},
      {"f = wrap(f, 0, 1)", "bi_wrap", 25, "Float", 3},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.call);
  ASSERT_EQ(parse(assigning(lines)), "");
  std::vector<TreeNode*> body = statements("T", "go");
  ASSERT_EQ(body.size(), std::size(cases));
  for (size_t i = 0; i < body.size(); ++i) {
    auto call = dynamic_cast<FuncExpr*>(assigned(body[i]));
    ASSERT_NE(call, nullptr) << cases[i].call;
    auto builtin = dynamic_cast<BuiltInProc*>(call->getProcSymbol());
    ASSERT_NE(builtin, nullptr) << cases[i].call;
    EXPECT_EQ(builtin->getName(), cases[i].name);
    EXPECT_EQ(builtin->getID(), cases[i].number) << cases[i].call;
    EXPECT_EQ(call->getType()->getName(), cases[i].result) << cases[i].call;
    // A built-in is called on no object, so the receiver stays null.
    EXPECT_EQ(call->getReceiver(), nullptr);
    EXPECT_EQ(size_t(call->getArguments()->size()), cases[i].arguments) << cases[i].call;
  }
  // INSTR from the start passes 0 as its last argument; CLAMP's arguments
  // are held last first.
  EXPECT_EQ(describe(*dynamic_cast<FuncExpr*>(assigned(body[5]))->getArguments()->begin()), "Integer 0");
  std::vector<std::string> clamp;
  for (ExprNode* argument : *dynamic_cast<FuncExpr*>(assigned(body[21]))->getArguments()) {
    clamp.push_back(describe(argument));
  }
  EXPECT_EQ(clamp, (std::vector<std::string>{"Integer 3", "Integer 2", "Integer 1"}));
}

TEST_F(GrammarTest, LiteralsKeepTheirExactValues) {
  ASSERT_EQ(parse(assigning({"s = \"a  'b\"", "s = \"\"", "b = true", "b = false", "o = null"})), "");
  std::vector<TreeNode*> body = statements("T", "go");
  ASSERT_EQ(body.size(), 5u);
  // The two blanks and the apostrophe inside the quotes must come through unchanged.
  EXPECT_EQ(dynamic_cast<StringConst*>(assigned(body[0]))->getText(), "a  'b");
  EXPECT_EQ(dynamic_cast<StringConst*>(assigned(body[1]))->getText(), "");
  EXPECT_EQ(describe(assigned(body[2])), "Boolean 1");
  EXPECT_EQ(describe(assigned(body[3])), "Boolean 0");
  // null keeps a type of its own even when it is assigned to a variable of class T.
  EXPECT_EQ(assigned(body[4])->getType()->getName(), "Null");
}

TEST_F(GrammarTest, AMemberAfterADotIsLookedUpInTheObjectsClassOnly) {
  const char kClasses[] =
      "class Engine\n  private power as integer\n  rpm as integer\n"
      "  sub tune(other as Engine)\n    other.power = 1\n  end sub\nend class\n";
  ASSERT_EQ(parse(std::string(kClasses) +
                  "class Car\n  e as Engine\n  sub go(speed as integer)\n    e.rpm = speed\n  end sub\nend class\n"),
            "");
  std::vector<TreeNode*> body = statements("Car", "go");
  ASSERT_EQ(body.size(), 1u);
  auto set = dynamic_cast<SetNode*>(body[0]);
  // The tree is read from the outside in: e.rpm is a DotLvalue for rpm whose object is a DotLvalue
  // for e, whose object is the variable THIS.
  auto rpm = dynamic_cast<DotLvalue*>(set->getTarget());
  ASSERT_NE(rpm, nullptr);
  EXPECT_EQ(rpm->getMember(), member("Engine", "rpm"));
  // e itself is a member of the object running go: THIS.e.
  auto e = dynamic_cast<DotLvalue*>(rpm->getObject());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getMember(), member("Car", "e"));
  EXPECT_EQ(dynamic_cast<VarLvalue*>(e->getObject())->getVariable()->getName(), "THIS");
  EXPECT_TRUE(member("Engine", "rpm")->isReferenced());

  // The local speed is not a member of Engine.
  qvtest::CompilerScope fresh;
  // Only the name after the dot has changed. speed is a parameter in scope here, so the error
  // proves that the lookup does not fall back to the local names.
  std::string errors = parse(std::string(kClasses) +
                             "class Car\n  e as Engine\n  sub go(speed as integer)\n    e.speed = 1\n  end sub\nend class\n");
  EXPECT_NE(errors.find("Undefined variable speed"), std::string::npos) << errors;
}

TEST_F(GrammarTest, ADotAfterSomethingWithoutMembersLeavesTheScopesAsTheyWere) {
  // A dot after an object, then a keyword: the line is dropped with the
  // object's members still open.
  std::string errors = parse("class T\n  n as integer\n  o as T\n  sub go()\n    call o.len()\n    k as integer\n"
                             "    k = n\n  end sub\n  later as integer\n  sub after()\n    later = n\n  end sub\n"
                             "end class\n");
  EXPECT_EQ(qvtest::linesWith(errors, "Sample.ice(5): expected"), 1u) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  // The dropped call leaves "k = n" as the one statement of go, and finding later in T shows that
  // declarations after the procedure land in the class again.
  EXPECT_EQ(statements("T", "go").size(), 1u);
  EXPECT_NE(member("T", "later"), nullptr);
  EXPECT_EQ(statements("T", "after").size(), 1u);
  EXPECT_TRUE(findClass("T")->getMembers()->isClosed());
}
