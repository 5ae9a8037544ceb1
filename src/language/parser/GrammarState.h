#ifndef QV_LANGUAGE_PARSER_GRAMMARSTATE_H
#define QV_LANGUAGE_PARSER_GRAMMARSTATE_H

#include "language/GeneralSymbolTable.h"
#include "language/parser/ControlStack.h"
#include "language/parser/ScopeStack.h"
#include "util/debugstream.h"

#include <cstdint>
#include <string>
#include <vector>

// What the grammar actions share while one file is parsed: the file's
// named constants, the open statements, the open scopes, and the trace of
// reductions and lexemes (on the null stream unless it is set).
class GrammarState {
public:
  static GrammarState& get();

  GeneralSymbolTable& constants() { return mConstants; }
  ControlStack& controls() { return mControls; }
  ScopeStack& scopes() { return mScopes; }
  std::ostream& trace() const { return mTrace.getStream(); }
  void setTraceStream(std::ostream* stream) { mTrace.setStream(stream); }

  // The name of a production for the trace: the line of that number of
  // "icered.txt" (read from the working directory on first use), else
  // "<<Unknown production>>".
  const std::string& productionName(int64_t production);

  // Empties the stacks and forgets the constants; nothing is deleted.
  void reset();

  GrammarState(const GrammarState&) = delete;
  GrammarState& operator=(const GrammarState&) = delete;

private:
  GrammarState() = default;

  GeneralSymbolTable mConstants;
  ControlStack mControls;
  ScopeStack mScopes;
  std::vector<std::string> mProductionNames;
  bool mNamesRead = false;
  debugstream mTrace;
};

#endif
