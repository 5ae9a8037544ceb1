/*
 * Holds a grammar as two tables, symbols and numbered productions. Productions store symbol
 * indices, which stay valid because symbols are only appended, and the name map turns a name into
 * its index. Terminals have to be added before a production mentions them, because nonterminal()
 * hands back whatever symbol already bears the name and otherwise makes a new nonterminal.
 */
#include "Grammar.h"

#include "language/parser/SSTableFormat.h"

#include <cctype>

namespace icegrammar {

Grammar::Grammar() {
  // Slot 0 is kept for the start production; its lhs of -1 makes hasProduction(0) false until
  // setStart fills it.
  mProductions.resize(1);
  mEnd = addTerminal("eof", sstable::kTokenEndOfInput);
  mError = addTerminal("error", sstable::kTokenError);
}

int Grammar::addTerminal(const std::string& name, int32_t token) {
  GrammarSymbol symbol;
  symbol.name = name;
  symbol.terminal = true;
  symbol.number = token;
  mSymbols.push_back(symbol);
  mByName[name] = int(mSymbols.size()) - 1;
  return int(mSymbols.size()) - 1;
}

int Grammar::addPseudo(const std::string& name, int32_t number) {
  int index = addTerminal(name, number);
  mSymbols[size_t(index)].pseudo = true;
  return index;
}

int Grammar::nonterminal(const std::string& name) {
  int found = find(name);
  if (found >= 0) return found;
  GrammarSymbol symbol;
  symbol.name = name;
  // Table numbers follow the order of first mention, so reordering the productions of a source can
  // renumber its nonterminals.
  symbol.number = mNextNonterminal++;
  mSymbols.push_back(symbol);
  mByName[name] = int(mSymbols.size()) - 1;
  return int(mSymbols.size()) - 1;
}

int Grammar::find(const std::string& name) const {
  auto it = mByName.find(name);
  return it == mByName.end() ? -1 : it->second;
}

void Grammar::setPrecedence(int symbol, int level, Assoc assoc) {
  mSymbols[size_t(symbol)].precedence = level;
  mSymbols[size_t(symbol)].assoc = assoc;
}

void Grammar::setProduction(uint32_t number, int lhs, std::vector<int> rhs, int precedenceSymbol, bool exact) {
  // Numbers may come in any order: setting 4 after 1 grows the vector to 5 slots, and 2 and 3 keep
  // lhs -1 until they are set.
  if (mProductions.size() <= number) mProductions.resize(number + 1);
  mProductions[number].lhs = lhs;
  mProductions[number].rhs = std::move(rhs);
  mProductions[number].precedenceSymbol = precedenceSymbol;
  mProductions[number].exact = exact;
}

void Grammar::setStart(int start) {
  mStart = start;
  int accept = nonterminal("$accept");
  mProductions[0].lhs = accept;
  mProductions[0].rhs = {start};
}

bool Grammar::hasProduction(uint32_t number) const {
  return number < mProductions.size() && mProductions[number].lhs >= 0;
}

int Grammar::productionPrecedence(uint32_t production, Assoc& assoc) const {
  const GrammarProduction& p = mProductions[production];
  int chosen = p.precedenceSymbol;
  if (chosen < 0) {
    for (int s : p.rhs) {
      // No break, because a later terminal must replace an earlier one: with '+' at level 2 and
      // then '*' at level 3, '*' is chosen.
      if (mSymbols[size_t(s)].terminal && mSymbols[size_t(s)].precedence > 0) chosen = s;
    }
  }
  if (chosen < 0) {
    assoc = Assoc::None;
    return 0;
  }
  assoc = mSymbols[size_t(chosen)].assoc;
  return mSymbols[size_t(chosen)].precedence;
}

std::string Grammar::describe(uint32_t production) const {
  const GrammarProduction& p = mProductions[production];
  std::string text = mSymbols[size_t(p.lhs)].name + ":";
  for (int s : p.rhs) {
    const std::string& name = mSymbols[size_t(s)].name;
    bool word = !name.empty() && (std::isalnum(static_cast<unsigned char>(name[0])) || name[0] == '$' ||
                                  name[0] == '_');
    text += " " + (word || !mSymbols[size_t(s)].terminal ? name : "'" + name + "'");
  }
  return text;
}

}  // namespace icegrammar
