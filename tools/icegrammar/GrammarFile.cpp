/*
 * Turns the text of a grammar source into a Grammar, a list of lexer rules and a keyword list, and
 * derives the lexer tables and two text listings from them. parse goes line by line through
 * declarations, lexer lists and productions, and each line is checked against what earlier lines
 * declared, so the order of the source matters. Faults are collected in mErrors while reading goes
 * on, so one run can report several. buildLexTable needs a finished parse and can add errors of
 * its own, so the error list has to be looked at again after it.
 */
#include "GrammarFile.h"

#include "LexerBuilder.h"
#include "language/parser/SSTableFormat.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace icegrammar {

namespace {

std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// 'x' stands for the name x, so punctuation reads well in the source.
std::string unquote(const std::string& word) {
  // Three characters is the least that can be quoted, so a lone quote or a pair stays as it is,
  // while three quotes in a row name the quote itself.
  if (word.size() >= 3 && word.front() == '\'' && word.back() == '\'') return word.substr(1, word.size() - 2);
  return word;
}

// Takes an optional minus and decimal digits, nothing else: "-12" gives -12, while "", "-" and
// "12a" fail. On failure out is left untouched.
bool parseNumber(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  size_t at = 0;
  bool negative = text[0] == '-';
  if (negative) at = 1;
  if (at >= text.size()) return false;
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (!std::isdigit(static_cast<unsigned char>(text[at]))) return false;
    value = value * 10 + (text[at] - '0');
    // Tested after each digit, so value stays far inside 64 bits however long the text is, and an
    // accepted number fits an int32_t.
    if (value > 0x7FFFFFFF) return false;
  }
  out = negative ? -value : value;
  return true;
}

}  // namespace

bool GrammarFile::read(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    mErrors.push_back(path + ": cannot open");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str());
}

void GrammarFile::error(int line, const std::string& message) {
  mErrors.push_back("line " + std::to_string(line) + ": " + message);
}

bool GrammarFile::parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // With the carriage return in the set, a blank line of a file with CRLF endings counts as
    // blank too.
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string body = line.substr(start);
    // A leading % marks a declaration in every section, so a lexer rule for a token named % has to
    // begin with the quoted form '%'.
    if (body[0] == '%') {
      declaration(number, splitWords(body));
    } else if (mSection == Section::Lexer) {
      lexRule(number, body);
    } else if (mSection == Section::Rules) {
      production(number, splitWords(body));
    } else {
      error(number, "expected a declaration");
    }
  }

  // Numbering: 1 to N, each exactly once.
  const auto& productions = mGrammar.productions();
  // The vector reaches up to the highest number used, so gaps show here: productions 1, 2 and 4
  // make five slots, and 3 is reported. Repeated numbers were already refused in production().
  for (uint32_t p = 1; p < productions.size(); ++p) {
    if (!mGrammar.hasProduction(p)) mErrors.push_back("production " + std::to_string(p) + " is missing");
  }
  if (productions.size() < 2) {
    mErrors.push_back("no productions");
  } else {
    // The left side of production 1 is the start symbol, wherever that line stands in the source.
    // Doing this last gives $accept its number after the nonterminals the source names.
    mGrammar.setStart(productions[1].lhs);
  }
  return mErrors.empty();
}

// Names and numbers must both be new. The Grammar constructor has already taken the names "eof"
// and "error", so a %token line cannot declare them again.
bool GrammarFile::declareToken(int line, const std::string& name, const std::string& number, bool ignore) {
  int64_t token = 0;
  if (!parseNumber(number, token) || token <= 0) {
    error(line, "bad token number '" + number + "'");
    return false;
  }
  if (mGrammar.find(name) >= 0) {
    error(line, "'" + name + "' declared twice");
    return false;
  }
  if (std::find(mTokenNumbers.begin(), mTokenNumbers.end(), int32_t(token)) != mTokenNumbers.end()) {
    error(line, "token number " + number + " used twice");
    return false;
  }
  mTokenNumbers.push_back(int32_t(token));
  if (ignore) {
    // Skipped by the scanner: never a grammar symbol.
    mIgnored.push_back(name);
    // The stored name contains a space, which no single word of a line can, so a production cannot
    // reach this symbol. lexRule puts the same prefix back to find the token number.
    mGrammar.addPseudo("%ignore " + name, int32_t(token));
  } else {
    mGrammar.addTerminal(name, int32_t(token));
  }
  return true;
}

void GrammarFile::declaration(int line, const std::vector<std::string>& words) {
  const std::string& keyword = words[0];
  if (keyword == "%token" || keyword == "%ignore") {
    if (words.size() != 3 || mSection != Section::Declarations) return error(line, "usage: " + keyword + " number name");
    declareToken(line, unquote(words[2]), words[1], keyword == "%ignore");
  } else if (keyword == "%keyword") {
    if (words.size() != 4 || mSection != Section::Declarations) return error(line, "usage: %keyword number name text");
    // A keyword is also an ordinary terminal, so productions can name it. The entry is made only
    // when the declaration was accepted, which guarantees that the lookup below finds the symbol.
    if (declareToken(line, unquote(words[2]), words[1], false)) {
      LexKeyword entry;
      entry.token = mGrammar.symbol(mGrammar.find(unquote(words[2]))).number;
      entry.text = words[3];
      entry.ignoreCase = true;
      mKeywords.push_back(entry);
    }
  } else if (keyword == "%reserved") {
    // These words only join the list that reservedWords() writes; no terminal is made for them.
    mReserved.insert(mReserved.end(), words.begin() + 1, words.end());
  } else if (keyword == "%left" || keyword == "%right" || keyword == "%nonassoc") {
    const Assoc assoc = keyword == "%left" ? Assoc::Left : keyword == "%right" ? Assoc::Right : Assoc::NonAssoc;
    // Names on one line share a level, and each further line gets a higher one. After "%left + -"
    // and then "%left * /", the second pair binds tighter.
    ++mPrecedenceLevel;
    for (size_t i = 1; i < words.size(); ++i) {
      const std::string name = unquote(words[i]);
      int symbol = mGrammar.find(name);
      // A name not yet known becomes a precedence name for use with %prec. A real token must
      // therefore be declared above its precedence line; a later %token of the same name would be
      // refused as declared twice.
      if (symbol < 0) symbol = mGrammar.addPseudo(name);
      if (!mGrammar.symbol(symbol).terminal) return error(line, "'" + name + "' is not a terminal");
      if (mGrammar.symbol(symbol).precedence != 0) return error(line, "'" + name + "' has a precedence already");
      mGrammar.setPrecedence(symbol, mPrecedenceLevel, assoc);
    }
  } else if (keyword == "%lexer") {
    int64_t list = 0;
    if (words.size() != 2 || !parseNumber(words[1], list) || list < 0) return error(line, "usage: %lexer number");
    // %lexer may be repeated to switch lists, even back to an earlier one, but once %rules is seen
    // the lexer part is closed.
    if (mSection == Section::Rules) return error(line, "%lexer after %rules");
    mSection = Section::Lexer;
    mList = uint32_t(list);
  } else if (keyword == "%rules") {
    mSection = Section::Rules;
  } else {
    error(line, "unknown declaration " + keyword);
  }
}

void GrammarFile::lexRule(int line, const std::string& text) {
  // The token name is the first word; the expression follows between slashes.
  const size_t nameEnd = text.find_first_of(" \t");
  // A line of a single word has no nameEnd; passing npos on lets the next test refuse it together
  // with a missing slash.
  const size_t open = nameEnd == std::string::npos ? nameEnd : text.find_first_not_of(" \t", nameEnd);
  if (open == std::string::npos || text[open] != '/') return error(line, "expected name /expression/");
  size_t close = open + 1;
  for (; close < text.size(); ++close) {
    if (text[close] == '\\') {
      // Steps over the escaped character, so "\/" does not end the expression. A backslash at the
      // very end pushes close past the text, which is then reported as unterminated.
      ++close;
    } else if (text[close] == '/') {
      break;
    }
  }
  if (close >= text.size()) return error(line, "unterminated expression");

  LexRule rule;
  rule.line = line;
  rule.list = mList;
  rule.name = unquote(text.substr(0, nameEnd));
  // Inside the slashes "\/" stands for a slash.
  for (size_t i = open + 1; i < close; ++i) {
    // Only the backslash before a slash is dropped: /a\/b/ gives a/b, while an escape such as \d
    // reaches the LexerBuilder whole.
    if (text[i] == '\\' && i + 1 < close && text[i + 1] == '/') ++i;
    rule.expression += text[i];
  }

  const bool ignored = std::find(mIgnored.begin(), mIgnored.end(), rule.name) != mIgnored.end();
  const int symbol = mGrammar.find(ignored ? "%ignore " + rule.name : rule.name);
  if (symbol < 0 || !mGrammar.symbol(symbol).terminal) return error(line, "'" + rule.name + "' is not a declared token");
  rule.record.token = uint32_t(mGrammar.symbol(symbol).number);
  if (ignored) rule.record.flags |= sstable::kFlagIgnore;

  // Options are read left to right and their flags add up. A rule with a bad option is dropped
  // whole, because the return comes before mRules takes it.
  std::vector<std::string> options = splitWords(text.substr(close + 1));
  for (size_t i = 0; i < options.size(); ++i) {
    const std::string& option = options[i];
    int64_t list = 0;
    if (option == "nocase") {
      rule.ignoreCase = true;
    } else if (option == "pop") {
      rule.record.flags |= sstable::kFlagPop;
    } else if ((option == "push" || option == "goto") && i + 1 < options.size() &&
               parseNumber(options[i + 1], list) && list >= 0) {
      // "goto 2" sets the pop flag as well as the push flag, with 2 as the list. Whether that list
      // exists is checked only in buildLexTable, since its %lexer line may still follow. Without a
      // valid number the word falls through to the unknown option error.
      rule.record.flags |= sstable::kFlagPush | (option == "goto" ? sstable::kFlagPop : 0);
      rule.record.list = uint32_t(list);
      ++i;
    } else if (option == "keywords") {
      rule.record.flags |= sstable::kFlagKeyword;
      // There is a single keyword table, number 0, which buildLexTable fills from all %keyword
      // lines.
      rule.record.keywordTable = 0;
    } else {
      return error(line, "unknown option '" + option + "'");
    }
  }
  mRules.push_back(rule);
}

// Reads a line such as "3 sum : sum '+' item %prec X %exact". The colon must be a word of its own,
// and the right side starts at word 3.
void GrammarFile::production(int line, const std::vector<std::string>& words) {
  int64_t number = 0;
  if (words.size() < 3 || !parseNumber(words[0], number) || number <= 0 || words[2] != ":") {
    return error(line, "expected: number lhs : symbols");
  }
  if (mGrammar.hasProduction(uint32_t(number))) return error(line, "production " + words[0] + " defined twice");
  const int existing = mGrammar.find(words[1]);
  if (existing >= 0 && mGrammar.symbol(existing).terminal) return error(line, "'" + words[1] + "' is a terminal");
  const int lhs = mGrammar.nonterminal(words[1]);

  std::vector<int> rhs;
  int precedence = -1;
  bool exact = false;
  std::vector<std::string> symbols(words.begin(), words.end());
  // Taken off first, so that the test below can demand that %prec and its name are the last two
  // words. %exact therefore has to follow %prec.
  if (symbols.back() == "%exact") {
    exact = true;
    symbols.pop_back();
  }
  for (size_t i = 3; i < symbols.size(); ++i) {
    if (symbols[i] == "%prec") {
      if (i + 2 != symbols.size()) return error(line, "%prec takes one name at the end");
      precedence = mGrammar.find(unquote(symbols[i + 1]));
      if (precedence < 0 || mGrammar.symbol(precedence).precedence == 0) {
        return error(line, "'" + symbols[i + 1] + "' has no precedence");
      }
      break;
    }
    const std::string name = unquote(symbols[i]);
    int symbol = mGrammar.find(name);
    if (symbol >= 0 && mGrammar.symbol(symbol).pseudo) return error(line, "'" + name + "' cannot stand in a rule");
    if (symbol < 0) {
      // A nonterminal may be used before the line that defines it, so an unknown name starting
      // with a letter is added as one. Other unknown names, such as undeclared punctuation, can
      // only be mistakes.
      if (!std::isalpha(static_cast<unsigned char>(name[0]))) return error(line, "unknown token '" + name + "'");
      symbol = mGrammar.nonterminal(name);
    }
    rhs.push_back(symbol);
  }
  if (rhs.empty()) return error(line, "production " + words[0] + " is empty");
  mGrammar.setProduction(uint32_t(number), lhs, rhs, precedence, exact);
}

LexTableImage GrammarFile::buildLexTable() {
  LexTableImage image;
  uint32_t lists = 0;
  // Lists run from 0 to the highest number used, so with rules in lists 0 and 2 alone, list 1 is
  // reported below as having no rules.
  for (const LexRule& rule : mRules) lists = std::max(lists, rule.list + 1);
  for (uint32_t list = 0; list < lists; ++list) {
    LexerBuilder builder;
    for (const LexRule& rule : mRules) {
      if (rule.list != list) continue;
      std::string message;
      // The list number means something only with the push flag, which goto sets too.
      if (rule.record.flags & sstable::kFlagPush && rule.record.list >= lists) {
        error(rule.line, "no expression list " + std::to_string(rule.record.list));
      }
      if (!builder.addRule(rule.expression, rule.ignoreCase, rule.record, message)) {
        error(rule.line, "/" + rule.expression + "/: " + message);
      }
    }
    if (builder.ruleCount() == 0) mErrors.push_back("expression list " + std::to_string(list) + " has no rules");
    // Pushed even after an error, because a list's position in the image is the number that push
    // and goto refer to.
    image.lists.push_back(builder.build());
  }
  if (!mKeywords.empty()) image.keywordTables.push_back(mKeywords);
  return image;
}

// Writes one word a line, first the %keyword texts and then the %reserved words, each in source
// order and as spelled there.
std::string GrammarFile::reservedWords() const {
  std::string text =
      "# The reserved words of ICE: no identifier made from a name may be one of them.\n"
      "# Generated from the grammar; edits are lost at the next build.\n";
  for (const LexKeyword& keyword : mKeywords) text += keyword.text + "\n";
  for (const std::string& word : mReserved) text += word + "\n";
  return text;
}

std::string GrammarFile::productionNames() const {
  std::string text;
  for (uint32_t p = 0; p < mGrammar.productions().size(); ++p) {
    // Line p, counted from 0, belongs to production p, so a gap gets a "?" to keep later lines in
    // place. The test also keeps describe() away from an lhs of -1, which it would use as an
    // index.
    text += mGrammar.hasProduction(p) ? mGrammar.describe(p) : std::string("?");
    text += "\n";
  }
  return text;
}

}  // namespace icegrammar
