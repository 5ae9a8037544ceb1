#ifndef QV_APP_LOADINGSCREEN_H
#define QV_APP_LOADINGSCREEN_H

#include <SDL/SDL.h>

#include <cstdint>
#include <string>

// The loading screen start-up shows while it builds the program: the title,
// the maker's logo, two pictures, a progress bar filled to the fraction and
// the version text in digit cells. The first call first shows the opening
// logo full screen until a key or mouse button is pressed, a quit is asked
// for (which also sets the quitting flag), or five seconds pass. Every picture is loaded for its quad and
// released again, so nothing stays in GL memory.
void showSplashScreens(const std::string& version, float progress);

// Where the opening logo's wait takes its time and events; SDL's unless a
// test gives its own. Null puts SDL's back.
struct SplashWaitOps {
  uint32_t (*ticks)();
  void (*delay)(uint32_t milliseconds);
  int (*pollEvent)(SDL_Event* event);
};
void setSplashWaitOps(const SplashWaitOps* ops);
// The opening logo shows again on the next call (for tests).
void resetSplashScreens();

// The cell of a version character in the digit picture's 4 by 4 grid;
// false for a character the grid lacks.
bool findDigitCell(char character, int& column, int& row);

#endif
