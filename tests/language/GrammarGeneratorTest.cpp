// The grammar-table generator on grammars whose automata are known: the
// LALR(1) construction, precedence, default reductions, the error token,
// the regular-expression DFA builder and the grammar-source reader.

#include "GrammarFile.h"
#include "LalrBuilder.h"
#include "LexerBuilder.h"
#include "ScriptedParser.h"
#include "TableFiles.h"
#include "TableWriter.h"
#include "language/parser/SSTableFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace icegrammar;
using qvtest::ScriptedParser;

namespace {

// Builds a grammar from lines "lhs : symbols"; names declared as tokens
// (number by position from 1) are terminals. Production n is line n.
Grammar grammarOf(const std::vector<std::string>& tokens, const std::vector<std::string>& rules) {
  // The tokens must be added before the rules are read: a word on the right that find does not
  // know becomes a nonterminal, so a token added later would be taken for one.
  Grammar g;
  for (size_t i = 0; i < tokens.size(); ++i) g.addTerminal(tokens[i], int32_t(i + 1));
  for (size_t r = 0; r < rules.size(); ++r) {
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word; without it the final symbol of each rule would be lost.
    for (char c : rules[r] + " ") {
      if (c == ' ') {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    std::vector<int> rhs;
    // The first two words are the left side and the colon, so the right side starts at index 2. "C
    // : c C" gives the symbols c and C, and a rule with nothing after the colon gives an empty
    // list.
    for (size_t i = 2; i < words.size(); ++i) {
      int symbol = g.find(words[i]);
      rhs.push_back(symbol >= 0 ? symbol : g.nonterminal(words[i]));
    }
    g.setProduction(uint32_t(r + 1), g.nonterminal(words[0]), rhs);
  }
  // The start symbol is the left side of the first line, which is production 1. Rules that cannot
  // be reached from it count as unused.
  g.setStart(g.productions()[1].lhs);
  return g;
}

std::string tableOf(const LalrResult& result) {
  // The table is turned into bytes and written to a file instead of being handed over in memory,
  // so the parses below also test the written format.
  return qvtest::writeBytes("grammar.llr", TableWriter::parseTable(result.table));
}

// Runs the built table over token numbers and returns the productions in the order they were
// reduced. The outcome is stored only once the parser returns, so a parse that ends in a raised
// error leaves it untouched.
std::vector<uint32_t> parse(const LalrResult& result, const std::vector<int32_t>& tokens, int* outcome = nullptr) {
  std::vector<std::pair<int32_t, std::string>> input;
  for (int32_t token : tokens) input.push_back({token, "t" + std::to_string(token)});
  ScriptedParser parser(tableOf(result), input);
  int result_ = parser.parse();
  if (outcome) *outcome = result_;
  return parser.trace;
}

}  // namespace

TEST(LalrBuilder, TheTextbookGrammarHasSevenStates) {
  // S -> C C ; C -> c C | d: seven LALR(1) states (ten canonical LR(1)).
  Grammar g = grammarOf({"c", "d"}, {"S : C C", "C : c C", "C : d"});
  LalrResult result = LalrBuilder(g).build();
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.table.rows.size(), 7u);
  // The input is c d d. The first d reduces by 3, c C by 2, the second d by 3, and S : C C closes
  // with 1.
  EXPECT_EQ(parse(result, {1, 2, 2}), (std::vector<uint32_t>{3, 2, 3, 1}));
}

// After an L at the start the parser must choose between shifting "=" and reducing R : L. "=" can
// follow R elsewhere, inside * R, which is enough for an SLR conflict; the LALR lookahead of this
// state holds only the end of the input.
TEST(LalrBuilder, AGrammarThatIsLalrButNotSlrHasNoConflict) {
  // S -> L = R | R ; L -> * R | id ; R -> L
  Grammar g = grammarOf({"=", "*", "id"}, {"S : L = R", "S : R", "L : * R", "L : id", "R : L"});
  LalrResult result = LalrBuilder(g).build();
  EXPECT_TRUE(result.ok()) << (result.conflicts.empty() ? "" : result.conflicts[0].text);
  int outcome = -1;
  // The input is id = * id. Each id reduces by 4, the inner L becomes R by 5, * R becomes L by 3,
  // that L becomes R by 5, and the whole reduces by 1.
  EXPECT_EQ(parse(result, {3, 1, 2, 3}, &outcome), (std::vector<uint32_t>{4, 4, 5, 3, 5, 1}));
  EXPECT_EQ(outcome, 0);
}

TEST(LalrBuilder, MergedStatesOfAnLr1GrammarReportAReduceReduceConflict) {
  // After "a e" a c calls for E and a d for F; after "b e" it is the other way round. Apart, the
  // two states are unambiguous, but they share their core, and merging them leaves both reductions
  // possible on c and on d.
  Grammar g = grammarOf({"a", "b", "c", "d", "e"},
                        {"S : a E c", "S : a F d", "S : b F c", "S : b E d", "E : e", "F : e"});
  LalrResult result = LalrBuilder(g).build();
  ASSERT_FALSE(result.conflicts.empty());
  EXPECT_NE(result.conflicts[0].text.find("reduce/reduce"), std::string::npos);
}

TEST(LalrBuilder, PrecedenceSettlesAnAmbiguousGrammar) {
  const std::vector<std::string> rules = {"E : E + E", "E : E * E", "E : id"};
  Grammar plain = grammarOf({"+", "*", "id"}, rules);
  LalrResult ambiguous = LalrBuilder(plain).build();
  ASSERT_FALSE(ambiguous.conflicts.empty());
  EXPECT_NE(ambiguous.conflicts[0].text.find("shift/reduce"), std::string::npos);

  struct Case {
    Assoc plus;
    // Left reduces the first sum before the third id is read, hence the early 1. Right holds both
    // sums open until the end, hence the two 1s last. The product, 2, comes before the sum it
    // belongs to in either case.
    std::vector<uint32_t> trace;  // for id + id + id * id
  } cases[] = {
      {Assoc::Left, {3, 3, 1, 3, 3, 2, 1}},
      {Assoc::Right, {3, 3, 3, 3, 2, 1, 1}},
  };
  for (const Case& c : cases) {
    Grammar g = grammarOf({"+", "*", "id"}, rules);
    g.setPrecedence(g.find("+"), 1, c.plus);
    // The higher level binds tighter. Precedence has to be set before build, which uses it to
    // settle the conflicts seen in the plain grammar.
    g.setPrecedence(g.find("*"), 2, Assoc::Left);
    LalrResult result = LalrBuilder(g).build();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(parse(result, {3, 1, 3, 1, 3, 2, 3}), c.trace);
  }

  // Non-associative: a < b < c is an error.
  Grammar g = grammarOf({"<", "id"}, {"E : E < E", "E : id"});
  g.setPrecedence(g.find("<"), 1, Assoc::NonAssoc);
  LalrResult result = LalrBuilder(g).build();
  ASSERT_TRUE(result.ok());
  // After E < E a second "<" is neither shifted nor reduced, so the parse stops with error 16. A
  // single comparison still goes through.
  EXPECT_EQ(qvtest::errorNumber([&] { parse(result, {2, 1, 2, 1, 2}); }), 16);
  EXPECT_EQ(parse(result, {2, 1, 2}), (std::vector<uint32_t>{2, 2, 1}));
}

TEST(LalrBuilder, AnEmptyProductionReducesWithNothingPopped) {
  Grammar g = grammarOf({"a", "b"}, {"S : A b", "A : a"});
  g.setProduction(3, g.find("A"), {});
  LalrResult result = LalrBuilder(g).build();
  ASSERT_TRUE(result.ok());
  // With b as the first token, A is reduced from nothing by 3 before b is shifted; with a first, A
  // comes from the token by 2. The lookahead alone decides.
  EXPECT_EQ(parse(result, {2}), (std::vector<uint32_t>{3, 1}));
  EXPECT_EQ(parse(result, {1, 2}), (std::vector<uint32_t>{2, 1}));
}

TEST(LalrBuilder, TheErrorTokenBecomesTheRowsErrorEntry) {
  Grammar g = grammarOf({"x", ";", "y"}, {"L : L T", "L : T", "T : x ;", "T : error ;"});
  LalrResult result = LalrBuilder(g).build();
  ASSERT_TRUE(result.ok());
  int rowsWithError = 0;
  for (const ParseRow& row : result.table.rows) {
    rowsWithError += row.hasError;
    // -2 is the number of the error token. It must not turn up among the ordinary actions, because
    // the row keeps its error entry apart from them.
    for (const ParseEntry& entry : row.actions) EXPECT_NE(int32_t(entry.symbol), -2);
  }
  // A T can begin in two places, at the start and after an L, and those two states are the ones
  // that accept the error token.
  EXPECT_EQ(rowsWithError, 2);
  int outcome = 0;
  // The input is x ; y y ; x ;. The first statement gives 3 and 2, the two stray y are skipped up
  // to the semicolon and reduced by 4, and the parse goes on with the last statement. It ends with
  // 1 even though it recovered.
  EXPECT_EQ(parse(result, {1, 2, 3, 3, 2, 1, 2}, &outcome), (std::vector<uint32_t>{3, 2, 4, 1, 3, 1}));
  EXPECT_EQ(outcome, 1);
}

// Only x can follow A. Without the exact flag the state after "a" reduces on y as well, which
// delays the discovery of the mistake until after the reduction; with it, y has no such entry.
TEST(LalrBuilder, OnlyExactProductionsKeepTheirLookaheadsWhenAStateOnlyReduces) {
  for (bool exact : {false, true}) {
    Grammar g = grammarOf({"a", "x", "y"}, {"S : A x", "S : y"});
    g.setProduction(3, g.nonterminal("A"), {g.find("a")}, -1, exact);
    LalrResult result = LalrBuilder(g).build();
    ASSERT_TRUE(result.ok());
    // The state after "a" reduces A; by default also on tokens that cannot follow.
    bool reducesOnY = false;
    for (const ParseRow& row : result.table.rows) {
      for (const ParseEntry& entry : row.actions) {
        // The two threes differ: the first is the token y, the second is production 3, A : a,
        // packed into the action word.
        reducesOnY |= entry.symbol == 3 && entry.word == (sstable::kActReduce | 3);
      }
    }
    EXPECT_EQ(reducesOnY, !exact);
  }
}

TEST(LalrBuilder, MissingProductionsAndUnusedOnesAreReported) {
  Grammar g = grammarOf({"a"}, {"S : a", "T : a"});
  LalrResult result = LalrBuilder(g).build();
  EXPECT_EQ(result.unusedProductions, (std::vector<uint32_t>{2}));
  // U is not a token, so it becomes a nonterminal that no rule defines, and that is an error,
  // whereas the unused T above is merely listed.
  Grammar broken = grammarOf({"a"}, {"S : a U"});
  EXPECT_FALSE(LalrBuilder(broken).build().errors.empty());
}

namespace {

// The record token of the state the text leads to, or -1.
int32_t walk(const LexList& list, const std::string& text) {
  uint32_t state = 0;
  // The bytes are read as unsigned because the ranges are; a negative char would be compared as a
  // huge number. The walk must use up the whole text, so it tests an exact match and not the
  // longest prefix.
  for (unsigned char c : text) {
    bool moved = false;
    for (const LexRange& range : list.states[state].ranges) {
      if (c >= range.low && c <= range.high) {
        state = range.next;
        moved = true;
        break;
      }
    }
    if (!moved) return -1;
  }
  return (list.states[state].flags & sstable::kFlagAccept) ? int32_t(list.states[state].token) : -1;
}

LexList listOf(const std::vector<std::pair<std::string, uint32_t>>& rules, bool ignoreCase = false) {
  LexerBuilder builder;
  // Rules are added in the order given, and that order is their priority when two match the same
  // text.
  for (const auto& [expression, token] : rules) {
    LexState record;
    record.token = token;
    std::string error;
    EXPECT_TRUE(builder.addRule(expression, ignoreCase, record, error)) << expression << ": " << error;
  }
  return builder.build();
}

}  // namespace

TEST(LexerBuilder, TheDfaIsMinimal) {
  // (a|b)*abb: four states.
  LexList list = listOf({{"(a|b)*abb", 1}});
  // The four states stand for how much of "abb" the text currently ends with: nothing, a, ab or
  // abb.
  EXPECT_EQ(list.states.size(), 4u);
  EXPECT_EQ(walk(list, "babb"), 1);
  EXPECT_EQ(walk(list, "abab"), -1);
  // Equivalent expressions give the same automaton.
  EXPECT_EQ(listOf({{"[a-c]+", 1}}).states.size(), listOf({{"(a|b|c)(a|b|c)*", 1}}).states.size());
}

TEST(LexerBuilder, TheEarlierRuleWinsAMatchOfEqualLength) {
  LexList list = listOf({{"if", 1}, {"[a-z]+", 2}, {"[0-9]+", 3}, {"[0-9]+\\.[0-9]*", 4}});
  struct {
    const char* text;
    int32_t token;
  } cases[] = {{"if", 1}, {"iff", 2}, {"i", 2}, {"42", 3}, {"4.", 4}, {"4.5", 4}, {"I", -1}};
  // "if" fits both the first and the second rule and gets token 1, while "iff" fits only the
  // second. "4." gives 4 because the digits after the point may be missing, and "I" matches
  // nothing as letter case counts here.
  for (const auto& c : cases) EXPECT_EQ(walk(list, c.text), c.token) << c.text;
}

TEST(LexerBuilder, ClassesEscapesAndLetterCase) {
  LexList list = listOf({{"[^\"\\n]+", 1}, {"\\x41\\x{42}", 2}}, false);
  EXPECT_EQ(walk(list, "it's \\ fine"), 1);
  EXPECT_EQ(walk(list, "a\nb"), -1);
  EXPECT_EQ(walk(listOf({{"end", 5}}, true), "EnD"), 5);
  LexList marker = listOf({{"\\x{FFFFFFFF}", 17}});
  ASSERT_EQ(marker.states[0].ranges.size(), 1u);
  // The marker lies far above any byte, so walk could never reach it and the range is examined
  // directly.
  EXPECT_EQ(marker.states[0].ranges[0].low, 0xFFFFFFFFu);

  // One builder takes all the bad expressions, so a refused rule must not disturb the next. "a*"
  // is refused because it also matches the empty text, and such a token would not move a scanner
  // forward.
  LexerBuilder builder;
  struct {
    const char* expression;
    const char* error;
  } bad[] = {{"a*", "empty text"}, {"(ab", "missing ')'"}, {"[ab", "missing ']'"},
             {"\\q", "unknown escape"}, {"*a", "nothing to repeat"}, {"a|", "empty expression"}};
  for (const auto& b : bad) {
    std::string error;
    EXPECT_FALSE(builder.addRule(b.expression, false, LexState(), error)) << b.expression;
    EXPECT_NE(error.find(b.error), std::string::npos) << b.expression << ": " << error;
  }
}

TEST(GrammarFile, ASmallGrammarGivesItsTablesNamesAndReservedWords) {
  GrammarFile file;
  ASSERT_TRUE(file.parse("%token 2 EOL\n%token 10 ID\n%token 37 '='\n%keyword 45 IF if\n%ignore 1 blank\n"
                         "%reserved weapon\n%lexer 0\nblank /[ ]+/\nEOL /\\n/\nID /[a-z]+/ keywords\n"
                         "'=' /=/\n%rules\n1 s : ID '=' ID EOL\n2 s : IF EOL %exact\n"))
      << file.errors()[0];
  LexTableImage image = file.buildLexTable();
  // Checked after buildLexTable, so that mistakes found while the lexer is built count as well as
  // those found by parse.
  EXPECT_TRUE(file.errors().empty());
  ASSERT_EQ(image.keywordTables.size(), 1u);
  // The accept production comes first as number 0, which makes the position of each name equal to
  // its production number. The %exact mark is not part of the name.
  EXPECT_EQ(file.productionNames(), "$accept: s\ns: ID '=' ID EOL\ns: IF EOL\n");
  // Spellings of keywords and the words after %reserved end up in one list.
  EXPECT_NE(file.reservedWords().find("\nif\nweapon\n"), std::string::npos);
  EXPECT_TRUE(file.grammar().productions()[2].exact);
  EXPECT_TRUE(LalrBuilder(file.grammar()).build().ok());
}

TEST(GrammarFile, MistakesInTheSourceAreReportedWithTheirLine) {
  // Declares two tokens and opens the rules, so cases that start with it go wrong only in the rule
  // lines they add.
  const std::string head = "%token 2 EOL\n%token 10 ID\n%rules\n";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {head + "1 s : ID\n3 s : EOL\n", "production 2 is missing"},
      {head + "1 s : ID\n1 s : EOL\n", "defined twice"},
      {head + "1 s :\n", "empty"},
      {head + "1 ID : EOL\n", "is a terminal"},
      {head + "1 s : ID '+'\n", "unknown token"},
      {head + "1 s : ID %prec X\n", "has no precedence"},
      {"%token 2 EOL\n%token 2 ID\n", "used twice"},
      {"%token 2 EOL\n%token 3 EOL\n", "declared twice"},
      {"%frob 1\n", "unknown declaration"},
      {"%lexer 0\nNAME /x/\n", "not a declared token"},
      {"%token 2 EOL\n%lexer 0\nEOL /\\n\n", "unterminated expression"},
      {"%token 2 EOL\n%lexer 0\nEOL /x/ shout\n", "unknown option"},
  };
  for (const Case& c : cases) {
    // A new reader for each text, so errors()[0] is the first message about that text. Production
    // numbers must be free of gaps and repeats: 1 and 3 without 2 is as much an error as 1 given
    // twice.
    GrammarFile file;
    EXPECT_FALSE(file.parse(c.text)) << c.text;
    ASSERT_FALSE(file.errors().empty()) << c.text;
    EXPECT_NE(file.errors()[0].find(c.message), std::string::npos) << file.errors()[0];
  }
}
