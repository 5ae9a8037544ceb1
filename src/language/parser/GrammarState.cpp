/*
 * Holds the one shared parse state, created on first use, and looks up production names for the
 * trace.
 */
#include "language/parser/GrammarState.h"

#include <fstream>

namespace {
const char kProductionNamesFile[] = "icered.txt";
}

GrammarState& GrammarState::get() {
  static GrammarState state;
  return state;
}

const std::string& GrammarState::productionName(int64_t production) {
  static const std::string kUnknown = "<<Unknown production>>";
  if (!mNamesRead) {
    // Set before the file is opened, so a missing file is tried only once; production 0 is then
    // named "?" and others are unknown.
    mNamesRead = true;
    std::ifstream file(kProductionNamesFile);
    if (file) {
      for (std::string line; std::getline(file, line);) mProductionNames.push_back(line);
    } else {
      mProductionNames.push_back("?");
    }
  }
  if (production < 0 || production >= int64_t(mProductionNames.size())) return kUnknown;
  return mProductionNames[size_t(production)];
}

// The production names and the trace stream survive a reset.
void GrammarState::reset() {
  mScopes.clear();
  mControls.clear();
  mConstants.clear();
}
