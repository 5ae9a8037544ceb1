/*
 * Checks what the expression compiler makes of a piece of source: how it parses, which constants
 * it folds and which opcodes it emits. The helper opcodes sets up a template by hand, compiles one
 * expression from a file and hands the chain to render, whose listing the tests compare with the
 * expected one. It works on the engine's shared state, the current template, call table and token
 * reader, so it puts that back before returning. The last test runs expressions through evaluate
 * and compares values instead.
 */
#include "LanguageTest.h"

#include "template/BuiltinTable.h"
#include "template/CompileState.h"
#include "template/Expression.h"
#include "template/OpcodeTable.h"

namespace {

using qvtest::LanguageTest;

class ExpressionTest : public LanguageTest {
protected:
  // The opcodes of one expression, with x and y declared as variables of
  // the template: "PUSH 3, PUSH x, ADD".
  std::string opcodes(const std::string& expression) {
    // The counter gives each expression a file name of its own, so no call meets the dictionary
    // entry of an earlier one.
    std::string name = "expr/e" + std::to_string(++mCount) + ".txt";
    file(name, expression);
    kint::FileDict* entry = kint::openFileDict(name.c_str());
    kint::SymbolTablePtr privateTable(kint::newSymbolTable());
    kint::SymbolTablePtr calls(kint::newSymbolTable());
    // The entry only borrows the table. The pointer is cleared again below, before the table's
    // owner goes out of scope.
    entry->mTemplate.mPrivate = privateTable.get();
    kint::findOrAddSymbol(privateTable.get(), "x", kint::SymbolVariable, "%s");
    kint::findOrAddSymbol(privateTable.get(), "y", kint::SymbolVariable, "%s");
    kint::pushTemplate(entry);
    kint::setCallTable(calls.get());
    kint::OpcodeNode* chain = nullptr;
    std::string listing;
    {
      kint::IncludeDepthGuard includes;
      kint::CatchPoint catchPoint;
      try {
        // The parser expects its first token to be read already, so the old token state is
        // cleared, the file is opened and one token is fetched before parseExpression is called.
        kint::resetTokens();
        kint::pushInclude(name.c_str(), kint::kLineModeCode);
        kint::nextToken();
        kint::ExpTree tree = kint::parseExpression();
        kint::OpcodeNode** tail = &chain;
        kint::exp_code(tail, kint::SourcePosition{entry, 1}, *tree);
        listing = render(chain);
      } catch (const kint::ErrorUnwind&) {
        // A code of 0 means the error did not arrive at this catch point, so it is passed on
        // instead of being listed as ERROR.
        if (catchPoint.errorCode() == 0) throw;
        listing = "ERROR";
      }
    }
    calls.reset();
    // The chain is declared outside the try block so that code emitted before an error is freed as
    // well.
    kint::freeChain(chain);
    kint::setCallTable(nullptr);
    kint::popTemplate();
    entry->mTemplate.mPrivate = nullptr;
    return listing;
  }

  static std::string render(const kint::OpcodeNode* chain) {
    // While this object lives, variables print as their names, which gives "PUSH x" rather than
    // the value of x.
    kint::VariableValuesHidden names;
    std::ostringstream out;
    for (const kint::OpcodeNode* node = chain; node != nullptr; node = node->mNext) {
      if (node != chain) out << ", ";
      uint8_t kind = static_cast<uint8_t>(node->mKind);
      if (node->mKind == kint::NodeKind::CALL_BUILTIN) {
        // Nodes that call a handler are listed by its name, since their kind would be the same for
        // all of them.
        const char* name = kint::handlerName(node->mOperand.mHandler);
        out << (name != nullptr ? name : kint::builtinName(node->mOperand.mHandler));
        continue;
      }
      out << kint::nodeKindName(kind);
      // Only these kinds show their operand. For the others the listing proves the kind alone; a
      // call, for instance, appears as CALL without the function's name.
      switch (node->mKind) {
        case kint::NodeKind::PUSH:
        case kint::NodeKind::MAKE_LIST:
        case kint::NodeKind::RCONS:
        case kint::NodeKind::TAG_SEARCH:
          out << " ";
          kint::printValue(node->mOperand.mObject, out);
          break;
        default:
          break;
      }
    }
    return out.str();
  }
};

TEST_F(ExpressionTest, FoldingVectors) {
  // Constants move together across a variable, so x + 1 + 2 becomes 3 + x and x - 3 becomes -3 +
  // x, but x % 1 still pushes x and multiplies it by 0. In (a => 1, x, 2) the constant parts on
  // both sides of x are each folded into a list and joined at run time. A function gets a constant
  // argument list in one push, f(x) wraps x in a list, and f(=> x) passes x itself as the list.
  struct Case {
    const char* expression;
    const char* code;
  } cases[] = {
      {"1 + 2 * 3", "PUSH 7"},
      {"x + 1 + 2", "PUSH 3, PUSH x, ADD"},
      {"x * 1", "PUSH x"},
      {"x / 1", "PUSH x"},
      {"x % 1", "PUSH x, PUSH 0, MULTIPLY"},
      {"1 / x", "PUSH 1, PUSH x, DIVIDE"},
      {"0 - x", "PUSH x, NEGATE"},
      {"x - 3", "PUSH -3, PUSH x, ADD"},
      {"10 / y", "PUSH 10, PUSH y, DIVIDE"},
      {"(a => 1, b => \"x\", 3)", "PUSH (a => 1, b => \"x\", 3)"},
      {"(a => 1, x, 2)", "PUSH (2), PUSH x, RCONS nil, PUSH (a => 1), SWAP, CAT_LIST"},
      {"(a => 1)", "PUSH (a => 1)"},
      {"(1)", "PUSH 1"},
      {"\"a\" & \"\"", "PUSH \"a\""},
      {"5 & \"\"", "PUSH 5"},
      {"\"a\" & 1 & x", "PUSH \"a1\", PUSH x, CAT_STRING"},
      {"NOT 0", "PUSH 1"},
      {"NOT \"x\"", "PUSH nil"},
      {"1 < 2 AND 2 <= 2", "PUSH 1"},
      {"1 .. 3", "PUSH 1 .. 3"},
      {"x = 1, 2", "PUSH x, PUSH (1, 2), TEST_EQ"},
      {"count", "PUSH speclist, TAG_SEARCH \"count\""},
      {".count", "PUSH speclist, TAG_SEARCH \"count\""},
      {"x.a(2)", "PUSH x, TAG_SEARCH \"a\", PUSH 2, SUBSCRIPT"},
      {"x ,= (3)", "PUSH x, DUPLICATE, PUSH 3, CAT_LIST, ASSIGN"},
      {"x := y := 2", "PUSH x, PUSH y, PUSH 2, ASSIGN, ASSIGN"},
      {"x OR y", "PUSH x, BREAK_OR, PUSH y"},
      {"x++ + --y", "PUSH x, LOOK_INC, PUSH y, DECREMENT, ADD"},
      {"-x", "PUSH x, NEGATE"},
      {"*x", "PUSH x, DEREFERENCE"},
      {"f(1, 2)", "PUSH (1, 2), CALL"},
      {"f(=> x)", "PUSH x, CALL"},
      {"f()", "PUSH nil, CALL"},
      {"f(x)", "PUSH x, MAKE_LIST nil, CALL"},
      {"10 / 0", "ERROR"},
      {"5 := 1", "ERROR"},
  };
  for (const Case& c : cases) EXPECT_EQ(opcodes(c.expression), c.code) << c.expression;
  // The two ERROR rows look alike in the listing, so their messages are told apart here.
  EXPECT_NE(err().find("division by constant 0"), std::string::npos);
  EXPECT_NE(err().find("illegal target of assignment"), std::string::npos);
}

TEST_F(ExpressionTest, NamesAndTraces) {
  // Requiring declarations adds a warning for the unknown name but leaves the emitted code the
  // same.
  kint::lexerSettings().mExplicitDecl = true;
  EXPECT_EQ(opcodes("count"), "PUSH speclist, TAG_SEARCH \"count\"");
  EXPECT_NE(err().find("undefined variable count assumed speclist tag"), std::string::npos);
  // This option letter makes the compiler write the simplified tree to the trace; the listing
  // returned by the next call is not needed.
  kint::setOptionLetters("x");
  opcodes("1 + x");
  EXPECT_NE(trace().find("Simplified expression"), std::string::npos);
  EXPECT_NE(trace().find("operator  => +\n    constant  => 1\n    variable  => x\n-----\n"), std::string::npos);
}

TEST_F(ExpressionTest, ValuesAtRunTime) {
  // Division drops the fraction, so the first row is 3 * 2 + 1. Subscripts count from 1, and tags
  // are found whatever their letter case.
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"7 / 2 * 2 + 7 % 2", "7"},
      {"\"ab\" || \"cd\"", "\"abcd\""},
      {"(1 .. 5) = 3", "1"},
      {"(a => 1, b => 2).B", "2"},
      {"(10, 20, 30)(2)", "20"},
      {"\"abc\" < \"abd\"", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(evaluate(c.expression), c.value) << c.expression;
}

}  // namespace
