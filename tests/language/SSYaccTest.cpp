// The LALR parser on parse tables assembled by hand: shift, reduce, a
// length-0 reduce, accept, the "%error" element and the skip to a
// synchronising token, a conflict settled by a lookahead list, and tables
// that are missing, short or inconsistent.

#include "ScriptedParser.h"
#include "TableFiles.h"
#include "TableWriter.h"
#include "language/parser/SSLexLexeme.h"
#include "language/parser/SSTableFormat.h"
#include "language/parser/SSYacc.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace icegrammar;
using namespace sstable;
using qvtest::errorNumber;
using qvtest::ScriptedParser;

namespace {

// The table's word for the end of input. Read as a signed token it is the -1 that validTokens()
// and the lookahead report.
constexpr uint32_t kEof = 0xFFFFFFFF;
// Left-side symbols are numbered well away from the tokens 1 to 3, so an entry in a goto list
// can't be mistaken for a token.
constexpr uint32_t kS = 1000, kL = 1001, kT = 1002, kA = 1003, kB = 1004, kAccept = 1005;

// An action word joins its kind with a state or production number and is stored beside the token
// it applies to. Goto entries made by to() carry the bare state, with no kind bits.
ParseEntry shift(uint32_t token, uint32_t state) { return {kActShift | state, token}; }
ParseEntry reduce(uint32_t token, uint32_t production) { return {kActReduce | production, token}; }
ParseEntry accept() { return {kActAccept, kEof}; }
ParseEntry to(uint32_t symbol, uint32_t state) { return {state, symbol}; }

ParseRow row(std::vector<ParseEntry> actions, std::vector<ParseEntry> gotos = {}, int errorState = -1) {
  ParseRow r;
  r.actions = std::move(actions);
  r.gotos = std::move(gotos);
  // State 0 is a valid target, so a negative number stands for a row without an error entry.
  if (errorState >= 0) {
    r.hasError = true;
    r.errorState = uint32_t(errorState);
  }
  return r;
}

// S -> a S b | (nothing), with tokens a = 1, b = 2.
ParseTableImage nested() {
  ParseTableImage image;
  // Each production is the length of its right side and then its left symbol; its place in the
  // list is the number that reduce() names. Production 2 has length 0 and so takes nothing off the
  // stack.
  image.productions = {{1, kAccept}, {3, kS}, {0, kS}};
  image.rows = {
      row({shift(1, 2), reduce(kEof, 2)}, {to(kS, 1)}),
      row({accept()}),
      row({shift(1, 2), reduce(2, 2)}, {to(kS, 3)}),
      row({shift(2, 4)}),
      row({reduce(2, 1), reduce(kEof, 1)}),
  };
  return image;
}

// L -> L T | T ;  T -> x ';' | error ';'   with x = 1, ';' = 2. The states
// that only reduce do so on any token (3 stands for every other), as the
// generator makes them.
ParseTableImage lines() {
  ParseTableImage image;
  image.productions = {{1, kAccept}, {2, kL}, {1, kL}, {2, kT}, {2, kT}};
  // The last argument of the first two rows sends "%error" to state 4. That state can shift ';' to
  // state 7, which reduces by production 4, so a bad line ends as an ordinary T.
  image.rows = {
      row({shift(1, 3)}, {to(kL, 1), to(kT, 2)}, 4),
      row({shift(1, 3), accept()}, {to(kT, 5)}, 4),
      row({reduce(1, 2), reduce(2, 2), reduce(3, 2), reduce(kEof, 2)}),
      row({shift(2, 6)}),
      row({shift(2, 7)}),
      row({reduce(1, 1), reduce(2, 1), reduce(3, 1), reduce(kEof, 1)}),
      row({reduce(1, 3), reduce(2, 3), reduce(3, 3), reduce(kEof, 3)}),
      row({reduce(1, 4), reduce(2, 4), reduce(3, 4), reduce(kEof, 4)}),
  };
  return image;
}

// S -> A a b | B a c ;  A -> (nothing) ;  B -> (nothing): two tokens of
// lookahead decide between the two empty reductions.
ParseTableImage twoTokens() {
  ParseTableImage image;
  image.productions = {{1, kAccept}, {3, kS}, {3, kS}, {0, kA}, {0, kB}};
  // On token 1 the first row names no action but lookahead list 0, which has to choose between
  // productions 3 and 4.
  image.rows = {
      row({{kActConflict | 0, 1}}, {to(kS, 1), to(kA, 2), to(kB, 3)}),
      row({accept()}),
      row({shift(1, 4)}),
      row({shift(1, 5)}),
      row({shift(2, 6)}),
      row({shift(3, 7)}),
      row({reduce(kEof, 1)}),
      row({reduce(kEof, 2)}),
  };
  LexList decide;
  decide.states.resize(4);
  // The walk starts with the current lookahead: 1 leads to list state 1, where 2 leads to state 2
  // and 3 to state 3. In the accepting states, token holds the production to reduce by, so "a b"
  // gives 3 and "a c" gives 4.
  decide.states[0].ranges = {{1, 1, 1}};
  decide.states[1].ranges = {{2, 2, 2}, {3, 3, 3}};
  decide.states[2].flags = kFlagAccept | kFlagReduce;
  decide.states[2].token = 3;
  decide.states[3].flags = kFlagAccept | kFlagReduce;
  decide.states[3].token = 4;
  image.lookaheads = {decide};
  return image;
}

std::string tableFile(const ParseTableImage& image) {
  return qvtest::writeBytes("test.llr", TableWriter::parseTable(image));
}

}  // namespace

TEST(SSYacc, ShiftReduceAndAnEmptyReductionUpToAccept) {
  ScriptedParser parser(tableFile(nested()), {{1, "a"}, {1, "a"}, {2, "b"}, {2, "b"}});
  std::vector<std::string> firstOfThree;
  parser.onReduce = [&](uint32_t production, uint32_t length) {
    if (length == 3) firstOfThree.push_back(parser.elementFromProduction(0)->lexeme()->text());
    if (production == 2) {
      // An empty right side has no position 0, so asking for it is an error even though the stack
      // below holds elements.
      EXPECT_EQ(errorNumber([&] { parser.elementFromProduction(0); }), 19);
    }
  };
  EXPECT_EQ(parser.parse(), 0);
  // After "a a" the parser is in state 2 and sees b, so it reduces the empty S by 2 and goes to
  // state 3. Each b then completes an "a S b", which production 1 reduces: the inner one first,
  // then the outer one.
  EXPECT_EQ(parser.trace, (std::vector<uint32_t>{2, 1, 1}));
  EXPECT_EQ(firstOfThree, (std::vector<std::string>{"a", "a"}));
  ASSERT_NE(parser.acceptedElement(), nullptr);
  EXPECT_TRUE(parser.errors.empty());
}

TEST(SSYacc, OnlyIgnorableInputMeetsTheEndOfInputFirst) {
  // The first call for a lexeme already returns null, and the parser puts its own "eof" lexeme in
  // that place. Row 0 reduces by 2 on it, and state 1 accepts.
  ScriptedParser parser(tableFile(nested()), {});
  EXPECT_EQ(parser.parse(), 0);  // this grammar accepts the empty input
  EXPECT_EQ(parser.trace, (std::vector<uint32_t>{2}));
  EXPECT_EQ(parser.lookahead()->token(), -1);
  EXPECT_STREQ(parser.lookahead()->text(), "eof");
}

TEST(SSYacc, ElementFromProductionCountsFromTheLeftOfTheRightSide) {
  ScriptedParser parser(tableFile(lines()), {{1, "x"}, {2, ";"}});
  // Production 3 is T -> x ';', so positions 0 and 1 exist and 2 is the first one past the right
  // side. The elements are still on the stack while the hook runs.
  parser.onReduce = [&](uint32_t production, uint32_t) {
    if (production != 3) return;
    EXPECT_STREQ(parser.elementFromProduction(0)->lexeme()->text(), "x");
    EXPECT_STREQ(parser.elementFromProduction(1)->lexeme()->text(), ";");
    EXPECT_EQ(errorNumber([&] { parser.elementFromProduction(2); }), 19);
  };
  EXPECT_EQ(parser.parse(), 0);
}

TEST(SSYacc, AnErrorSkipsToASynchronisingTokenAndPushesTheErrorElement) {
  // The first line is reduced by 3 and 2 before y fails in state 1. The error element leads to
  // state 4, which has no action for y or z, so both are dropped until ';' can be shifted.
  // Production 4 then makes a T, 1 appends it, and the last line adds 3 and 1. Two dropped tokens
  // count as one error.
  ScriptedParser parser(tableFile(lines()), {{1, "x"}, {2, ";"}, {3, "y"}, {3, "z"}, {2, ";"}, {1, "x"}, {2, ";"}});
  std::string errorText;
  int32_t errorToken = 0;
  parser.onReduce = [&](uint32_t production, uint32_t) {
    if (production == 4) {
      errorText = parser.elementFromProduction(0)->lexeme()->text();
      errorToken = parser.elementFromProduction(0)->lexeme()->token();
    }
  };
  EXPECT_EQ(parser.parse(), 1);  // accepted, but an error was seen
  EXPECT_EQ(parser.trace, (std::vector<uint32_t>{3, 2, 4, 1, 3, 1}));
  EXPECT_EQ(parser.errors, (std::vector<std::string>{"y@1"}));
  EXPECT_EQ(errorText, "%error");
  EXPECT_EQ(errorToken, -2);
  EXPECT_TRUE(parser.errorSeen());
}

TEST(SSYacc, AnAcceptableLookaheadAfterTheErrorIsNotDiscarded) {
  // The second ';' is wrong in state 1 but right in state 4, so it has to be tried there before
  // anything is dropped. If it were dropped, the skip would run on through x to the last ';' and
  // the trace would end after 3, 2, 4, 1.
  ScriptedParser parser(tableFile(lines()), {{1, "x"}, {2, ";"}, {2, ";"}, {1, "x"}, {2, ";"}});
  EXPECT_EQ(parser.parse(), 1);
  EXPECT_EQ(parser.errors, (std::vector<std::string>{";@1"}));
  EXPECT_EQ(parser.trace, (std::vector<uint32_t>{3, 2, 4, 1, 3, 1}));
}

TEST(SSYacc, AnErrorInTheLastTokenRunsIntoTheEndOfInput) {
  // State 4 waits for a ';' that never comes. The skip reaches the end of input, and parse() ends
  // with an exception instead of a return value.
  ScriptedParser parser(tableFile(lines()), {{1, "x"}, {2, ";"}, {3, "y"}});
  std::string message;
  EXPECT_EQ(errorNumber([&] { parser.parse(); }, &message), 14);
  EXPECT_EQ(message, "SSYacc0103e: Attempted read past eof");
}

TEST(SSYacc, WithoutAnErrorEntryRecoveryFindsNoSynchronisingToken) {
  // Row 0 of this table has actions for a and the end of input, not for b, and no row has an error
  // state to fall back on.
  ScriptedParser parser(tableFile(nested()), {{2, "b"}});
  EXPECT_EQ(errorNumber([&] { parser.parse(); }), 16);
}

TEST(SSYacc, AllTokensOfASyncAllRowResumeWithoutTheErrorToken) {
  ParseTableImage image = lines();
  for (ParseRow& r : image.rows) r.hasError = false;
  // Row 1 has actions for x and the end of input, and the flag makes these the tokens to resume
  // on. After y is dropped, x continues in state 1 with no error element pushed, so production 4
  // is missing from the trace while parse() still returns 1.
  image.rows[1].flags = kRowSyncAll;  // resume after a complete line with what follows
  ScriptedParser parser(tableFile(image), {{1, "x"}, {2, ";"}, {3, "y"}, {1, "x"}, {2, ";"}});
  EXPECT_EQ(parser.parse(), 1);
  EXPECT_EQ(parser.trace, (std::vector<uint32_t>{3, 2, 3, 1}));
}

TEST(SSYacc, ALookaheadListSettlesAConflictAndItsLexemesComeBack) {
  const std::string table = tableFile(twoTokens());
  ScriptedParser first(table, {{1, "a"}, {2, "b"}});
  EXPECT_EQ(first.parse(), 0);
  EXPECT_EQ(first.trace, (std::vector<uint32_t>{3, 1}));
  // The list had to read b to decide. That lexeme passes through cachedLexeme() and is then parsed
  // as usual, or production 1 could not complete.
  EXPECT_EQ(first.cached, (std::vector<std::string>{"b"}));

  ScriptedParser second(table, {{1, "a"}, {3, "c"}});
  EXPECT_EQ(second.parse(), 0);
  EXPECT_EQ(second.trace, (std::vector<uint32_t>{4, 2}));

  // A token the list has no way for is a conflict error, which by default
  // is a syntax error; this table has nothing to recover with.
  ScriptedParser third(table, {{1, "a"}, {1, "a"}});
  EXPECT_EQ(errorNumber([&] { third.parse(); }), 16);
  EXPECT_EQ(third.errors, (std::vector<std::string>{"a@0"}));
}

TEST(SSYacc, EveryFormatWordLoadsTheSameTable) {
  // The format word may change how the file is read but not what the parser does: the first T
  // becomes an L by production 2, the second is appended by 1.
  for (uint32_t format : {kYaccMagic, kYaccFormatPlain, kYaccFormatPacked}) {
    ParseTableImage image = lines();
    image.format = format;
    ScriptedParser parser(tableFile(image), {{1, "x"}, {2, ";"}, {1, "x"}, {2, ";"}});
    EXPECT_EQ(parser.parse(), 0) << format;
    EXPECT_EQ(parser.trace, (std::vector<uint32_t>{3, 2, 3, 1})) << format;
  }
}

TEST(SSYacc, ValidTokensGotosAndAMissingLexer) {
  const std::string table = tableFile(lines());
  ScriptedParser parser(table, {});
  // Row 1 has actions for x and for the end of input, which shows up as -1. The states run from 0
  // to 7, so 8 is the first number refused.
  EXPECT_EQ(parser.validTokens(1), (std::vector<int32_t>{1, -1}));
  EXPECT_EQ(errorNumber([&] { parser.validTokens(8); }), 35);

  ParseTableImage noGoto = nested();
  // After a, state 2 reduces the empty S on seeing b and then needs the goto for S (1000) from
  // that same row. The table still loads, so the gap shows up during the parse.
  noGoto.rows[2].gotos.clear();
  ScriptedParser lost(tableFile(noGoto), {{1, "a"}, {2, "b"}});
  std::string message;
  EXPECT_EQ(errorNumber([&] { lost.parse(); }, &message), 18);
  EXPECT_EQ(message, "SSYacc0107e: Invalid goto on 1000");

  // Adds just the required reduce(), with no nextLexeme() and no lexer. Construction succeeds; the
  // error comes when parse() needs input.
  class Bare : public SSYacc {
  public:
    explicit Bare(const std::string& path) : SSYacc(path.c_str()) {}
    SSYaccStackElement* reduce(uint32_t, uint32_t) override { return nullptr; }
  } bare(table);
  EXPECT_EQ(errorNumber([&] { bare.parse(); }), 21);
}

TEST(SSYaccTable, DamagedTablesAreRefused) {
  const std::vector<uint8_t> good = TableWriter::parseTable(lines());
  const uint32_t states = 8;
  const uint32_t productions = qvtest::getWord(good, kYaccProductionTable);
  // The word table behind the header holds the offset of each row. Within a row the goto count is
  // at 4, the action count at 8 and the entries start at 12, each 8 bytes long. Row 0 has one
  // action and two gotos, so its gotos start at 12 + 8 = 20 and its error entry at 20 + 16 = 36,
  // the offsets patched below.
  const uint32_t row0 = qvtest::getWord(good, kYaccHeaderSize);
  const uint32_t row1 = qvtest::getWord(good, kYaccHeaderSize + 4);
  const uint32_t row2 = qvtest::getWord(good, kYaccHeaderSize + 8);
  // One change to a good table and the error the constructor must raise for it; what labels a
  // failed case in the test output.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int32_t error;
  } cases[] = {
      {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }, 22},
      {"shorter than its header", [](std::vector<uint8_t>& b) { b.resize(12); }, 22},
      {"bad format word", [](std::vector<uint8_t>& b) { qvtest::putWord(b, 0, 2); }, 22},
      {"too big for the size check", [](std::vector<uint8_t>& b) { qvtest::putWord(b, 8, 20000); }, 26},
      {"no states", [](std::vector<uint8_t>& b) { qvtest::putWord(b, 8, 0); }, 22},
      {"offset table beyond the file", [](std::vector<uint8_t>& b) { qvtest::putWord(b, 8, 15000); }, 22},
      {"row beyond the file", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, kYaccHeaderSize, 1u << 20); }, 22},
      {"action count beyond the file", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, row0 + 8, 1u << 28); }, 22},
      {"goto count beyond the file", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, row0 + 4, 1u << 28); }, 22},
      {"shift to a state not in the table", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, row0 + 12, kActShift | states); }, 22},
      {"goto to a state not in the table", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, row0 + 20, 99); }, 22},
      {"error entry to a state not in the table", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, row0 + 36, 99); }, 22},
      {"reduce by a production not in the table", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, row2 + 12, kActReduce | 5); }, 22},
      {"conflict without lookahead lists", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, row1 + 12, kActConflict | 0); }, 22},
      {"production table beyond the file", [&](std::vector<uint8_t>& b) { qvtest::putWord(b, kYaccProductionTable, uint32_t(b.size()) - 8); }, 22},
      {"lookahead list missing", [](std::vector<uint8_t>& b) { b[6] = 1; }, 4},
  };
  (void)productions;
  // The unchanged bytes must load, or the errors below would prove nothing about the damage.
  ASSERT_EQ(errorNumber([&] { SSYaccTable(qvtest::writeBytes("good.llr", good).c_str()); }), 0);
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the earlier damage out of it.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    std::string path = qvtest::writeBytes("bad.llr", bytes);
    EXPECT_EQ(errorNumber([&] { SSYaccTable table(path.c_str()); }), c.error) << c.what;
  }
  std::string message;
  EXPECT_EQ(errorNumber([] { SSYaccTable table("/nowhere/ICE.llr"); }, &message), 12);
  EXPECT_EQ(message, "SSYacc0101e: Open file failed, /nowhere/ICE.llr");

  // A decision naming a production the table does not have.
  ParseTableImage image = twoTokens();
  // The productions are numbered 0 to 4. The wrong number is caught while loading, before any
  // input could lead to it.
  image.lookaheads[0].states[2].token = 9;
  EXPECT_EQ(errorNumber([&] { SSYaccTable table(tableFile(image).c_str()); }), 4);
}
