/*
 * Decides which typed player names can be used: characters are tested one by one, and a whole name
 * passes only when ICECompiler's reduction to an identifier leaves it unchanged.
 */
#include "screens/login/PlayerNames.h"

#include "gui/EditComponent.h"
#include "language/ICECompiler.h"

#include <algorithm>

// ASCII alone, whatever the locale says a letter is.
bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ' ';
}

std::string NameKeyRefusals::lineFor(int reason, const std::string& refused, const std::string& characters,
                                     const std::string& full) {
  if (refused.empty()) return std::string();
  const int kind = reason == EditComponent::kTextFull ? EditComponent::kTextFull : EditComponent::kRefusedCharacter;
  // Only the last reason is remembered. Refusals for character, character, full, character give a
  // line, nothing, a line and a line again.
  if (kind == mSaid) return std::string();
  mSaid = kind;
  return kind == EditComponent::kTextFull ? full : characters;
}

std::string reducePlayerName(const std::string& name) {
  if (std::none_of(name.begin(), name.end(), isNameCharacter)) return std::string();
  std::string reduced = name;
  ICECompiler::makeIdentifier(reduced);
  return reduced;
}

PlayerNameCheck checkPlayerName(const std::string& typed) {
  PlayerNameCheck check;
  // The first failing test gives the reason, so 33 spaces ask for a name and are not called too
  // long.
  if (typed.find_first_not_of(' ') == std::string::npos) {
    check.refusal = "Type a name for the new player first.";
    return check;
  }
  if (typed.size() > kMaxPlayerNameLength) {
    check.refusal = kPlayerNameFull;
    return check;
  }
  if (!std::all_of(typed.begin(), typed.end(), isNameCharacter)) {
    check.refusal = kPlayerNameCharacters;
    return check;
  }
  std::string kept = typed;
  ICECompiler::makeIdentifier(kept);
  // "Red Fox" would become "Red_Fox", so both fields are filled in; "Red_Fox" itself comes back
  // with both empty.
  if (kept == typed) return check;
  check.kept = kept;
  check.refusal = "That name would be kept as \"" + kept + "\".";
  return check;
}
