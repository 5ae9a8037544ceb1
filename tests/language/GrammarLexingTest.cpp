// The grammar's tokens: names, identifiers told apart by what they name,
// and the messages of syntax errors.

#include "GrammarFixture.h"

#include "language/ConstSymbol.h"
#include "language/IntConst.h"
#include "language/VarSymbol.h"
#include "language/parser/GrammarState.h"
#include "language/parser/ICELexClass.h"
#include "language/parser/ICEYaccClass.h"
#include "language/parser/SSLexLexeme.h"
#include "language/parser/SSRef.h"
#include "support/TestHome.h"

#include <sstream>
#include <string>
#include <vector>

using qvtest::GrammarTest;

// The lookup answers a string for whatever number it is given, negative ones included, so a caller
// can print the result without a null check. STREQ compares the characters, not the pointers.
TEST(IceTokens, NamesOfTheTokenNumbers) {
  EXPECT_STREQ(ICELexClass::tokenName(-2), "%error");
  EXPECT_STREQ(ICELexClass::tokenName(-1), "eof");
  EXPECT_STREQ(ICELexClass::tokenName(2), "EOL");
  EXPECT_STREQ(ICELexClass::tokenName(31), "IntegerDiv");
  EXPECT_STREQ(ICELexClass::tokenName(104), "WRAP");
  EXPECT_STREQ(ICELexClass::tokenName(108), "Contents");
  // Numbers without a name get one fixed string: 0 and 1 lie below EOL at 2, 105 and 107 lie
  // between WRAP at 104 and Contents at 108, and 1000 is far beyond them.
  for (int token : {0, 1, 16, 19, 105, 107, 109, 1000}) {
    EXPECT_STREQ(ICELexClass::tokenName(token), "SSLexTokenNotFound") << token;
  }
}

TEST_F(GrammarTest, IdentifiersTakeTheKindOfWhatTheyName) {
  GrammarState& state = GrammarState::get();
  GeneralSymbolTable outer;
  // The last argument is the kind that comes back as the token number: speed is made with 7 and is
  // later expected as "speed:7". The kind 0 of self is expected as 10, the same number an unknown
  // name gets.
  outer.add(new VarSymbol("speed", nullptr, 7));
  outer.add(new VarSymbol("self", nullptr, 0));
  GeneralSymbolTable inner;
  inner.add(new VarSymbol("rpm", nullptr, 8));
  state.scopes().push(&outer);
  state.scopes().push(&inner);
  // The constant Speed differs from the local speed only in case, so the two compete for one name.
  // K is written as k in the source, and RPM there meets the local rpm; the lexeme's text keeps
  // the source's spelling either way.
  state.constants().add(new ConstSymbol("Speed", new IntConst(1), 9));
  state.constants().add(new ConstSymbol("K", new IntConst(2), 9));

  std::string source = mProgram.write("Lex.ice", "speed k other self RPM o.speed o.rpm\n");
  std::vector<std::string> tokens;
  {
    // The lexer lives in a block of its own, so it is destroyed before the grammar state is reset
    // below. The loop ends at the first null lexeme.
    ICELexClass lexer(source.c_str(), (mProgram.path() + "/ICE.dfa").c_str());
    while (SSLexLexeme* lexeme = lexer.nextLexeme()) {
      SSRef<SSLexLexeme> held(lexeme);
      tokens.push_back(std::string(lexeme->text()) + ":" + std::to_string(lexeme->token()));
    }
  }
  // The state was given the addresses of outer and inner, which are locals of this test, so it is
  // reset while both still exist.
  resetGrammarState();
  // A local wins over a constant of its name; THIS-like kind 0 stays an ID;
  // after a dot the object's class (the innermost scope) counts, then the
  // constants, never the scopes around it.
  EXPECT_EQ(tokens, (std::vector<std::string>{"speed:7", "k:9", "other:10", "self:10", "RPM:8", "o:10", ".:24",
                                              "speed:9", "o:10", ".:24", "rpm:8", "\n:2"}));
}

TEST_F(GrammarTest, SyntaxErrorsNameWhatWasExpected) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"class T\n  sub m(a as integer = 1)\n  end sub\nend class\n", "Sample.ice(2): expected ')' but found '=': a parameter takes no default value"},
      // A local alone on its line could go on with a member or an assignment.
      {"class T\n  sub m()\n    k as integer\n    k\n  end sub\nend class\n", "Sample.ice(4): expected ., = but found EOL"},
      {"class T\n  n as integer\n  sub m()\n    n = (1 + 2\n  end sub\nend class\n",
       "Sample.ice(4): expected ')' but found EOL"},
      {"class T extends 5\nend class\n", "Sample.ice(1): expected ID but found 5"},
      {"class T\n  sub m()\n    call m\n  end sub\nend class\n", "Sample.ice(3): expected ( but found EOL"},
      {"class T\n  n as integer\n  sub m()\n    n = * 2\n  end sub\nend class\n",
       "Sample.ice(4): expected SubID, FuncID, ParmID, LocalID, VarID, ConstID, ID, DEC, HEX, FLOAT0, FLOAT1, FLOAT2, Quote, (, -, Not, NEW, "},
  };
  // Each case parses under its own CompilerScope, so that errors and classes of one source are not
  // mixed with those of the next, which declares class T again.
  for (const Case& c : cases) {
    qvtest::CompilerScope fresh;
    std::string errors = parse(c.source);
    // Only the first line of the errors is compared, since one mistake may lead to more. The
    // expected text may be just a part of that line, which is why the last case can stop in the
    // middle of its long list of tokens.
    EXPECT_NE(errors.substr(0, errors.find('\n')).find(c.message), std::string::npos) << c.source << "-> " << errors;
  }
}

TEST_F(GrammarTest, SyntaxErrorsCountTowardsTheLimitOfOrdinaryErrors) {
  std::string lines;
  for (int i = 0; i < 10; ++i) lines += "    n = = 1\n";
  // Ten lines with a doubled equals sign come first, then two assignments of a string to an
  // integer. The order matters: the syntax errors must have used up the count before the first
  // semantic error arrives.
  std::string errors = parse("class T\n  n as integer\n  sub m()\n" + lines +
                             "    n = \"a\"\n    n = \"b\"\n  end sub\nend class\n");
  EXPECT_EQ(qvtest::linesWith(errors, "expected"), 10u) << errors;
  // The first semantic error is the eleventh: it is reported and ends the
  // parse, so the second is never reached.
  EXPECT_EQ(qvtest::linesWith(errors, "cannot be assigned"), 1u) << errors;
  // 10 syntax errors and 1 semantic error make 11; a count of 12 would mean that the parse went on
  // to the second string.
  EXPECT_EQ(ICEParser::getInstance()->getErrorCount(), 11);
}

TEST_F(GrammarTest, TheTraceFollowsLexemesLookupsAndOpenStatements) {
  std::ostringstream trace;
  GrammarState::get().setTraceStream(&trace);
  std::string errors = parse("class T\n  sub go(x as integer)\n    do\n      x = 1\n    loop\n  end sub\nend class\n");
  // The stream is a local, so the state must let go of it before the test ends. This is done ahead
  // of the ASSERT, which returns at once when it fails.
  GrammarState::get().setTraceStream(nullptr);
  ASSERT_EQ(errors, "");
  const std::string text = trace.str();
  // Each line is searched for by itself, so their order in the trace is not checked. A line end
  // must appear as a backslash and an n, not as a real break.
  for (const char* line : {"==> '\\n'\n", "Looked up Token 'x' (6) = 'ParmID'\n", "controlStack::push(ProcNode)\n",
                           "controlStack::push(DoNode)\n", "Adding SetNode to DoNode\n", "controlStack::pop (DoNode)\n",
                           "Adding DoNode to ProcNode\n", "controlStack::pop (ProcNode)\n",
                           "Class T has no Init method.\nNor does it need one; no array members.\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}
