#ifndef QV_TESTS_GUI_DISPLAY_GUIWINDOW_H
#define QV_TESTS_GUI_DISPLAY_GUIWINDOW_H

#include "FakeDisplay.h"

#include "support/TargaFiles.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Opens a real GL window of the size for the GUI's display tests, with the
// engine's entry points, its render state, the debug flags, the GUI's hooks
// and the font textures of the game folder, and a fresh Alphabet. Answers
// the reason when no X server can be reached (the test then skips), or an
// empty text.
std::string openGuiWindow(FakeDisplay& display, int width, int height);

// The window's pixels as read back after a frame, bottom-up RGBA.
struct ScreenPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // Red, green and blue of the pixel (x, y) counted from the top-left corner.
  std::array<int, 3> at(int x, int y) const;
};

// Finishes the frame, reads the whole window back and keeps it as a
// picture of that name beside the test.
ScreenPixels readScreen(int width, int height, const std::string& name);

// Clears the window to black, draws the component tree and reads the
// window back (see readScreen).
ScreenPixels drawTreeFrame(int width, int height, const std::string& name);

// Queues a mouse event of the type at the pixel and delivers it and
// everything it causes.
void deliverMouse(int32_t type, int x, int y);

#endif
