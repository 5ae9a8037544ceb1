/*
 * Checks how the lexer cuts text lines and code lines into tokens, and what values and messages
 * come of them. The helper tokens() writes a text to a file, pushes it as an include in the chosen
 * line mode and collects tokens until the end or a compile error. Other tests go through
 * readListFile or a whole template run, where the value or the output matters more than the
 * tokens. Lexer settings are global, and the fixture resets them around each test.
 */
#include "LanguageTest.h"

#include "template/CatchPoint.h"

namespace {

using qvtest::LanguageTest;

// A copy of a token's kind and text. In the expectations, 1 is a whole line of plain text, 2 a
// piece of a line with substitutions, 3 the ampersand, 4 an operator, 5 a number, 6 a name, 7 a
// string and 8 a hexadecimal string. The kind -1 is the helper's own mark for an error.
struct Scanned {
  int kind;
  std::string text;
  bool operator==(const Scanned& other) const { return kind == other.kind && text == other.text; }
};

// Lets a failed expectation print readable tokens.
std::ostream& operator<<(std::ostream& out, const Scanned& token) {
  return out << token.kind << ":'" << token.text << "'";
}

class LexerTest : public LanguageTest {
protected:
  // The tokens of a file read in a line mode; "ERROR" ends the list when a
  // compile error stopped the scan.
  std::vector<Scanned> tokens(const std::string& text, int mode) {
    std::string name = "lex/f" + std::to_string(++mCount) + ".txt";
    file(name, text);
    std::vector<Scanned> result;
    kint::IncludeDepthGuard includes;
    // Declared outside the try block because the handler asks it for the error code.
    kint::CatchPoint catchPoint;
    try {
      kint::resetTokens();
      kint::pushInclude(name.c_str(), mode);
      for (;;) {
        const kint::Token& token = kint::nextToken();
        if (token.mKind == kint::TokenEnd) break;
        // nextToken returns a reference, so kind and text are copied before the next call.
        result.push_back({token.mKind, token.mText});
      }
    } catch (const kint::ErrorUnwind&) {
      // A code of 0 means the unwinding is not for an error caught here, so it is passed on.
      if (catchPoint.errorCode() == 0) throw;
      result.push_back({-1, "ERROR"});
    }
    return result;
  }
  std::vector<Scanned> code(const std::string& text) { return tokens(text, kint::kLineModeCode); }
};

TEST_F(LexerTest, TextLineWithSubstitutions) {
  // Blanks count in text but not inside the parentheses: the piece after name starts with a blank,
  // while n + 1 gives three bare tokens. The closing parenthesis switches back to text.
  std::vector<Scanned> expected = {
      {2, "Name: "}, {3, "&"}, {6, "name"}, {2, " and "}, {3, "&"}, {4, "("}, {6, "n"},
      {4, "+"},      {5, "1"}, {4, ")"},    {2, ".\n"},
  };
  EXPECT_EQ(tokens("Name: &name and &(n + 1).\n", kint::kLineModeText), expected);
  std::vector<Scanned> plain = {{1, "just text\n"}, {1, "more\n"}};
  EXPECT_EQ(tokens("just text\nmore\n", kint::kLineModeText), plain);
  std::vector<Scanned> dotted = {{3, "&"}, {4, "."}, {6, "count"}, {2, "!\n"}};
  EXPECT_EQ(tokens("&.count!\n", kint::kLineModeText), dotted);
  // A text longer than a token comes in several segments; nothing is lost.
  std::string longText(150, 'w');
  // A piece holds at most 99 characters, so 150 come as 99 and 51.
  std::vector<Scanned> pieces = {{2, std::string(99, 'w')}, {2, std::string(51, 'w')}, {3, "&"}, {6, "x"}, {2, "\n"}};
  EXPECT_EQ(tokens(longText + "&x\n", kint::kLineModeText), pieces);
  EXPECT_EQ(tokens("ends with &\n", kint::kLineModeText).back(), (Scanned{-1, "ERROR"}));
  EXPECT_NE(err().find("invalid substitution syntax"), std::string::npos);
}

TEST_F(LexerTest, CodeTokens) {
  // The cases show some less obvious rules: an odd count of hex digits is filled up with a 0, so
  // ABC becomes ABC0; a name may follow a number directly; a minus sign is a token apart from its
  // number; and ** starts a comment that runs to the end of the line.
  struct Case {
    const char* text;
    std::vector<Scanned> tokens;
  } cases[] = {
      {"\"abc\" 'abc'", {{7, "abc"}, {7, "abc"}}},
      {"\"it's\" 'say \"hi\"'", {{7, "it's"}, {7, "say \"hi\""}}},
      {"x\"ABC\" x\"\" x'1F'", {{8, "ABC0"}, {8, ""}, {5, "x'1F'"}}},
      {"12ab -5", {{5, "12"}, {6, "ab"}, {4, "-"}, {5, "5"}}},
      {"a**b\n** whole line\nc", {{6, "a"}, {6, "c"}}},
      {"a:=b<=c<>d=>e..f||g,=h**", {{6, "a"}, {4, ":="}, {6, "b"}, {4, "<="}, {6, "c"}, {4, "<>"}, {6, "d"},
                                    {4, "=>"}, {6, "e"}, {4, ".."}, {6, "f"}, {4, "||"}, {6, "g"}, {4, ",="},
                                    {6, "h"}}},
      {"a\r\nb\r\n", {{6, "a"}, {6, "b"}}},
      {"_x1 ;", {{6, "_x1"}, {4, ";"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(code(c.text), c.tokens) << c.text;
  EXPECT_EQ(err(), "");
  // An unterminated string is reported, but the scan goes on and still yields the token.
  EXPECT_EQ(code("\"open"), (std::vector<Scanned>{{7, "open"}}));
  EXPECT_NE(err().find("string constant not properly terminated, close \" assumed"), std::string::npos);
}

TEST_F(LexerTest, TokenValues) {
  // Numbers wrap to 32 bits: 4294967297 is 2 to the 32nd plus 1 and gives 1, and x'FFFFFFFF' gives
  // -1.
  struct Case {
    const char* text;
    const char* value;
  } cases[] = {
      {"x\"ABC\"", "x\"ABC0\""}, {"x\"\"", "\"\""}, {"x'1F'", "31"}, {"x'FFFFFFFF'", "-1"},
      {"4294967297", "1"},       {"'a'", "\"a\""},
  };
  for (const Case& c : cases) {
    std::string name = "lex/v" + std::to_string(++mCount) + ".lst";
    file(name, c.text);
    kint::Ref value = kint::readListFile(name.c_str());
    std::ostringstream printed;
    kint::printValue(value.get(), printed);
    EXPECT_EQ(printed.str(), c.value) << c.text;
  }
  char quoted[] = "'it''s'";
  EXPECT_STREQ(kint::unquoteText(quoted), "it's");
}

TEST_F(LexerTest, MacroFlagWindow) {
  // Nine blanks put the first flag in column 10, where it still marks a code line. Ten blanks put
  // the second in column 11, and the line is plain text. A flag alone on its line gives no token.
  std::string text = "         %x := 1;\n          %y\n%\n";
  std::vector<Scanned> expected = {{6, "x"}, {4, ":="}, {5, "1"}, {4, ";"}, {1, "          %y\n"}};
  EXPECT_EQ(tokens(text, kint::kLineModeText), expected);
  kint::lexerSettings().mMacroFlag = "#";
  kint::lexerSettings().mFlagEndColumn = 1;
  std::vector<Scanned> hashed = {{1, " #no\n"}, {6, "yes"}};
  EXPECT_EQ(tokens(" #no\n#yes\n", kint::kLineModeText), hashed);
}

TEST_F(LexerTest, OversizedTokens) {
  // A name of 99 characters is kept whole and yet draws the message.
  std::string exact(99, 'a');
  EXPECT_EQ(code(exact), (std::vector<Scanned>{{6, exact}}));
  EXPECT_NE(err().find("oversized token; truncated to"), std::string::npos);
  mErr.str("");
  EXPECT_EQ(code(std::string(98, 'b')), (std::vector<Scanned>{{6, std::string(98, 'b')}}));
  // The characters past the 99th are dropped, unlike in text, where they come as a further piece.
  EXPECT_EQ(code(exact + "zzz"), (std::vector<Scanned>{{6, exact}}));
  // Long lines grow the line buffer; nothing fails.
  std::string longLine = std::string(400, ' ') + "far";
  EXPECT_EQ(code(longLine), (std::vector<Scanned>{{6, "far"}}));
}

TEST_F(LexerTest, KeywordsIgnoreLetterCase) {
  EXPECT_EQ(output("% lOcAl n := 1;\n% If n tHeN\nyes\n% EnD iF;\n"), "yes\n");
}

}  // namespace
