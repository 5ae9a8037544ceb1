#ifndef QV_TESTS_SUPPORT_DUMMYVIDEO_H
#define QV_TESTS_SUPPORT_DUMMYVIDEO_H

#include <SDL.h>

#include <cstdlib>
#include <utility>

namespace qvtest {

// SDL's video on its dummy driver for as long as the object lives, with a
// window of the size given, so that SDL keeps a system pointer: a warp
// moves it and SDL_GetMouseState reads it, as the X server's pointer does
// in the game.
class DummyVideo {
public:
  explicit DummyVideo(int width = 800, int height = 600) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    mUp = SDL_Init(SDL_INIT_VIDEO) == 0 && SDL_SetVideoMode(width, height, 0, SDL_SWSURFACE) != nullptr;
  }
  ~DummyVideo() { SDL_Quit(); }
  DummyVideo(const DummyVideo&) = delete;
  DummyVideo& operator=(const DummyVideo&) = delete;

  bool up() const { return mUp; }
  // Where SDL's pointer is, in window pixels.
  static std::pair<int, int> pointer() {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return {x, y};
  }

private:
  bool mUp = false;
};

}  // namespace qvtest

#endif
