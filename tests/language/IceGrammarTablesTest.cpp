// The check of the generated ICE grammar tables: the properties the grammar
// actions rely on, read from the tables the build put in the game folder.

#include "TableFiles.h"
#include "language/parser/SSLexTable.h"
#include "language/parser/SSTableFormat.h"
#include "language/parser/SSYaccTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace sstable;

namespace {

// The token numbers and names the grammar actions use.
const std::map<int32_t, std::string>& tokenNames() {
  // The tables store tokens as unsigned numbers, so callers cast to int32_t before the lookup to
  // make end of input read as -1 and the error token as -2. The numbers 16 to 19 and 105 to 107
  // are left out on purpose of the check: a table that uses one fails.
  static const std::map<int32_t, std::string> names = {
      {-2, "%error"}, {-1, "eof"}, {2, "EOL"}, {3, "ClassID"}, {4, "SubID"}, {5, "FuncID"}, {6, "ParmID"},
      {7, "LocalID"}, {8, "VarID"}, {9, "ConstID"}, {10, "ID"}, {11, "DEC"}, {12, "HEX"}, {13, "FLOAT0"},
      {14, "FLOAT1"}, {15, "FLOAT2"}, {20, "Quote"}, {21, "("}, {22, ")"}, {23, ","}, {24, "."}, {25, ":"},
      {26, "+"}, {27, "-"}, {28, "/"}, {29, "*"}, {30, "^"}, {31, "IntegerDiv"}, {32, "Mod"}, {33, "Or"},
      {34, "And"}, {35, "Not"}, {36, "Xor"}, {37, "="}, {38, "NE"}, {39, "LT"}, {40, "GT"}, {41, "LE"},
      {42, "GE"}, {43, "&"}, {44, "Badchars"}, {45, "IF"}, {46, "THEN"}, {47, "ELSE"}, {48, "ELSEIF"},
      {49, "END"}, {50, "FOR"}, {51, "TO"}, {52, "STEP"}, {53, "NEXT"}, {54, "DO"}, {55, "LOOP"},
      {56, "WHILE"}, {57, "UNTIL"}, {58, "EXIT"}, {59, "SELECT"}, {60, "CASE"}, {61, "SUB"},
      {62, "FUNCTION"}, {63, "CALL"}, {64, "EXEC"}, {65, "CLASS"}, {66, "DECLARE"}, {67, "EXTENDS"},
      {68, "NEW"}, {69, "AS"}, {70, "INTEGER"}, {71, "BOOLEAN"}, {72, "FLOAT"}, {73, "STRING"},
      {74, "HANDLER"}, {75, "CONST"}, {76, "PUBLIC"}, {77, "PRIVATE"}, {78, "THIS"}, {79, "SUPER"},
      {80, "HBOUND"}, {81, "NULL"}, {82, "TRUE"}, {83, "FALSE"}, {84, "LEFT"}, {85, "RIGHT"}, {86, "MID"},
      {87, "LEN"}, {88, "INSTR"}, {89, "CHR"}, {90, "ASC"}, {91, "VAL"}, {92, "STR"}, {93, "INT"},
      {94, "FRAC"}, {95, "SIN"}, {96, "COS"}, {97, "TAN"}, {98, "ATN"}, {99, "ANGLE"}, {100, "ABS"},
      {101, "SQRT"}, {102, "RAND"}, {103, "CLAMP"}, {104, "WRAP"}, {108, "Contents"}};
  return names;
}

constexpr uint32_t kEOL = 2;
constexpr uint32_t kDot = 24;
// Productions above this number are checked only for their length, for not being empty and for a
// consistent symbol number.
constexpr uint32_t kLastActionProduction = 219;

// Productions that declare a name: reduced only while the line end is the
// lookahead, so the next line's names are looked up after the symbol exists.
const std::set<uint32_t> kDeclaring = {9, 10, 13, 14, 15, 23, 24, 33, 34, 35, 36, 37, 38, 39, 40, 75, 76};
// Reduced only while the dot is the lookahead, so the name after the dot has not been scanned when
// the action for the prefix runs.
constexpr uint32_t kMemberPrefix = 194;

// The shortest right side each action allows: one past the highest
// position it reads.
uint32_t minimumLength(uint32_t p) {
  // Production 9, CONST * '=' *, reads its fourth symbol and so needs 4. Production 10 has a minus
  // sign before the value, which moves the value to position 5.
  static const std::map<uint32_t, uint32_t> lengths = {
      {9, 4},   {10, 5},  {11, 2},  {13, 2},  {14, 2},  {15, 4},  {18, 2},  {23, 3},  {24, 6},  {33, 5},
      {34, 6},  {35, 5},  {36, 6},  {37, 2},  {38, 2},  {39, 2},  {40, 2},  {45, 3},  {69, 2},  {75, 3},
      {76, 6},  {77, 3},  {78, 3},  {79, 2},  {80, 3},  {81, 2},  {82, 2},  {84, 2},  {85, 2},  {87, 2},
      {88, 3},  {91, 6},  {92, 8},  {94, 3},  {95, 3},  {96, 6},  {97, 6},  {99, 2},  {100, 3}, {102, 2},
      {103, 2}, {105, 3}, {107, 2}, {109, 2}, {111, 3}, {113, 2}, {118, 2}, {119, 2}, {137, 2}, {138, 2},
      {140, 3}, {141, 3}, {143, 3}, {144, 3}, {146, 3}, {147, 3}, {149, 3}, {150, 3}, {151, 2}, {154, 5},
      {155, 5}, {156, 7}, {157, 5}, {159, 5}, {160, 7}, {171, 5}, {175, 7}, {176, 7}, {179, 3}, {183, 3},
      {184, 3}, {185, 2}, {188, 2}, {189, 3}, {192, 3}, {197, 2}, {200, 3}, {204, 2}, {216, 3}};
  // The binary operators read the operand on each side, at positions 1 and 3.
  if (p >= 124 && p <= 136) return 3;
  if ((p >= 158 && p <= 170) || (p >= 172 && p <= 174)) return 3;
  auto it = lengths.find(p);
  // An unlisted production reads at most its first symbol, which is there because no production
  // may be empty.
  return it == lengths.end() ? 1 : it->second;
}

// The right sides the actions spell out, from the left, '*' for any symbol.
const std::map<uint32_t, std::string>& forms() {
  // A pattern fixes the start of a right side, and further symbols may follow it. It can also ask
  // for more than minimumLength does: production 37 reads two symbols, but SUB * * requires three.
  // Punctuation stands in quotes here, as in icered.txt, unlike in tokenNames.
  static const std::map<uint32_t, std::string> patterns = {
      {9, "CONST * '=' *"}, {10, "CONST * '=' '-' *"}, {18, "PRIVATE *"}, {33, "FUNCTION * * AS *"},
      {34, "FUNCTION * '(' ')' AS *"}, {37, "SUB * *"}, {38, "SUB * '(' ')'"}, {64, "LocalID"},
      {65, "ParmID"}, {66, "VarID"}, {68, "ID"}, {78, "CALL * *"}, {79, "EXEC *"}, {94, "* WHILE *"},
      {95, "* UNTIL *"}, {113, "EXIT *"}, {121, "FOR"}, {122, "DO"}, {124, "* '=' *"}, {125, "* NE *"},
      {126, "* LT *"}, {127, "* GT *"}, {128, "* LE *"}, {129, "* GE *"}, {130, "* '+' *"},
      {131, "* '-' *"}, {132, "* '*' *"}, {133, "* '/' *"}, {134, "* IntegerDiv *"}, {135, "* Mod *"},
      {136, "* '^' *"}, {137, "'-' *"}, {138, "Not *"}, {140, "* '&' *"}, {141, "* '&' *"},
      {143, "* Or *"}, {144, "* Or *"}, {146, "* And *"}, {147, "* And *"}, {149, "* Xor *"},
      {150, "* Xor *"}, {151, "'(' * ')'"}, {154, "LEFT '(' * ',' * ')'"}, {155, "RIGHT '(' * ',' * ')'"},
      {156, "MID '(' * ',' * ',' * ')'"}, {157, "MID '(' * ',' * ')'"}, {158, "LEN '(' * ')'"},
      {159, "INSTR '(' * ',' * ')'"}, {160, "INSTR '(' * ',' * ',' * ')'"}, {161, "CHR '(' * ')'"},
      {162, "ASC '(' * ')'"}, {163, "VAL '(' * ')'"}, {164, "STR '(' * ')'"}, {165, "INT '(' * ')'"},
      {166, "FRAC '(' * ')'"}, {167, "SIN '(' * ')'"}, {168, "COS '(' * ')'"}, {169, "TAN '(' * ')'"},
      {170, "ATN '(' * ')'"}, {171, "ANGLE '(' * ',' * ')'"}, {172, "ABS '(' * ')'"},
      {173, "SQRT '(' * ')'"}, {174, "RAND '(' * ')'"}, {175, "CLAMP '(' * ',' * ',' * ')'"},
      {176, "WRAP '(' * ',' * ',' * ')'"}, {179, "HBOUND '(' * ')'"}, {183, "* '(' * ')'"},
      {184, "* '.' *"}, {186, "THIS"}, {187, "SUPER"}, {188, "NEW *"}, {189, "NEW * *"}, {192, "* '.' *"},
      {197, "'(' * ')'"}, {198, "'(' ')'"}, {199, "VarID"}, {200, "* '(' * ')'"}, {201, "FuncID"},
      {202, "SubID"}, {203, "ConstID"}, {204, "Quote Contents Quote"}, {205, "Quote Quote"},
      {207, "NULL"}, {208, "TRUE"}, {209, "FALSE"}, {211, "DEC"}, {212, "FLOAT0"}, {213, "FLOAT1"},
      {214, "FLOAT2"}, {216, "* ',' *"}};
  return patterns;
}

// Splits at any run of white space, so a blank line gives an empty list.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// One line of icered.txt: the name before the colon and the symbols after it.
struct Production {
  std::string lhs;
  std::vector<std::string> rhs;
};

// Loads both tables and the readable production list anew for each test. The position of an entry
// in productions is its production number, which ties the text to the numbers in the table.
class IceGrammarTables : public testing::Test {
protected:
  void SetUp() override {
    dfaPath = qvtest::gameDir() + "/ICE.dfa";
    llrPath = qvtest::gameDir() + "/ICE.llr";
    // A fatal failure in SetUp keeps the test body from running, so no test works with tables that
    // were not loaded.
    ASSERT_TRUE(qvtest::fileExists(llrPath)) << llrPath;
    table = std::make_unique<SSYaccTable>(llrPath.c_str());
    lexer = std::make_unique<SSLexTable>(dfaPath.c_str());
    std::istringstream names(qvtest::readFile(qvtest::gameDir() + "/icered.txt"));
    std::string line;
    while (std::getline(names, line)) {
      std::vector<std::string> parts = words(line);
      // A blank line is an error and not skipped, since every line stands for one production and
      // its place gives the number.
      ASSERT_FALSE(parts.empty());
      ASSERT_EQ(parts[0].back(), ':') << line;
      // The colon is cut from the first word: "x: CONST ID" gives the left side x and the two
      // symbols CONST and ID.
      productions.push_back({parts[0].substr(0, parts[0].size() - 1), {parts.begin() + 1, parts.end()}});
    }
  }

  // Every (state, token) where the table reduces by a production.
  std::vector<std::pair<uint32_t, uint32_t>> reductionsOf(uint32_t production) const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint32_t s = 0; s < table->stateCount(); ++s) {
      const SSYaccTable::Row& row = table->row(s);
      for (uint32_t i = 0; i < row.actionCount; ++i) {
        const uint32_t word = row.actionWord(i);
        // The value bits mean a production only in a reduce action. In a shift they would be taken
        // for a production by mistake, so shifts are ruled out first.
        if (!(word & kActShift) && (word & kActReduce) && (word & kActValueMask) == production) {
          out.push_back({s, row.actionToken(i)});
        }
      }
    }
    return out;
  }

  uint32_t symbolOf(const std::string& lhs) const {
    // Several productions can share a left side. The first one is enough, because another test
    // checks that they all carry the same symbol number.
    for (uint32_t p = 0; p < productions.size(); ++p) {
      if (productions[p].lhs == lhs) return table->productionSymbol(p);
    }
    // The failure is recorded but the caller goes on with symbol 0, so later failures in the same
    // test may follow from this one.
    ADD_FAILURE() << "no production for " << lhs;
    return 0;
  }

  std::string dfaPath, llrPath;
  std::unique_ptr<SSYaccTable> table;
  std::unique_ptr<SSLexTable> lexer;
  std::vector<Production> productions;
};

}  // namespace

TEST_F(IceGrammarTables, EveryActionProductionExistsWithItsForm) {
  // Strictly greater, because numbering starts at 0 and production 219 itself must exist.
  ASSERT_GT(table->productionCount(), kLastActionProduction);
  // Has to hold before the loop, which uses one index for both the text and the table.
  ASSERT_EQ(productions.size(), table->productionCount());
  std::map<std::string, uint32_t> symbols;
  for (uint32_t p = 1; p < table->productionCount(); ++p) {
    const Production& production = productions[p];
    EXPECT_EQ(table->productionLength(p), production.rhs.size()) << p;
    EXPECT_GE(production.rhs.size(), 1u) << p << ": no production may be empty";
    // One left-hand side name, one symbol number.
    auto known = symbols.emplace(production.lhs, table->productionSymbol(p));
    // emplace keeps the first entry for a name, so each later production is compared with the
    // symbol number seen first.
    EXPECT_EQ(known.first->second, table->productionSymbol(p)) << p;
    if (p > kLastActionProduction) continue;
    EXPECT_GE(production.rhs.size(), minimumLength(p)) << p;
    auto form = forms().find(p);
    if (form == forms().end()) continue;
    std::vector<std::string> expected = words(form->second);
    // Fatal, because the loop below indexes the right side up to the length of the pattern.
    ASSERT_GE(production.rhs.size(), expected.size()) << p;
    for (size_t i = 0; i < expected.size(); ++i) {
      if (expected[i] != "*") {
        EXPECT_EQ(production.rhs[i], expected[i]) << p << " position " << i;
      }
    }
  }
}

TEST_F(IceGrammarTables, EveryActionProductionIsReachedAndNoConflictIsLeft) {
  // No state may need more than the next token to choose its action.
  EXPECT_EQ(table->lookaheadCount(), 0u);
  for (uint32_t s = 0; s < table->stateCount(); ++s) {
    const SSYaccTable::Row& row = table->row(s);
    std::set<uint32_t> tokens;
    for (uint32_t i = 0; i < row.actionCount; ++i) {
      EXPECT_FALSE(row.actionWord(i) & kActConflict) << "state " << s;
      // insert reports false when the token is already in the set, which means the state has two
      // entries for it.
      EXPECT_TRUE(tokens.insert(row.actionToken(i)).second) << "two actions on one token in state " << s;
    }
  }
  // An action whose production is never reduced would never run. This also gives the next test
  // something to examine, since its loops pass when there are no reductions at all.
  for (uint32_t p = 1; p <= kLastActionProduction; ++p) EXPECT_FALSE(reductionsOf(p).empty()) << p;
}

TEST_F(IceGrammarTables, DeclarationsReduceOnTheLineEndAndThePrefixOnTheDot) {
  for (uint32_t p : kDeclaring) {
    // Every state that reduces the production is examined, as a single one with another lookahead
    // would let the next line's first name be scanned before the symbol exists.
    for (auto [state, token] : reductionsOf(p)) {
      EXPECT_EQ(token, kEOL) << "production " << p << " reduces on token " << int32_t(token) << " in state " << state;
    }
  }
  for (auto [state, token] : reductionsOf(kMemberPrefix)) {
    EXPECT_EQ(token, kDot) << "the member prefix reduces on " << int32_t(token) << " in state " << state;
  }
}

TEST_F(IceGrammarTables, EveryLineCanRecoverAtItsEndAndTheInputAtItsEnd) {
  // Wherever a statement, member or item line may start, the error token
  // can be shifted and the line end follows it.
  std::set<uint32_t> lineSymbols = {symbolOf("stmtLine"), symbolOf("memberLine"), symbolOf("item")};
  int lineStates = 0;
  for (uint32_t s = 0; s < table->stateCount(); ++s) {
    const SSYaccTable::Row& row = table->row(s);
    bool startsLines = false;
    for (uint32_t i = 0; i < row.gotoCount; ++i) startsLines |= lineSymbols.count(row.gotoSymbol(i)) > 0;
    if (!startsLines) continue;
    ++lineStates;
    // Fatal, because errorState is used as a row number right after this.
    ASSERT_TRUE(row.hasError()) << "state " << s;
    const SSYaccTable::Row& after = table->row(row.errorState);
    bool shiftsEol = false;
    for (uint32_t i = 0; i < after.actionCount; ++i) {
      // The line end must be shifted directly after the error token. A reduce on it does not
      // count.
      shiftsEol |= after.actionToken(i) == kEOL && (after.actionWord(i) & kActShift);
    }
    EXPECT_TRUE(shiftsEol) << "state " << s;
  }
  // Guards against a check that passes because almost no states were found: at least four must
  // start lines.
  EXPECT_GT(lineStates, 3);
  ASSERT_TRUE(table->row(0).hasError());
  // Parsing starts in state 0, so this is the state reached when the error token is shifted at the
  // very beginning. There, any kind of action on end of input will do.
  const SSYaccTable::Row& start = table->row(table->row(0).errorState);
  bool endOfInput = false;
  for (uint32_t i = 0; i < start.actionCount; ++i) endOfInput |= start.actionToken(i) == uint32_t(kTokenEndOfInput);
  EXPECT_TRUE(endOfInput);
}

TEST_F(IceGrammarTables, TokenNumbersAreTheActionsOwn) {
  for (uint32_t s = 0; s < table->stateCount(); ++s) {
    const SSYaccTable::Row& row = table->row(s);
    for (uint32_t i = 0; i < row.actionCount; ++i) {
      EXPECT_TRUE(tokenNames().count(int32_t(row.actionToken(i)))) << int32_t(row.actionToken(i));
    }
  }
  // The scanner makes only known tokens; what it skips has a number the
  // actions do not use.
  for (uint32_t l = 0; l < lexer->listCount(); ++l) {
    const SSLexExpressionList* list = lexer->expressionList(l);
    for (uint32_t s = 0; s < list->stateCount(); ++s) {
      const SSLexExpressionList::Record& record = list->stateRecord(s);
      // Only accepting states produce a token, so the token field of the others is not looked at.
      if (!(record.flags & kFlagAccept)) continue;
      if (record.flags & kFlagIgnore) {
        // If a skipped pattern shared a number with a real token, the two could not be told apart
        // by number.
        EXPECT_FALSE(tokenNames().count(int32_t(record.token))) << record.token;
      } else {
        EXPECT_TRUE(tokenNames().count(int32_t(record.token))) << record.token;
      }
    }
  }
  ASSERT_EQ(lexer->keywordTableCount(), 1u);
  for (const SSLexTable::Keyword& keyword : lexer->keywords(0)) {
    // at() throws for a number missing from the map, so an unknown keyword token ends the test
    // here.
    std::string name = tokenNames().at(keyword.token);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The spelling of a keyword is its token name in lower case, so token 32, Mod, is written mod.
    // Token 99 is the exception: it is named ANGLE but spelled xyangle.
    EXPECT_EQ(keyword.text, keyword.token == 99 ? "xyangle" : name);
    EXPECT_TRUE(keyword.ignoreCase) << keyword.text;
  }
  // Every keyword of the actions' table is in the keyword table.
  std::set<int32_t> found;
  for (const SSLexTable::Keyword& keyword : lexer->keywords(0)) found.insert(keyword.token);
  // The loop above checks that the keywords present are right, and these two check that none is
  // absent: 45 to 104 are the words from IF to WRAP, and 32 to 36 the word operators from Mod to
  // Xor.
  for (int32_t token = 45; token <= 104; ++token) EXPECT_TRUE(found.count(token)) << token;
  for (int32_t token = 32; token <= 36; ++token) EXPECT_TRUE(found.count(token)) << token;
}

TEST_F(IceGrammarTables, TheStartOfInputMarkerIsSkipped) {
  const SSLexExpressionList* list = lexer->expressionList(0);
  // A negative result means there is no transition, and the value is used as a state number below,
  // so it is checked first.
  const int32_t next = list->transition(0, kStartOfInput);
  ASSERT_GE(next, 0);
  const uint32_t flags = list->stateRecord(uint32_t(next)).flags;
  // Both flags are needed: accept makes the marker a complete match, and ignore drops it before
  // the parser sees a token.
  EXPECT_TRUE((flags & kFlagAccept) && (flags & kFlagIgnore));
}

TEST_F(IceGrammarTables, ReservedWordsHoldEveryKeyword) {
  std::istringstream in(qvtest::readFile(qvtest::gameDir() + "/text/reservedWords.txt"));
  std::set<std::string> reserved;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with # are not words. The rest are kept exactly as written,
    // so the file must spell keywords in lower case like the table.
    if (!line.empty() && line[0] != '#') reserved.insert(line);
  }
  for (const SSLexTable::Keyword& keyword : lexer->keywords(0)) EXPECT_TRUE(reserved.count(keyword.text)) << keyword.text;
  // The words vehicle, scenario and weapon are not keywords of the scanner, so the loop above does
  // not cover them and they are asked for by name.
  for (const char* word : {"while", "xyangle", "vehicle", "scenario", "weapon"}) EXPECT_TRUE(reserved.count(word)) << word;
}
