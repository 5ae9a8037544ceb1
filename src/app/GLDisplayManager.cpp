#include "app/GLDisplayManager.h"

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const char* const kResolutionKey = "user/rodevedod/world/resolution";
const char* const kWindowedKey = "user/rodevedod/world/windowed";
const char* const kFullscreenKey = "user/rodevedod/world/fullscreen";
const char* const kStencilBitsKey = "user/rodevedod/world/stencilBits";
const DisplayMode kFallbackMode = {640, 480, 16, 0};
// A mode of another depth counts as this many pixels further off.
constexpr int64_t kOtherDepthDistance = 1000000;

bool sameSize(const DisplayMode& a, const DisplayMode& b) { return a.width == b.width && a.height == b.height; }

// A base-10 number of a resolution part; 0 for anything else.
int32_t parseDimension(const std::string& text) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || value > 100000 || value < -100000) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace

void GLDisplayManager::readResolution() {
  util::RegEntry& entry = util::RegistryMap::lookup(kResolutionKey);
  DisplayMode mode = {mWidth, mHeight, mDepth, mRefresh};
  std::vector<std::string> parts;
  const bool firstStart = !entry.exists();
  if (!firstStart) {
    tokenize(entry.getString(), " x,", parts);
    if (parts.size() < 2) return;
    mode.width = parseDimension(parts[0]);
    mode.height = parseDimension(parts[1]);
    if (mode.width <= 0 || mode.height <= 0) {
      mode.width = kFallbackMode.width;
      mode.height = kFallbackMode.height;
    }
  }
  std::vector<DisplayMode> modes = listModes();
  if (parts.size() >= 3) {
    mode.depth = parseDimension(parts[2]);
  } else if (!modes.empty()) {
    // The resolution the game writes back carries no depth: take the
    // desktop's, so that the stored window is the one opened next time.
    mode.depth = modes.front().depth;
  }
  if (parts.size() >= 4) mode.refresh = parseDimension(parts[3]);
  DisplayMode used = usableMode(mode, modes);
  // A first start never opens larger than the screen: where the default
  // size does not fit, it takes the largest listed mode within it.
  const auto fitFirstStart = [&] {
    if (!firstStart || sameSize(used, mode)) return;
    const DisplayMode fitted = firstStartMode(mode, modes);
    if (sameSize(fitted, mode)) return;
    ErrorLog::printInfo("The screen has no room for %dx%d; a first start opens at %dx%d.\n", mode.width,
                        mode.height, fitted.width, fitted.height);
    mode = fitted;
    used = usableMode(mode, modes);
  };
  fitFirstStart();
  const bool toWindow = mFullscreen && !sameSize(used, mode);
  if (toWindow) {
    // Full screen has no mode of the player's size (a note, not a fault):
    // the game shows that size in a window, as when the screen refuses full screen, rather
    // than at a size the player did not choose. The settings stay as
    // they are, so every start without options opens the same way.
    setFullscreen(false);
    modes = listModes();
    used = usableMode(mode, modes);
    fitFirstStart();
  }
  if (firstStart) {
    // A first start keeps the size it opens with, and opens as every later
    // start with that setting will.
    entry.setString(std::to_string(mode.width) + "x" + std::to_string(mode.height));
  }
  if (toWindow) {
    ErrorLog::printInfo("Full screen has no %dx%d mode; showing the game in a %dx%d window.\n", mode.width,
                        mode.height, used.width, used.height);
  } else if (!sameSize(used, mode)) {
    ErrorLog::printInfo("A %dx%d window does not fit the screen; using %dx%d.\n", mode.width, mode.height,
                        used.width, used.height);
  }
  mWidth = used.width;
  mHeight = used.height;
  mDepth = used.depth;
  mRefresh = used.refresh;
}

DisplayMode GLDisplayManager::firstStartMode(const DisplayMode& wanted, const std::vector<DisplayMode>& listedModes) {
  const DisplayMode* largest = nullptr;
  for (const DisplayMode& listed : listedModes) {
    if (listed.width > wanted.width || listed.height > wanted.height) continue;
    if (listed.width < kFallbackMode.width || listed.height < kFallbackMode.height) continue;
    if (largest == nullptr || int64_t(listed.width) * listed.height > int64_t(largest->width) * largest->height) {
      largest = &listed;
    }
  }
  if (largest == nullptr) return wanted;
  DisplayMode mode = *largest;
  mode.refresh = wanted.refresh;
  return mode;
}

DisplayMode GLDisplayManager::usableMode(const DisplayMode& wanted, const std::vector<DisplayMode>& listedModes) const {
  // A mode without a size (a desktop whose size could not be read) says
  // nothing of the screen.
  std::vector<DisplayMode> modes;
  for (const DisplayMode& listed : listedModes) {
    if (listed.width > 0 && listed.height > 0) modes.push_back(listed);
  }
  // Nothing listed: nothing to judge by; the window opening will tell.
  if (modes.empty()) return wanted;
  for (const DisplayMode& listed : modes) {
    if (listed == wanted) return wanted;
  }
  bool depthListed = false;
  int32_t widest = 0;
  int32_t tallest = 0;
  for (const DisplayMode& listed : modes) {
    depthListed = depthListed || listed.depth == wanted.depth;
    widest = std::max(widest, listed.width);
    tallest = std::max(tallest, listed.height);
  }
  // A window may take any size that fits the screen, at a depth it has.
  if (!mFullscreen && wanted.width <= widest && wanted.height <= tallest) {
    DisplayMode window = wanted;
    if (!depthListed) window.depth = modes.front().depth;
    return window;
  }
  // Else the nearest listed mode: by size, a mode of the wanted depth first.
  const DisplayMode* nearest = nullptr;
  int64_t nearestDistance = 0;
  for (const DisplayMode& listed : modes) {
    const int64_t distance = std::abs(static_cast<int64_t>(listed.width) - wanted.width) +
                             std::abs(static_cast<int64_t>(listed.height) - wanted.height) +
                             (listed.depth == wanted.depth ? 0 : kOtherDepthDistance);
    if (nearest == nullptr || distance < nearestDistance) {
      nearest = &listed;
      nearestDistance = distance;
    }
  }
  return *nearest;
}

void GLDisplayManager::readSettings() {
  // Full screen or not first: it decides which modes the display lists.
  float fullscreen = util::RegistryMap::lookup(kWindowedKey).exists() ? 0.0f : 1.0f;
  util::RegEntry& fullscreenEntry = util::RegistryMap::lookup(kFullscreenKey);
  if (fullscreenEntry.exists()) {
    fullscreen = fullscreenEntry.getFloat();
  } else {
    fullscreenEntry.setFloat(fullscreen);
  }
  setFullscreen(fullscreen != 0.0f);
  readResolution();
  util::RegEntry& stencil = util::RegistryMap::lookup(kStencilBitsKey);
  if (stencil.exists()) mStencilBits = static_cast<int32_t>(stencil.getFloat());
}

bool GLDisplayManager::initWindowCommon() {
  if (mWidth != 0 && mHeight != 0 && mDepth != 0) {
    mWindowCreated = true;
    mNeedsWindowReinit = false;
    return true;
  }
  if (ErrorLog::isEnabled('V')) ErrorLog::printString("GLDisplayManager::initWindow() called before setResolution()");
  return false;
}

bool GLDisplayManager::destroyWindow(bool final) {
  if (!final) mNeedsWindowReinit = true;
  return true;
}

void GLDisplayManager::recreateWindow() {
  mNeedsWindowReinit = true;
  destroyWindow(false);
  mNeedsWindowReinit = false;
  initWindow();
}

bool GLDisplayManager::takeWindowCreated() {
  bool created = mWindowCreated;
  mWindowCreated = false;
  return created;
}

int GLDisplayManager::checkMode(int32_t width, int32_t height, int32_t depth, int32_t refresh) {
  return checkMode(DisplayMode{width, height, depth, refresh});
}

int GLDisplayManager::checkMode(const DisplayMode& mode) {
  for (const DisplayMode& listed : listModes()) {
    if (listed == mode) return kModeListed;
  }
  return kModeNotListed;
}

int GLDisplayManager::setResolution(int32_t width, int32_t height, int32_t depth, int32_t refresh) {
  if (checkMode(width, height, depth, refresh) == kModeNotListed) return kModeNotListed;
  bool changed = width != mWidth || height != mHeight || depth != mDepth || (refresh != 0 && refresh != mRefresh);
  mWidth = width;
  mHeight = height;
  mDepth = depth;
  mRefresh = refresh;
  return changed ? kResolutionChanged : kResolutionUnchanged;
}

bool GLDisplayManager::setFullscreen(bool fullscreen) {
  bool changed = fullscreen != mFullscreen;
  mFullscreen = fullscreen;
  return changed;
}
