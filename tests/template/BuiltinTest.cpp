/*
 * Checks the built-in functions of the template language, first the table that names them and then
 * what they return, report and write. Most checks are rows of a table: evaluate runs one
 * expression and gives its value back in source notation, with quotes around texts, x"..." for
 * bytes and nil for no value. Tests of output areas and tracing run whole templates through output
 * instead, and read messages from the fixture's error and trace streams.
 */
#include "LanguageTest.h"

#include "template/BuiltinTable.h"

#include <cstdlib>
#include <strings.h>

namespace {

using qvtest::LanguageTest;

class BuiltinTest : public LanguageTest {};

TEST(BuiltinTable, FortyTwoRowsInOrder) {
  // A built-in added to or removed from the table needs this number changed as well.
  ASSERT_EQ(kint::kBuiltinCount, 42u);
  for (size_t i = 1; i < kint::kBuiltinCount; ++i) {
    // The comparison ignores case and is strict, so two names that differ only in case fail here
    // just as a misplaced row does.
    EXPECT_LT(strcasecmp(kint::kBuiltinTable[i - 1].mName, kint::kBuiltinTable[i].mName), 0);
  }
  EXPECT_EQ(kint::findBuiltin("UNZONE"), kint::findBuiltin("unzone"));
  EXPECT_EQ(kint::findBuiltin("nosuch"), nullptr);
}

// Padding patterns are laid from the outer edge: left("ab", 7, "xyz") fills five places with
// "yzxyz", ending flush right, while right fills them with "xyzxy", starting flush left. An
// integer padded with zeros keeps its sign in front, so -5 in four places is "-005". Positions
// count from 1, and a find that starts past the last match gives nil.
TEST_F(BuiltinTest, ValuesByCase) {
  ::setenv("KINT_TEST_VAR", "v", 1);
  // In the packed rows the last half byte is the sign, C for plus and D for minus, and the scale
  // shifts decimal places: 123 with scale 1 is stored as 1230, the bytes 01 23 0C, of which 23
  // prints as "#". Digits that do not fit are lost at the front, so 12345 in two bytes keeps 345.
  // Reading 1230 back with scale 2 gives 12, without rounding.
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"left(\"ab\", 7, \"xyz\")", "\"abyzxyz\""},
      {"right(\"ab\", 7, \"xyz\")", "\"xyzxyab\""},
      {"right(-5, 4, \"0\")", "\"-005\""},
      {"right(\"12345\", 3)", "\"345\""},
      {"left(\"abc\", 2)", "\"ab\""},
      {"left(\"ab\", 4)", "\"ab  \""},
      {"left(\"ab\", -1)", "\"\""},
      {"right(\"ab\", 3, \"\")", "\" ab\""},
      {"substr(\"abcdef\", 3, 2)", "\"cd\""},
      {"substr(\"abcdef\", 0)", "\"abcdef\""},
      {"substr(\"abcdef\", 10)", "\"\""},
      {"substr(\"abc\", 2, 99)", "\"bc\""},
      {"substr(\"abc\", 2, -1)", "\"\""},
      {"find(\"abcabc\", \"b\", 3)", "5"},
      {"find(\"abcabc\", \"b\", 6)", "nil"},
      {"find(\"abc\", \"abcd\")", "nil"},
      {"find(\"abc\", \"\", 2)", "2"},
      {"trim(\"abc   \")", "\"abc\""},
      {"trim(\"abcxyxy\", \"xy\")", "\"abc\""},
      {"trim(\"  a\")", "\"  a\""},
      {"trim(5)", "5"},
      {"pack(123, 2, 0)", "x\"12\" & \"<\""},
      {"pack(123, 3, 1)", "x\"01\" & \"#\" & x\"0C\""},
      {"pack(-7, 1)", "\"}\""},
      {"pack(12345, 2)", "\"4\\\""},
      {"pack(1, 0)", "\"\""},
      {"unpack(pack(-2147483647 - 1, 6))", "-2147483648"},
      {"unpack(x\"01230C\", 1)", "123"},
      {"unpack(pack(123, 3, 1), 1)", "123"},
      {"unpack(x\"01230C\", 0)", "1230"},
      {"unpack(x\"01230C\", 2)", "12"},
      {"unpack(x\"999C\")", "999"},
      {"unpack(x\"7D\")", "-7"},
      {"zone(123, 5, 2)", "\"12300\""},
      {"zone(-123, 3, 0)", "\"12#\""},
      {"zone(123456, 5, 2)", "\"45600\""},
      {"zone(1, 40)", "\"000000000000000000000000000001\""},
      {"unzone(\"12#\")", "-123"},
      {"unzone(\"12300\", 2)", "123"},
      {"bin(258)", "x\"0102\""},
      {"bin(-1, 6)", "x\"0000FFFFFFFF\""},
      {"bin(5, 0)", "\"\""},
      {"unbin(x\"FFFF\")", "65535"},
      {"unbin(x\"FFFFFFFF\")", "-1"},
      {"unbin(x\"01FFFFFFFF\")", "-1"},
      {"length(nil)", "0"},
      {"length(42)", "1"},
      {"length(\"abc\")", "3"},
      {"length(1 .. 2)", "2"},
      {"length(object => (1, 2, 3))", "3"},
      {"type(1) & type(\"a\") & type(1 .. 2) & type(object => (1, 2))", "\"ISRL\""},
      {"type(nil)", "nil"},
      {"sort(list => (b => 1, A => 2, c => 3))", "(A => 2, b => 1, c => 3)"},
      {"taglist(list => (a => 1, 2))", "(\"a\", nil)"},
      {"dot(list => (a => 1, B => 2), tag => \"b\")", "2"},
      {"dot(5, \"b\")", "nil"},
      {"el(\"t\", 5)", "(t => 5)"},
      {"cons(1, nil)", "(1)"},
      {"cons(1, rest => (2, 3))", "(1, 2, 3)"},
      {"cons(1, 2)", "(1, 2)"},
      {"tcons(\"t\", 1, nil)", "(t => 1)"},
      {"listcat((1, 2), x => 3, nil, 4)", "(1, 2, x => 3, 4)"},
      {"listcat(=> 5)", "(5)"},
      {"first(list => (a => 1, 2))", "1"},
      {"rest(list => (1, 2, 3))", "(2, 3)"},
      {"tag(list => (a => 1))", "\"a\""},
      {"isnil(nil)", "1"},
      {"isnil(0)", "nil"},
      {"upper(\"aBc\") & lower(\"AbC\")", "\"ABCabc\""},
      {"upper(5)", "5"},
      {"unquote(\"'it''s'\")", "\"it's\""},
      {"spaces(3) & zeroes(2)", "\"   00\""},
      {"low(2) & high(1)", "x\"0000FF\""},
      {"spaces()", "\"\""},
      {"getenv(\"KINT_TEST_VAR\")", "\"v\""},
      {"getenv(\"KINT_TEST_VAR_IS_TOO_LONG\")", "nil"},
      {"sysndx() + 1 - sysndx()", "0"},
  };
  // In the last row both calls advance the counter: n + 1 - (n + 1) is 0 whatever n the earlier
  // tests left behind.
  for (const Case& c : cases) EXPECT_EQ(evaluate(c.expression), c.value) << c.expression;
}

TEST_F(BuiltinTest, ExecutionErrors) {
  struct Case {
    const char* expression;
    const char* message;
  } cases[] = {
      {"unpack(x\"1F\")", "invalid packed number x\"1F\""},
      {"unpack(\"\")", "invalid packed number \"\""},
      {"unzone(\"1a3\")", "invalid digit in zoned number \"1a3\""},
      {"unzone(\"12\" & x\"3A\")", "invalid last digit in zoned number"},
      {"unzone(\"12\" & x\"43\")", "invalid sign nybble in zoned number"},
      {"unzone(\"\")", "invalid last digit in zoned number"},
      {"left(\"a\", \"wide\")", "attempting to convert string \"wide\" to integer"},
  };
  for (const Case& c : cases) {
    // Only the seven characters of the prefix are compared here; the reason for the failure is
    // looked for in the error stream below.
    EXPECT_EQ(evaluate(c.expression).substr(0, 7), "FAILED:") << c.expression;
    EXPECT_NE(mErr.str().find(c.message), std::string::npos) << c.expression << mErr.str();
  }
}

TEST_F(BuiltinTest, OutputAndDiagnostics) {
  // Areas come out in the order of their numbers, not in the order they were written, so the text
  // for area 2 ends up last. Without an argument, output gives the number of the current area,
  // here 0.
  EXPECT_EQ(output("% output(2);\nsecond\n% output(1);\nfirst\n% output(0);\nzero &output()\n"),
            "zero 0\nfirst\nsecond\n");
  // write goes straight to the area, ahead of the unfinished line "x".
  EXPECT_EQ(output("% gen(1, \"a\", eol); gen(\"x\");\n% write(\"raw\"); write(eol);\n"), "1a\nraw\nx");
  // Setting a trace level returns the one before it, so the second call prints 3 while it switches
  // tracing off again.
  EXPECT_EQ(output("% trace(3); \n&trace(0)\n"), "3\n");
  EXPECT_NE(trace().find("===> "), std::string::npos);
  // The counter carries on from one template run to the next. Its start depends on what ran
  // before, so only the difference between two runs is checked.
  int first = std::atoi(output("&sysndx()\n").c_str());
  int second = std::atoi(output("&sysndx()\n").c_str());
  EXPECT_EQ(second, first + 1);
  // A function of the template takes precedence over the built-in.
  EXPECT_EQ(output("% FUNCTION upper(s) IS BEGIN RETURN \"mine\"; END;\n&upper(\"a\")\n"), "mine\n");
}

}  // namespace
