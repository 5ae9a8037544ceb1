#ifndef QV_TOOLS_ICEGRAMMAR_LEXERBUILDER_H
#define QV_TOOLS_ICEGRAMMAR_LEXERBUILDER_H

#include "TableImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace icegrammar {

// Builds one expression list of the lexer table from regular expressions:
// Thompson NFA, subset construction over character ranges, then the minimal
// DFA. Where two rules match the same longest text, the earlier one wins.
//
// Expressions: literal characters; escapes \n \t \r \f \v \0, \xHH and
// \x{H...} (any 32-bit character, such as the start-of-input marker
// \x{FFFFFFFF}), and a backslash before any other character for that
// character; classes [a-z_] and [^"\n]; '.' for any byte but a line feed;
// grouping, '|', '*', '+' and '?'.
class LexerBuilder {
public:
  // The record is what the accepting states of the rule carry (token,
  // flags, list, keyword table, alias); the accept flag is added here.
  bool addRule(const std::string& expression, bool ignoreCase, const LexState& record, std::string& error);
  LexList build() const;
  size_t ruleCount() const { return mRecords.size(); }

private:
  struct Edge {
    uint32_t low;
    uint32_t high;
    int target;
  };
  struct NfaState {
    std::vector<int> empty;
    std::vector<Edge> edges;
    int rule = -1;
  };
  struct Fragment {
    int start;
    int end;
  };
  class Parser;

  int newState();
  std::vector<int> closure(std::vector<int> states) const;

  std::vector<NfaState> mNfa;
  std::vector<int> mRuleStarts;
  std::vector<LexState> mRecords;
};

}  // namespace icegrammar

#endif
