#ifndef QV_GRAPHICS_SCREENSHOT_H
#define QV_GRAPHICS_SCREENSHOT_H

// Screenshots: the frame the player sees, read from GL's front buffer and
// written as an uncompressed Targa file in the preferences directory under
// the first free numbered name, base + "00.tga", "01.tga", ... "100.tga".
// The console commands "screenshot", "setupscreenshots" and
// "togglescreenshots" take one or a series every N frames.
#include <string>

// Answers the empty text when the picture was written, else what the
// player is told: which picture could not be saved, and the system's reason.
std::string takeScreenshot(const std::string& baseName);
// The base name "screenshot".
std::string takeScreenshot();
// The name the next screenshot of the base gets.
std::string nextScreenshotName(const std::string& baseName);

// Keeps the screenshot commands in every program that links the engine
// (start-up calls it).
void anchorScreenshotCommands();

#endif
