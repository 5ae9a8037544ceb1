/*
 * Keeps the table from spec letter to format factory that createChuff consults. Both public
 * functions enter the built-in layouts first, so a factory added later cannot take their letters.
 * The table holds plain pointers and never deletes them, so a registered factory must outlive its
 * use.
 */
#include "assets/ChuffHeaderFormatFactory.h"

#include "assets/ChuffHeaderFormatWithIDs.h"
#include "assets/ChuffHeaderFormatWithLevels.h"

#include <map>

namespace {

std::map<char, ChuffHeaderFormatFactory*>& registry() {
  static std::map<char, ChuffHeaderFormatFactory*> factories;
  return factories;
}

bool enter(const std::string& letters, ChuffHeaderFormatFactory* factory) {
  auto& factories = registry();
  for (char letter : letters) {
    // An existing entry is not replaced, and letters entered before the taken one stay registered.
    if (!factories.emplace(letter, factory).second) return false;
  }
  return true;
}

void registerBuiltInLayouts() {
  static ChuffHeaderFormatFactoryFor<ChuffHeaderFormat, true> base;
  static ChuffHeaderFormatFactoryFor<ChuffHeaderFormatWithLevels, false> levels;
  static ChuffHeaderFormatFactoryFor<ChuffHeaderFormatWithIDs, false> ids;
  // The static initializer runs the three calls once, however often this function is called.
  static bool done = (enter(ChuffHeaderFormat::formatLetters(), &base),
                      enter(ChuffHeaderFormatWithLevels::formatLetters(), &levels),
                      enter(ChuffHeaderFormatWithIDs::formatLetters(), &ids), true);
  (void)done;
}

}  // namespace

ChuffHeaderFormatFactory::~ChuffHeaderFormatFactory() = default;

bool registerFormatFactory(const std::string& letters, ChuffHeaderFormatFactory* factory) {
  registerBuiltInLayouts();
  return enter(letters, factory);
}

ChuffHeaderFormatFactory* formatFactoryFor(char letter) {
  registerBuiltInLayouts();
  auto found = registry().find(letter);
  return found == registry().end() ? nullptr : found->second;
}
