#ifndef QV_TOOLS_ICEGRAMMAR_LALRBUILDER_H
#define QV_TOOLS_ICEGRAMMAR_LALRBUILDER_H

#include "Grammar.h"
#include "TableImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace icegrammar {

struct LalrConflict {
  uint32_t state = 0;
  std::string text;
};

struct LalrResult {
  ParseTableImage table;
  std::vector<std::string> errors;        // the grammar cannot be built
  std::vector<LalrConflict> conflicts;     // left unresolved by precedence
  std::vector<uint32_t> unusedProductions; // reduced in no state
  std::string listing;                     // the automaton, for people
  bool ok() const { return errors.empty() && conflicts.empty(); }
};

// The LALR(1) construction: the LR(0) item sets, then the lookaheads by
// spontaneous generation and propagation (each kernel item closed with a
// marker lookahead), then the actions. Shift/reduce conflicts are settled
// by precedence and associativity where both sides have one; every other
// conflict is reported. A shift on the error token becomes the row's error
// entry; the accepting item gives the accept action on the end of input.
//
// A state that shifts nothing and reduces by one production reduces by it
// whatever the lookahead (a default reduction), unless the production is
// marked exact. An error is then found in a state that shifts, after the
// finished phrases are reduced, so recovery keeps the lines before it.
class LalrBuilder {
public:
  explicit LalrBuilder(const Grammar& grammar) : mGrammar(grammar) {}
  LalrResult build() const;

private:
  const Grammar& mGrammar;
};

}  // namespace icegrammar

#endif
