#include "app/GLDisplayManager.h"

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

#include <cstdlib>
#include <string>

namespace {

const char* const kResolutionKey = "user/rodevedod/world/resolution";
const char* const kWindowedKey = "user/rodevedod/world/windowed";
const char* const kFullscreenKey = "user/rodevedod/world/fullscreen";
const char* const kStencilBitsKey = "user/rodevedod/world/stencilBits";
const DisplayMode kFallbackMode = {640, 480, 16, 0};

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
  if (!entry.exists()) {
    entry.setString(std::to_string(mWidth) + "x" + std::to_string(mHeight));
    return;
  }
  std::vector<std::string> parts;
  tokenize(entry.getString(), " x,", parts);
  if (parts.size() < 2) return;
  DisplayMode mode = {parseDimension(parts[0]), parseDimension(parts[1]), mDepth, mRefresh};
  if (mode.width <= 0 || mode.height <= 0) {
    mode.width = kFallbackMode.width;
    mode.height = kFallbackMode.height;
  }
  if (parts.size() >= 3) {
    mode.depth = parseDimension(parts[2]);
  } else {
    // The resolution the game writes back carries no depth: take the
    // desktop's, so that the stored window is the one opened next time.
    std::vector<DisplayMode> modes = listModes();
    if (!modes.empty()) mode.depth = modes.front().depth;
  }
  if (parts.size() >= 4) mode.refresh = parseDimension(parts[3]);
  if (checkMode(mode) == kModeNotListed) mode = kFallbackMode;
  mWidth = mode.width;
  mHeight = mode.height;
  mDepth = mode.depth;
  mRefresh = mode.refresh;
}

void GLDisplayManager::readSettings() {
  readResolution();
  float fullscreen = util::RegistryMap::lookup(kWindowedKey).exists() ? 0.0f : 1.0f;
  util::RegEntry& fullscreenEntry = util::RegistryMap::lookup(kFullscreenKey);
  if (fullscreenEntry.exists()) {
    fullscreen = fullscreenEntry.getFloat();
  } else {
    fullscreenEntry.setFloat(fullscreen);
  }
  setFullscreen(fullscreen != 0.0f);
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
