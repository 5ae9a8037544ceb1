/*
 * Saves the rendered frame as a numbered Targa file. takeScreenshot() picks a free name, reads the
 * window's pixels from GL into an ImageData, reorders the colours and writes the file. Failures go
 * through failed(), which logs them and returns the text for the caller, so an empty result means
 * success.
 */
#include "graphics/Screenshot.h"

#include "assets/ImageData.h"
#include "assets/PackedFile.h"
#include "assets/Targa.h"
#include "graphics/EngineHost.h"
#include "graphics/GLCalls.h"
#include "util/ErrorLog.h"
#include "util/XMsg.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {
const char kDefaultBase[] = "screenshot";
const char kIdentification[] = "Quintaver Screen Shot";
constexpr int kRGB = 3;
}  // namespace

std::string nextScreenshotName(const std::string& baseName) {
  // The format pads to two digits but never cuts: 7 gives "07" and 100 gives "100". Counting
  // restarts at 0 on each call, so a gap in the numbers is filled first.
  for (int number = 0;; ++number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    const std::string name = baseName + digits + ".tga";
    if (!PackedFile::exists(name)) return name;
  }
}

namespace {

std::string failed(const std::string& name, const char* reason) {
  ErrorLog::printError("Error writing screen shot '%s': %s\n", name.c_str(), reason);
  return XMsg("CANTSAVESCREENSHOT", xarg("name", name), xarg("reason", std::string(reason))).str();
}

}  // namespace

std::string takeScreenshot(const std::string& baseName) {
  const std::string name = nextScreenshotName(baseName);
  graphics::EngineHost& host = graphics::EngineHost::current();
  const int width = host.getWindowWidth();
  const int height = host.getWindowHeight();
  if (width <= 0 || height <= 0) return failed(name, "there is no window to take it from");
  ImageData image;
  image.colorDepth = kRGB;
  image.width = width;
  image.height = height;
  // The cast comes first so that the product is not computed in int; 640 by 480 needs 921600
  // bytes.
  image.data = new uint8_t[static_cast<size_t>(width) * height * kRGB];
  image.initialized = true;
  image.name = kIdentification;
  // The current read buffer: the back buffer of the last frame drawn. (The
  // front buffer of a double-buffered window reads black on Mesa's
  // software renderer, although the window shows the frame.)
  graphics::glCalls().glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image.data);
  const size_t pixels = static_cast<size_t>(width) * height;
  // GL delivers red first while Targa stores blue first, so bytes 0 and 2 of each pixel change
  // places.
  for (size_t i = 0; i < pixels; ++i) std::swap(image.data[i * kRGB], image.data[i * kRGB + 2]);
  int error = 0;
  if (!Targa::writeTarga(name.c_str(), image, error)) {
    return failed(name, error != 0 ? std::strerror(error) : "the picture could not be made");
  }
  host.logMessage("screenshot: " + name);
  return std::string();
}

std::string takeScreenshot() { return takeScreenshot(kDefaultBase); }
