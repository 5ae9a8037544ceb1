// The clipboard in a window of a real X server (Xvfb under ctest): a copy
// takes the X selection for the game's window and pastes back, and the
// platform layer's set-up runs on the first use only. Skips when no X
// server answers.

#include "gui/Clipboard.h"
#include "util/linux/vesk_clipboard.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Exits with the number of the first failed check, 0 when all held.
void require(bool ok, int check, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check %d failed: %s\n", check, what);
    std::exit(check);
  }
}

}  // namespace

TEST(ClipboardDisplayDeathTest, ACopyInTheGamesWindowPastesBackThroughTheSelection) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: DISPLAY is not set (run under scripts/with-xvfb)";
  Display* probe = XOpenDisplay(nullptr);
  if (probe == nullptr) GTEST_SKIP() << "no X server answers at DISPLAY=" << std::getenv("DISPLAY");
  XCloseDisplay(probe);
  // The first getInstance of the process is the one under test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        require(SDL_Init(SDL_INIT_VIDEO) == 0, 1, "SDL starts");
        require(SDL_SetVideoMode(320, 200, 0, SDL_SWSURFACE) != nullptr, 2, "the window opens");
        require(SDL_GetEventFilter() == nullptr, 3, "no filter before the first use");
        Clipboard& clipboard = Clipboard::getInstance();
        require(SDL_GetEventFilter() == &vesk_clipboardfilter, 4, "the first use installs the filter");
        // Taken away, the filter stays away: the set-up does not run again.
        SDL_SetEventFilter(nullptr);
        for (int i = 0; i < 3; ++i) require(&Clipboard::getInstance() == &clipboard, 5, "one instance");
        require(SDL_GetEventFilter() == nullptr, 6, "the set-up ran once");
        SDL_SetEventFilter(&vesk_clipboardfilter);

        clipboard.put("hello");
        require(clipboard.get() == "hello", 7, "the copy pastes back");
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        require(SDL_GetWMInfo(&info) > 0, 8, "the window's X information");
        Display* other = XOpenDisplay(nullptr);
        require(other != nullptr, 9, "a second X client");
        require(XGetSelectionOwner(other, XA_PRIMARY) == info.info.x11.window, 10, "the window owns PRIMARY");
        XCloseDisplay(other);
        std::fprintf(stderr, "all checks held\n");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "all checks held");
}
