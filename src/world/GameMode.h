#ifndef QV_WORLD_GAMEMODE_H
#define QV_WORLD_GAMEMODE_H

// The game's mode: a match is being played, or the console is up. The
// shell keeps the mode; the world sets it as a match starts and ends, and
// the console's screens ask for it.
namespace GameMode {

constexpr int kInGame = 0;
constexpr int kInConsole = 1;

}  // namespace GameMode

#endif
