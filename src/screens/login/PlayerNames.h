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
// Why a character is refused in a player name.
constexpr const char* kPlayerNameCharacters = "A player name can hold only letters, digits, spaces and _.";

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
