// The table-driven lexer on small tables made with the project's own lexer
// builder and table writer: longest match, positions, the mode stack, the
// keyword table, and tables that are missing, short or inconsistent.

#include "LexerBuilder.h"
#include "TableFiles.h"
#include "TableWriter.h"
#include "language/parser/SSLex.h"
#include "language/parser/SSLexLexeme.h"
#include "language/parser/SSLexTable.h"
#include "language/parser/SSRef.h"
#include "language/parser/SSTableFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace icegrammar;
using qvtest::errorNumber;

namespace {

// Token number of the start-of-input marker. It shows up in results only when a test writes the
// marker rule itself, without the ignore flag.
constexpr uint32_t kMarker = 17;

// One lexer rule in short form. Most tests need only the expression and token; target matters only
// when flags hold a push or goto.
struct Rule {
  std::string expression;
  uint32_t token;
  uint32_t flags = 0;
  uint32_t list = 0;     // list the rule belongs to
  uint32_t target = 0;   // list a push or goto names
};

// Every table starts with an ignored start-of-input marker unless told not to.
LexTableImage tableOf(const std::vector<Rule>& rules, bool marker = true,
                      std::vector<LexKeyword> keywords = {}) {
  LexTableImage image;
  uint32_t lists = 1;
  // The file gets one list more than the highest list any rule belongs to. Targets are not
  // counted, so a list that is pushed needs a rule of its own to exist.
  for (const Rule& rule : rules) lists = std::max(lists, rule.list + 1);
  for (uint32_t list = 0; list < lists; ++list) {
    // Each list gets a builder of its own, so rules of different lists never compete for the same
    // text.
    LexerBuilder builder;
    std::string error;
    // Only list 0 gets the marker, because lexing starts there and the marker comes once, before
    // the first character.
    if (marker && list == 0) {
      LexState record;
      record.token = kMarker;
      record.flags = sstable::kFlagIgnore;
      // EXPECT is used because ASSERT cannot leave a function that returns a value.
      EXPECT_TRUE(builder.addRule("\\x{FFFFFFFF}", false, record, error)) << error;
    }
    for (const Rule& rule : rules) {
      if (rule.list != list) continue;
      LexState record;
      record.token = rule.token;
      record.flags = rule.flags;
      record.list = rule.target;
      EXPECT_TRUE(builder.addRule(rule.expression, false, record, error)) << rule.expression << ": " << error;
    }
    image.lists.push_back(builder.build());
  }
  // The keywords become table 0. Without any, the file holds no keyword table.
  if (!keywords.empty()) image.keywordTables.push_back(keywords);
  return image;
}

std::string tableFile(const LexTableImage& image) {
  return qvtest::writeBytes("test.dfa", TableWriter::lexTable(image));
}

struct Token {
  int32_t token;
  std::string text;
  uint32_t line;
  uint32_t column;
};

// Runs a source to its end and copies each lexeme's details, so the result outlives the lexer. It
// records parserToken(), which differs from token() for a keyword with an alias. A table without a
// marker rule fails on the first lexeme.
std::vector<Token> lexAll(const std::string& table, const std::string& source) {
  SSLex lex(qvtest::writeText("source.ice", source).c_str(), table.c_str());
  std::vector<Token> out;
  while (SSLexLexeme* raw = lex.nextLexeme()) {
    SSRef<SSLexLexeme> lexeme = raw;
    out.push_back({lexeme->parserToken(), lexeme->text(), lexeme->line(), lexeme->column()});
  }
  EXPECT_EQ(lex.nextLexeme(), nullptr);  // the end stays the end
  return out;
}

std::vector<std::string> texts(const std::vector<Token>& tokens) {
  std::vector<std::string> out;
  for (const Token& token : tokens) out.push_back(token.text);
  return out;
}

}  // namespace

TEST(SSLex, LongestMatchGivesBackWhatWasReadAfterIt) {
  // After "ab" the lexer hopes for "abc" but meets "d". It falls back to "a", the last match, and
  // reads "b" again as a token of its own.
  std::string table = tableFile(tableOf({{"a", 1}, {"abc", 2}, {"b", 3}, {"d", 4}}));
  std::vector<Token> tokens = lexAll(table, "abdabc");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(texts(tokens), (std::vector<std::string>{"a", "b", "d", "abc"}));
  EXPECT_EQ(tokens[0].token, 1);
  EXPECT_EQ(tokens[3].token, 2);
}

TEST(SSLex, APartialMatchAtTheEndOfTheInputLosesNothing) {
  // Here the input ends while "abc" is still possible, and the "b" read ahead must come back in
  // the same way.
  std::string table = tableFile(tableOf({{"a", 1}, {"abc", 2}, {"b", 3}}));
  EXPECT_EQ(texts(lexAll(table, "ab")), (std::vector<std::string>{"a", "b"}));
}

TEST(SSLex, LinesAndColumnsAfterIgnoredTextAndLineFeeds) {
  std::string table = tableFile(tableOf({{"[ ]+", 1, sstable::kFlagIgnore},
                                         {"\\n", 2},
                                         {"[a-z]+", 10},
                                         {"\"[^\"]*\"", 20}}));
  std::vector<Token> tokens = lexAll(table, "ab  cd\n\"x\n\ny\" ef");
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(texts(tokens), (std::vector<std::string>{"ab", "cd", "\n", "\"x\n\ny\"", "ef"}));
  struct {
    uint32_t line, column;
  } expected[] = {{1, 1}, {1, 5}, {1, 7}, {2, 1}, {4, 4}};
  for (size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(tokens[i].line, expected[i].line) << i;
    EXPECT_EQ(tokens[i].column, expected[i].column) << i;
  }
}

TEST(SSLex, TheStartMarkerIsTheFirstLexemeAtLineZero) {
  // A marker kept as a token shows the consumer's first position.
  std::string table = tableFile(tableOf({{"\\x{FFFFFFFF}", kMarker}, {"[a-z]+", 10}}, false));
  std::vector<Token> tokens = lexAll(table, "ab");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].token, int32_t(kMarker));
  EXPECT_EQ(tokens[0].text, "");
  EXPECT_EQ(tokens[0].line, 0u);
  EXPECT_EQ(tokens[0].column, 0u);
  EXPECT_EQ(tokens[1].line, 1u);
  EXPECT_EQ(tokens[1].column, 1u);
}

TEST(SSLex, ATrailingLineBreakIsGivenBackAndScannedAgain) {
  std::string table = tableFile(tableOf({{"x\\n", 5, sstable::kFlagLastNewline}, {"\\n", 2}}));
  std::vector<Token> tokens = lexAll(table, "x\nx\n");
  EXPECT_EQ(texts(tokens), (std::vector<std::string>{"x", "\n", "x", "\n"}));
  EXPECT_EQ(tokens[2].line, 2u);
}

TEST(SSLex, ALeadingLineBreakIsDroppedExceptAtTheStartOfTheInput) {
  // The first rule matches only at the start of the input, since it includes the marker; the
  // second serves everywhere else.
  std::string table = tableFile(tableOf({{"\\x{FFFFFFFF}\\nfoo", 7, sstable::kFlagFirstNewline},
                                         {"\\nfoo", 7, sstable::kFlagFirstNewline}},
                                        false));
  std::vector<Token> tokens = lexAll(table, "\nfoo\nfoo");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].text, "\nfoo");  // mark line 0: nothing dropped
  EXPECT_EQ(tokens[0].line, 0u);
  EXPECT_EQ(tokens[1].text, "foo");
  EXPECT_EQ(tokens[1].line, 3u);
  EXPECT_EQ(tokens[1].column, 1u);
}

TEST(SSLex, TokensSwitchTheActiveListAndBack) {
  // A quote pushes the string list; the closing quote pops it again.
  std::string table = tableFile(tableOf({{"[a-z]+", 10},
                                         {"\"", 20, sstable::kFlagPush, 0, 1},
                                         {"[^\"]+", 108, 0, 1},
                                         {"\"", 20, sstable::kFlagPop, 1}}));
  std::vector<Token> tokens = lexAll(table, "ab\"cd ef\"gh");
  EXPECT_EQ(texts(tokens), (std::vector<std::string>{"ab", "\"", "cd ef", "\"", "gh"}));
  // List 0 has no rule for a blank, so "cd ef" as one token shows that list 1 was active.
  EXPECT_EQ(tokens[2].token, 108);
  // List 1 would have given "gh" the token 108; getting 10 proves the pop brought list 0 back.
  EXPECT_EQ(tokens[4].token, 10);
}

TEST(SSLex, PoppingTheLastListIsError9) {
  // Only the starting list is on the stack, so the pop leaves none to go on with.
  std::string table = tableFile(tableOf({{"x", 1, sstable::kFlagPop}}));
  SSLex lex(qvtest::writeText("s.ice", "x").c_str(), table.c_str());
  EXPECT_EQ(errorNumber([&] { lex.nextLexeme(); }), 9);
}

TEST(SSLex, KeywordsAreFoundInTheKeywordTableIgnoringCase) {
  std::vector<LexKeyword> keywords = {{49, true, "end", 0}, {45, true, "if", 0}, {46, true, "then", 77}};
  std::string table = tableFile(tableOf({{"[ ]+", 1, sstable::kFlagIgnore},
                                         {"[A-Za-z]+", 10, sstable::kFlagKeyword}},
                                        true, keywords));
  // "aaa" and "zzz" sort before and after all the keywords, and "iff" merely begins with one. All
  // three must keep the rule's own token, 10.
  std::vector<Token> tokens = lexAll(table, "IF Then aaa zzz End iff");
  std::vector<int32_t> numbers;
  for (const Token& token : tokens) numbers.push_back(token.token);
  // "then" carries an alias, which the parser goes by.
  EXPECT_EQ(numbers, (std::vector<int32_t>{45, 77, 10, 10, 49, 10}));
}

TEST(SSLex, AnEmptySourceIsError2BeforeAnyLexeme) {
  std::string table = tableFile(tableOf({{"x", 1}}));
  std::string message;
  std::string source = qvtest::writeText("empty.ice", "");
  // The error comes from the constructor, so no lexeme is ever asked for. A file that cannot be
  // found is error 1 instead.
  EXPECT_EQ(errorNumber([&] { SSLex(source.c_str(), table.c_str()); }, &message), 2);
  EXPECT_EQ(message, "SSLex0102e: Invalid file length or read error, " + source + ", 0");
  EXPECT_EQ(errorNumber([&] { SSLex("/nowhere/at/all.ice", table.c_str()); }), 1);
}

TEST(SSLex, TextThatReachesNoAcceptingStateIsError5) {
  std::string message;
  std::string noMarker = tableFile(tableOf({{"x", 1}}, false));
  SSLex first(qvtest::writeText("s.ice", "x").c_str(), noMarker.c_str());
  EXPECT_EQ(errorNumber([&] { first.nextLexeme(); }, &message), 5);
  EXPECT_EQ(message, "SSLex0105e: Invalid token, Line 0, Offset 0, ");

  std::string table = tableFile(tableOf({{"x", 1}, {"\\n", 2}}));
  SSLex lex(qvtest::writeText("s.ice", "x\nx?").c_str(), table.c_str());
  // Elements of a braced list are evaluated from left to right, so these are "x", the line feed
  // and "x", in that order. The fourth call then meets the "?".
  SSRef<SSLexLexeme> kept[3] = {lex.nextLexeme(), lex.nextLexeme(), lex.nextLexeme()};
  EXPECT_EQ(errorNumber([&] { lex.nextLexeme(); }, &message), 5);
  EXPECT_EQ(message, "SSLex0105e: Invalid token, Line 2, Offset 2, ?");
}

TEST(SSLexTable, ListAndKeywordIndexesAreCheckedWhereTheyAreUsed) {
  std::string table = tableFile(tableOf({{"x", 1}}, true, {{45, true, "if", 0}}));
  SSLexTable loaded(table.c_str());
  EXPECT_EQ(loaded.listCount(), 1u);
  // With one list, index 1 is the first one out of range; the keyword lookup below tests the same
  // boundary.
  EXPECT_EQ(errorNumber([&] { loaded.expressionList(1); }), 6);
  SSRef<SSLexLexeme> lexeme = SSLexLexeme::create("if", 2, 10, 1, 1, 0);
  EXPECT_EQ(errorNumber([&] { loaded.findKeyword(1, *lexeme); }), 44);
  // A failed lookup leaves the lexeme's token as it was; only the lookup in table 0 changes it to
  // 45.
  EXPECT_EQ(lexeme->token(), 10);
  loaded.findKeyword(0, *lexeme);
  EXPECT_EQ(lexeme->token(), 45);
}

// A damaged table is refused at load with its error number and never read
// past its end.
TEST(SSLexTable, DamagedTablesAreRefused) {
  using sstable::kLexFileHeaderSize;
  // One rule refers to a keyword table and one pushes a list, so both kinds of state record exist
  // to be damaged. The push names list 0 itself, which keeps the undamaged file valid with a
  // single list.
  const LexTableImage image = tableOf({{"a", 1, sstable::kFlagKeyword}, {"b", 2}, {"\"", 20, sstable::kFlagPush, 0, 0}},
                                      true, {{45, true, "if", 0}});
  const std::vector<uint8_t> good = TableWriter::lexTable(image);
  const size_t list = kLexFileHeaderSize;
  // Offsets stored inside a list count from the list's start, so list is added to each before it
  // is used as a file position.
  const uint32_t listSize = qvtest::getWord(good, list + sstable::kListSize);
  const uint32_t records = qvtest::getWord(good, list + sstable::kListRecordTable);
  const uint32_t rows = qvtest::getWord(good, list + sstable::kListRowTable);
  const uint32_t row0 = qvtest::getWord(good, list + rows);
  // The keyword table follows directly after the only list.
  const size_t keywords = list + listSize;
  // Find the record of an accepting state that pushes.
  size_t pushRecord = 0;
  for (uint32_t s = 0; s < image.lists[0].states.size(); ++s) {
    // A state's record is 28 bytes long, so record s starts 28 * s bytes into the record table.
    // Position 0 lies in the file header and can stand for "not found", which the assertions below
    // rule out.
    if (image.lists[0].states[s].flags & sstable::kFlagPush) pushRecord = list + records + 28 * s;
  }
  size_t keywordRecord = 0;
  for (uint32_t s = 0; s < image.lists[0].states.size(); ++s) {
    if (image.lists[0].states[s].flags & sstable::kFlagKeyword) keywordRecord = list + records + 28 * s;
  }
  ASSERT_NE(pushRecord, 0u);
  ASSERT_NE(keywordRecord, 0u);

  // Each case changes one thing in a copy of the good table. The error tells the kind of damage: 2
  // for lists that do not fit the file, 4 for words that contradict each other or the format, 6
  // for a missing list, 43 for a keyword table running past the file, and 44 for a missing keyword
  // table.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int32_t error;
  } cases[] = {
      {"shorter than its header", [](std::vector<uint8_t>& b) { b.resize(20); }, 2},
      {"bad file format word", [](std::vector<uint8_t>& b) { qvtest::putWord(b, 4, 7); }, 4},
      {"more lists than the file holds", [](std::vector<uint8_t>& b) { qvtest::putWord(b, 0, 3); }, 2},
      {"list cut short", [&](std::vector<uint8_t>& b) { b.resize(list + listSize - 8); }, 2},
      {"list size beyond the file", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, list + 4, 1u << 30); }, 2},
      {"list format word 0", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, list, 0); }, 4},
      {"list smaller than its header", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, list + 4, 40); }, 4},
      {"no states", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, list + 40, 0); }, 4},
      {"state count beyond the list", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, list + 40, 100000); }, 4},
      {"row offset beyond the list", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, list + rows, listSize); }, 4},
      {"range count beyond the list", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, list + row0, 0x10000000); }, 4},
      {"next state out of range", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, list + row0 + 12, 999); }, 4},
      {"push to a list not in the file", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, pushRecord + 4, 5); }, 6},
      {"keyword table not in the file", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, keywordRecord + 12, 2); }, 44},
      {"keyword table cut short", [&](std::vector<uint8_t>& b) { b.resize(keywords + 20); }, 43},
      {"keyword table size beyond the file", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, keywords, 4096); }, 43},
      {"keyword entries beyond the table", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, keywords + 4, 50); }, 4},
      {"keyword text beyond the table", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, keywords + 40 + 5, 9999); }, 4},
  };
  // The undamaged table has to load first; otherwise the errors below could not be put down to the
  // damage.
  ASSERT_EQ(errorNumber([&] { SSLexTable(qvtest::writeBytes("good.dfa", good).c_str()); }), 0);
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one case's damage out of the next.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    std::string path = qvtest::writeBytes("bad.dfa", bytes);
    EXPECT_EQ(errorNumber([&] { SSLexTable table(path.c_str()); }), c.error) << c.what;
  }
  EXPECT_EQ(errorNumber([] { SSLexTable table("/nowhere/ICE.dfa"); }), 1);

  // The same word set to 7 is refused above with error 4, and so is a 0 in a list's own format
  // word; only the file header may hold 0.
  std::vector<uint8_t> plain = good;
  qvtest::putWord(plain, 4, 0);  // a file header format word of 0 is accepted
  EXPECT_EQ(errorNumber([&] { SSLexTable(qvtest::writeBytes("plain.dfa", plain).c_str()); }), 0);
}

TEST(SSLexTable, ARelativePathIsLookedForUnderThePreferencesDirectory) {
  const std::vector<uint8_t> bytes = TableWriter::lexTable(tableOf({{"x", 1}}));
  // The table is written to the preferences directory but opened by its bare name, so it loads
  // only if that directory is searched.
  qvtest::writeFile(qvtest::prefsDir() + "/relative.dfa", std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(errorNumber([] { SSLexTable table("relative.dfa"); }), 0);
}
