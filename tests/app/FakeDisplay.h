#ifndef QV_TESTS_APP_FAKEDISPLAY_H
#define QV_TESTS_APP_FAKEDISPLAY_H

#include "app/GLDisplayManager.h"

#include <vector>

// A display manager that opens no window: its modes are what the test
// gives, and it counts the windows it was asked to open and destroy. While
// it lives it is the program's display manager.
class FakeDisplay : public GLDisplayManager {
public:
  explicit FakeDisplay(std::vector<DisplayMode> modes = {}) : mModes(std::move(modes)) { installInstance(this); }
  ~FakeDisplay() override { installInstance(nullptr); }

  bool initWindow() override {
    ++opened;
    bool ok = initWindowCommon();
    setActivateLocked(false);
    return ok;
  }
  bool destroyWindow(bool final) override {
    ++destroyed;
    return GLDisplayManager::destroyWindow(final);
  }
  std::vector<DisplayMode> listModes() override { return mModes; }
  void swapBuffers() override { ++swaps; }
  bool activateWindow() override {
    ++activations;
    return true;
  }
  bool deactivateWindow() override {
    ++deactivations;
    return true;
  }
  void setSize(int32_t width, int32_t height, int32_t depth) {
    mWidth = width;
    mHeight = height;
    mDepth = depth;
  }

  int opened = 0;
  int destroyed = 0;
  int swaps = 0;
  int activations = 0;
  int deactivations = 0;

private:
  std::vector<DisplayMode> mModes;
};

#endif
