#ifndef QV_TOOLS_ICEGRAMMAR_GRAMMARFILE_H
#define QV_TOOLS_ICEGRAMMAR_GRAMMARFILE_H

#include "Grammar.h"
#include "TableImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace icegrammar {

// Reads a grammar source: token numbers, keywords, reserved words, the
// lexical rules of each scanner mode, operator precedence and the numbered
// productions. Line by line:
//
//   # a comment
//   %token   2 EOL              a terminal and its token number ('(' may be quoted)
//   %keyword 45 IF if           a terminal found through the keyword table
//   %ignore  1 whitespace       a lexical class the scanner skips
//   %reserved vehicle weapon    further reserved words
//   %left '+' '-'               precedence, lowest line first; %right, %nonassoc
//   %lexer 0                    the rules of expression list 0 follow
//   EOL /\n/ [nocase] [push N] [pop] [goto N] [keywords]
//   %rules
//   77 stmt : lvalue '=' expr [%prec NAME] [%exact]
//
// %exact: the production is reduced only on its own lookaheads, never as a
// state's default reduction.
//
// The productions must be numbered 1 to N without gaps, and none may be
// empty: every action of the language reads the element of its first
// right-hand-side symbol.
class GrammarFile {
public:
  struct LexRule {
    uint32_t list = 0;
    std::string name;
    std::string expression;
    bool ignoreCase = false;
    LexState record;
    int line = 0;
  };

  bool read(const std::string& path);
  bool parse(const std::string& text);

  const std::vector<std::string>& errors() const { return mErrors; }
  const Grammar& grammar() const { return mGrammar; }
  const std::vector<LexRule>& lexRules() const { return mRules; }
  const std::vector<LexKeyword>& keywords() const { return mKeywords; }

  // The lexer table image built from the rules; errors go to errors().
  LexTableImage buildLexTable();
  // "text/reservedWords.txt": every keyword and every extra reserved word.
  std::string reservedWords() const;
  // "icered.txt": line n names production n.
  std::string productionNames() const;

private:
  void error(int line, const std::string& message);
  void declaration(int line, const std::vector<std::string>& words);
  void lexRule(int line, const std::string& text);
  void production(int line, const std::vector<std::string>& words);
  bool declareToken(int line, const std::string& name, const std::string& number, bool ignore);

  Grammar mGrammar;
  std::vector<std::string> mErrors;
  std::vector<LexRule> mRules;
  std::vector<LexKeyword> mKeywords;
  std::vector<std::string> mReserved;
  std::vector<std::string> mIgnored;
  std::vector<int32_t> mTokenNumbers;
  enum class Section { Declarations, Lexer, Rules } mSection = Section::Declarations;
  uint32_t mList = 0;
  int mPrecedenceLevel = 0;
  std::vector<int> mProductionLines;
};

}  // namespace icegrammar

#endif
