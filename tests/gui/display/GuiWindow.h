#ifndef QV_TESTS_GUI_DISPLAY_GUIWINDOW_H
#define QV_TESTS_GUI_DISPLAY_GUIWINDOW_H

#include "FakeDisplay.h"

#include <cstdint>
#include <string>
#include <vector>

// Opens a real GL window of the size for the GUI's display tests, with the
// engine's entry points, its render state, the debug flags, the GUI's hooks
// and the font textures of the game folder, and a fresh Alphabet. Answers
// the reason when no X server can be reached (the test then skips), or an
// empty text.
std::string openGuiWindow(FakeDisplay& display, int width, int height);

// Writes bottom-up RGBA pixels read back from the window as a Targa picture
// beside the test, for a person to look at.
void keepPicture(const std::vector<uint8_t>& rgba, int width, int height, const std::string& name);

#endif
