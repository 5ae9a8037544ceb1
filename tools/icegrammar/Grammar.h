#ifndef QV_TOOLS_ICEGRAMMAR_GRAMMAR_H
#define QV_TOOLS_ICEGRAMMAR_GRAMMAR_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace icegrammar {

enum class Assoc { None, Left, Right, NonAssoc };

struct GrammarSymbol {
  std::string name;
  bool terminal = false;
  int32_t number = 0;  // token number of a terminal, table number of a nonterminal
  int precedence = 0;  // 0: none; higher binds tighter
  Assoc assoc = Assoc::None;
  bool pseudo = false;  // a precedence name only, never in the input
};

struct GrammarProduction {
  int lhs = -1;
  std::vector<int> rhs;
  int precedenceSymbol = -1;  // explicit %prec, else -1
  bool exact = false;         // reduced only on its own lookaheads, never by default
};

// A context-free grammar with numbered productions. Production 0 is the
// start production, made by setStart; the others keep the numbers given.
// Two terminals are always present: the end of input and the error token.
class Grammar {
public:
  static constexpr int32_t kFirstNonterminal = 1000;

  Grammar();

  int addTerminal(const std::string& name, int32_t token);
  // A name used only to give a production its precedence.
  int addPseudo(const std::string& name, int32_t number = 0);
  int nonterminal(const std::string& name);  // finds or adds
  int find(const std::string& name) const;    // -1 when unknown

  void setPrecedence(int symbol, int level, Assoc assoc);
  // Adds or replaces production number n (n >= 1).
  void setProduction(uint32_t number, int lhs, std::vector<int> rhs, int precedenceSymbol = -1, bool exact = false);
  void setStart(int nonterminal);

  const std::vector<GrammarSymbol>& symbols() const { return mSymbols; }
  const GrammarSymbol& symbol(int index) const { return mSymbols[size_t(index)]; }
  const std::vector<GrammarProduction>& productions() const { return mProductions; }
  bool hasProduction(uint32_t number) const;
  int endOfInput() const { return mEnd; }
  int errorToken() const { return mError; }
  int start() const { return mStart; }

  // The precedence level of a production: its %prec, else that of the last
  // terminal of its right side that has one.
  int productionPrecedence(uint32_t production, Assoc& assoc) const;
  std::string describe(uint32_t production) const;

private:
  std::vector<GrammarSymbol> mSymbols;
  std::map<std::string, int> mByName;
  std::vector<GrammarProduction> mProductions;
  int mEnd;
  int mError;
  int mStart = -1;
  int32_t mNextNonterminal = kFirstNonterminal;
};

}  // namespace icegrammar

#endif
