/*
 * Table-driven checks of the string helpers: splitting and joining, key and value lines, paths,
 * comparison without case, edits in place and numbers as text. Most tables pair an input with its
 * exact result, and output arguments are filled with stale content first to show whether a helper
 * replaces them or leaves them alone.
 */
#include "util/StringUtil.h"

#include <gtest/gtest.h>

#include <sstream>

using Words = std::vector<std::string>;

TEST(StringUtil, TokenizeCases) {
  struct Case {
    std::string text;
    const char* delimiters;
    char quote;
    Words words;
  } cases[] = {
      {"  help   me  ", " \t", 0, {"help", "me"}},
      {"a,b,,c", ",", 0, {"a", "b", "c"}},
      {"", " ", 0, {}},
      {" \t ", " \t", 0, {}},
      {"\"a b\" c", " ", '"', {"a b", "c"}},
      {"\"\" x", " ", '"', {"", "x"}},
      {"a \"", " ", '"', {"a", ""}},
      {"ab\"cd", " ", '"', {"ab\"cd"}},
      {"\"ab\"cd e", " ", '"', {"ab", "cd", "e"}},       // a closing quote need not be followed by a delimiter
      {"\"open to the end", " ", '"', {"open to the end"}},
      {"\"a b\"", " \"", '"', {"a", "b"}},               // a quote that is also a delimiter only separates
      {"\"a b\" c", " ", 0, {"\"a", "b\"", "c"}},        // no quote character: quotes are plain
      {"user/rodevedod\\world", "/\\", 0, {"user", "rodevedod", "world"}},
  };
  // Runs of delimiters count as one, so empty words come only from an empty pair of quotes or a
  // quote left open at the end. A quote opens a quoted word only at the start of a word, which is
  // why ab"cd stays whole.
  for (const Case& c : cases) {
    Words words = {"stale"};
    int n = tokenize(c.text, c.delimiters, words, c.quote);
    EXPECT_EQ(words, c.words) << "text [" << c.text << "]";
    EXPECT_EQ(n, static_cast<int>(c.words.size())) << "text [" << c.text << "]";
  }
}

TEST(StringUtil, SplitLinesCases) {
  struct Case {
    std::string text;
    bool terminate;
    Words lines;
  } cases[] = {
      {"a\nb", true, {"a\n", "b\n"}},
      {"a\nb", false, {"a\n", "b"}},
      {"a\n", true, {"a\n"}},
      {"", true, {}},
      {"a\r\nb\n", false, {"a\r", "\n", "b\n"}},
      {"\n\n", false, {"\n", "\n"}},
  };
  for (const Case& c : cases) {
    // The old entry must be gone afterwards, even for an empty text that yields no lines.
    Words lines = {"stale"};
    // Carriage return and newline each end a line, so "a\r\nb\n" gives three lines. The terminate
    // flag adds a newline only to a last line that lacks one.
    EXPECT_EQ(splitLines(c.text, lines, c.terminate), static_cast<int>(c.lines.size()));
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(StringUtil, KeyValueLines) {
  struct Case {
    const char* line;
    bool pair;
    const char* key;
    const char* value;
  } cases[] = {
      {"KEY=value", true, "KEY", "value"},
      {"KEY==value", true, "KEY", "value"},
      {"=KEY=value", true, "KEY", "value"},
      {"KEY=\"a=b\"", true, "KEY", "a=b"},
      {"KEY = text", true, "KEY ", " text"},
      {"KEY=a=b", false, "old key", "old value"},
      {"KEY", false, "old key", "old value"},
      {"", false, "old key", "old value"},
  };
  // A line is a pair when splitting at '=' leaves exactly two words. "KEY==value" does, as the
  // empty word between the signs is dropped; "KEY=a=b" leaves three and fails unless a=b is
  // quoted. On failure both outputs keep their old values, and blanks are never trimmed.
  for (const Case& c : cases) {
    std::string key = "old key", value = "old value";
    EXPECT_EQ(parseKeyValueLine(c.line, key, value), c.pair) << c.line;
    EXPECT_EQ(key, c.key) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
  }
}

TEST(StringUtil, JoinAndSplitPath) {
  EXPECT_EQ(joinStrings({"a", "", "b"}, ','), "a,,b");
  EXPECT_EQ(joinStrings({"a", "", "b"}, kNoSeparator), "ab");
  EXPECT_EQ(joinStrings({}, ','), "");
  // The separator goes between elements even when they are empty: two elements, one slash.
  EXPECT_EQ(joinStrings({"", ""}, '/'), "/");

  struct Case {
    std::string path;
    Words parts;
  } cases[] = {
      {"textures/wall.tga", {"", "textures/", "wall", ".tga"}},
      {"a\\b.c.d", {"", "a/", "b.c", ".d"}},
      {"plain", {"", "", "plain", ""}},
      {"", {"", "", "", ""}},
      // Longer than any fixed working buffer would hold.
      {std::string(5000, 'd') + "/" + std::string(300, 'n') + "." + std::string(300, 'e'),
       {"", std::string(5000, 'd') + "/", std::string(300, 'n'), "." + std::string(300, 'e')}},
  };
  for (const Case& c : cases) {
    Words parts = {"stale"};
    // The result has four parts, with the first empty in all these cases. The directory keeps its
    // closing slash, backslashes become slashes, and the extension starts at the last dot, so
    // "a\\b.c.d" gives a/, b.c and .d.
    splitPath(c.path, parts);
    EXPECT_EQ(parts, c.parts) << c.path.substr(0, 40);
  }
}

TEST(StringUtil, CaseInsensitiveComparison) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"abc", "ABD", -1}, {"ABC", "abc", 0}, {"ab", "abc", -1}, {"abc", "ab", 1},
      {"", "", 0},        {"b", "A", 1},     {"\xe9", "a", -1},  // bytes above 0x7f compare as signed
  };
  for (const Case& c : cases) {
    // Here the result must be exactly -1, 0 or 1; for compareStringsNoCase() only the sign is
    // checked. The byte 0xe9 is -23 as a signed value and so sorts before 'a'.
    EXPECT_EQ(compareNoCase(c.a, c.b), c.result) << c.a << " vs " << c.b;
    if (c.result == 0) {
      EXPECT_EQ(compareStringsNoCase(c.a, c.b), 0);
    }
  }
  EXPECT_LT(compareStringsNoCase("abc", "ABD"), 0);
  EXPECT_GT(compareStringsNoCase("b", "A"), 0);
}

TEST(StringUtil, InPlaceEdits) {
  std::string s = "MiXed \xc4 9";
  // The byte 0xc4 must come through both conversions unchanged, as do the blank and the digit.
  toLowerCase(s);
  EXPECT_EQ(s, "mixed \xc4 9");
  toUpperCase(s);
  EXPECT_EQ(s, "MIXED \xc4 9");

  struct Trim {
    std::string in;
    std::string out;
  } trims[] = {
      {" a b \r\n", " a b"}, {"\r\n", ""}, {"", ""}, {"a\t", "a\t"}, {"  ", ""},
  };
  // Only blanks, carriage returns and newlines at the end are removed. Leading blanks and a
  // closing tab stay.
  for (const Trim& t : trims) {
    std::string text = t.in;
    trimString(text);
    EXPECT_EQ(text, t.out);
  }

  std::string r = "a.b.c";
  replaceChar(r, '.', '/');
  EXPECT_EQ(r, "a/b/c");
  // Replacing a character by itself must still finish, which a search that restarts at the same
  // place would not.
  replaceChar(r, '/', '/');
  EXPECT_EQ(r, "a/b/c");

  std::string e = "xaxbx";
  eraseChar(e, 'x');
  EXPECT_EQ(e, "ab");
  std::string lines = "one\r\ntwo\nthree";
  eraseChars(lines, "\r\n");
  EXPECT_EQ(lines, "onetwothree");
  std::string kept = "abc";
  eraseChars(kept, "");
  EXPECT_EQ(kept, "abc");
  eraseChars(kept, "ca");  // characters of the set, not the set as a substring
  EXPECT_EQ(kept, "b");
}

TEST(StringUtil, NumbersAsText) {
  EXPECT_EQ(floatToString(1.5f, 3), "1.500");
  EXPECT_EQ(floatToString(2.0f, 0), "2");
  EXPECT_EQ(floatToString(-3.14159f, 2), "-3.14");

  struct Case {
    unsigned int n;
    const char* text;
  } cases[] = {{0, "0th"},   {1, "1st"},   {2, "2nd"},     {3, "3rd"},     {4, "4th"},
               {11, "11th"}, {12, "12th"}, {13, "13th"},   {21, "21st"},   {22, "22nd"},
               {101, "101st"}, {111, "111th"}, {112, "112th"}, {4294967291u, "4294967291st"}};
  // The last two digits decide between 11 to 13 and the rest: 111 takes th, but 101 and 21 take
  // st. The largest case does not fit a signed 32-bit integer, so it also shows that the number is
  // written as unsigned.
  for (const Case& c : cases) {
    std::ostringstream out;
    // The exclamation mark is chained to the call to show that the stream itself is returned.
    writeOrdinal(out, c.n) << "!";
    EXPECT_EQ(out.str(), std::string(c.text) + "!");
  }
}
