#ifndef QV_SCREENS_LOGIN_PLAYERNAMES_H
#define QV_SCREENS_LOGIN_PLAYERNAMES_H

#include <cstddef>
#include <string>

// A name a player typed (a user's, a vehicle's), which becomes a file or
// folder name, reduced to an ICE identifier; empty when no character of it
// would be kept (where the reduction would make a name up).
std::string reducePlayerName(const std::string& name);

// The longest player name a user record keeps.
constexpr std::size_t kMaxPlayerNameLength = 32;
// Why a character is refused in a player name. A name becomes a folder
// name and an ICE identifier, which hold no accented letters (nor can the
// fonts show them).
constexpr const char* kPlayerNameCharacters = "A player name can hold only letters A to Z, digits, spaces and _.";

// Why a key is refused in a full player name field.
constexpr const char* kPlayerNameFull = "A player name can be at most 32 characters long.";

// A character a name field takes as it is typed: a letter A to Z or a to
// z, a digit, a space or _.
bool isNameCharacter(char c);

// The word a name field's refused key earns on the console line, said once
// for a stretch of typing: the same reason is not said again until the
// field's text is committed (Return, or the field let go).
class NameKeyRefusals {
public:
  // For a KeyIgnoredUI of the field (its reason and text): the line to
  // say, or empty when there is nothing to say (a key without a character,
  // or a reason said already). A refusal without a reason is a character's.
  std::string lineFor(int reason, const std::string& refused, const std::string& characters,
                      const std::string& full);
  void committed() { mSaid = 0; }

private:
  int mSaid = 0;
};

// A typed player name checked before anything is made of it: either it is
// used as typed (refusal empty), or refusal says why not in the player's
// words. A name of letters, digits, spaces and _ that the game would still
// change (spaces become _, a leading digit or a word of the game's own is
// extended) is refused too, with kept holding the name the game would
// keep, so that the screen can show it before it is used.
struct PlayerNameCheck {
  std::string kept;
  std::string refusal;
};
PlayerNameCheck checkPlayerName(const std::string& typed);

#endif
