#include "screens/login/PlayerNames.h"

#include "language/ICECompiler.h"

#include <algorithm>
#include <cctype>

namespace {

bool keptCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' '; }

}  // namespace

std::string reducePlayerName(const std::string& name) {
  if (std::none_of(name.begin(), name.end(), keptCharacter)) return std::string();
  std::string reduced = name;
  ICECompiler::makeIdentifier(reduced);
  return reduced;
}

PlayerNameCheck checkPlayerName(const std::string& typed) {
  PlayerNameCheck check;
  if (typed.find_first_not_of(' ') == std::string::npos) {
    check.refusal = "Type a name for the new player first.";
    return check;
  }
  if (typed.size() > kMaxPlayerNameLength) {
    check.refusal = "A player name can be at most " + std::to_string(kMaxPlayerNameLength) + " characters long.";
    return check;
  }
  if (!std::all_of(typed.begin(), typed.end(), keptCharacter)) {
    check.refusal = kPlayerNameCharacters;
    return check;
  }
  std::string kept = typed;
  ICECompiler::makeIdentifier(kept);
  if (kept == typed) return check;
  check.kept = kept;
  check.refusal = "That name would be kept as \"" + kept + "\".";
  return check;
}
