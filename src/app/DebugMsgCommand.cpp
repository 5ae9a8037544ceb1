// Compiled alone: its kWhite has the name of another file's constant here.
#include "app/DebugMsgCommand.h"

#include "app/DebugHud.h"
#include "util/Color.h"

#include <cstdlib>
#include <map>

namespace {

constexpr int kWhite = 8;

// Message names to the IDs of their HUD lines; a null ID for a message
// that found no free slot.
std::map<std::string, DebugHud::ItemID>& messages() {
  static std::map<std::string, DebugHud::ItemID> table;
  return table;
}

// The whole word as a decimal number, as strtoul reads it (a number too
// large for it reads as the largest, which names no palette entry).
bool readColorIndex(const std::string& word, unsigned long& index) {
  if (word.empty()) return false;
  char* end = nullptr;
  index = std::strtoul(word.c_str(), &end, 10);
  return *end == '\0';
}

}  // namespace

std::string DebugMsg::executeArgs(const Words& words) {
  Color color(kWhite);
  size_t nameIndex = 1;
  unsigned long index = 0;
  if (words.size() > 1 && readColorIndex(words[1], index)) {
    color = Color(index < static_cast<unsigned long>(Color::kPaletteSize) ? static_cast<int>(index) : 0);
    nameIndex = 2;
  }
  if (words.size() <= nameIndex) return getUsage();
  const std::string& name = words[nameIndex];
  std::string text;
  for (size_t i = nameIndex + 1; i < words.size(); ++i) {
    if (i > nameIndex + 1) text += ' ';
    text += words[i];
  }
  const bool hasText = words.size() > nameIndex + 1;
  DebugHud* hud = DebugHud::getInstance();
  auto entry = messages().find(name);
  if (!hasText) {
    if (entry == messages().end()) return "\n";
    hud->removeItem(entry->second);
    messages().erase(entry);
    return "\nMessage " + name + " deleted.\n";
  }
  if (entry == messages().end()) {
    messages()[name] = hud->addAutoItem(HudStringFunctor(text, color), color);
    return "\nMessage " + name + " created.\n";
  }
  // A message that found no slot, or whose line the HUD no longer shows,
  // has nothing to change.
  DebugHud::Item* item = hud->findItem(entry->second);
  auto* line = item != nullptr ? dynamic_cast<HudStringFunctor*>(item->id()) : nullptr;
  if (line != nullptr) {
    line->setText(text);
    line->setColor(color);
  }
  return "\nMessage " + name + " updated.\n";
}

std::string DebugMsg::getUsage() {
  return "\nUsage: debugmsg msgname Arbitrary text\n       will display 'Arbitrary text' onscreen\n"
         "       debugmsg msgname Some other text\n       will change that message to 'Some other text'\n"
         "       debugmsg msgname\n       will delete the message identified by msgname\n"
         "Inserting a decimal integer before the 'msgname' will\n"
         "direct debugmsg to attempt to use the specified color.\n";
}
