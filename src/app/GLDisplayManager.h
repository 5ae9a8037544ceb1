#ifndef QV_APP_GLDISPLAYMANAGER_H
#define QV_APP_GLDISPLAYMANAGER_H

#include "app/DisplayMode.h"

#include <cstdint>
#include <string>
#include <vector>

// Owns the program's one window and its OpenGL context: the window settings,
// the display modes, the GL library, gamma and the buffer swap. Abstract;
// the game runs the SDL implementation, reached through getInstance. The
// instance lives until the process ends.
class GLDisplayManager {
public:
  static constexpr int32_t kDefaultWidth = 800;
  static constexpr int32_t kDefaultHeight = 600;
  static constexpr int32_t kDefaultDepth = 16;
  static constexpr int kModeListed = 0;
  static constexpr int kModeNotListed = 2;
  static constexpr int kResolutionUnchanged = 0;
  static constexpr int kResolutionChanged = 1;

  // The exit status when the X display cannot be opened.
  static constexpr int kNoDisplayStatus = 1;

  // Makes the SDL display manager and starts SDL video on the first call.
  // Unless the environment names another SDL video driver, only the X driver
  // is used: an X display that cannot be opened ends the program with one
  // line saying what to do (noDisplayMessage) and kNoDisplayStatus. SDL
  // video that will not start for any other reason is fatal.
  static GLDisplayManager* getInstance();
  // The line for a display that cannot be opened; display is the value of
  // DISPLAY, null when it is not set.
  static std::string noDisplayMessage(const char* display);
  // The display manager when one was made, else null; starts nothing.
  static GLDisplayManager* findInstance();
  // Makes the given display manager the program's, without starting SDL
  // (tests use one that opens no window); null forgets it. The caller
  // keeps ownership.
  static void installInstance(GLDisplayManager* display);

  GLDisplayManager() = default;
  GLDisplayManager(const GLDisplayManager&) = delete;
  GLDisplayManager& operator=(const GLDisplayManager&) = delete;
  virtual ~GLDisplayManager() = default;

  virtual void readSettings();
  virtual bool initWindow() = 0;
  virtual bool destroyWindow(bool final);
  virtual void recreateWindow();
  virtual bool takeWindowCreated();
  virtual bool activateWindow() { return true; }
  virtual bool deactivateWindow() { return true; }
  virtual int checkMode(int32_t width, int32_t height, int32_t depth, int32_t refresh);
  virtual int checkMode(const DisplayMode& mode);
  virtual int setResolution(int32_t width, int32_t height, int32_t depth, int32_t refresh);
  virtual bool setFullscreen(bool fullscreen);
  virtual std::vector<DisplayMode> listModes() { return {}; }
  virtual bool needsWindowReinit() const { return mNeedsWindowReinit; }
  virtual void swapBuffers() = 0;
  virtual bool isActivateLocked() const { return mActivateLocked; }
  virtual bool isDeactivateLocked() const { return mDeactivateLocked; }
  virtual void setActivateLocked(bool locked) { mActivateLocked = locked; }
  virtual void setDeactivateLocked(bool locked) { mDeactivateLocked = locked; }
  virtual float getGamma() const { return 1.0f; }
  virtual bool setGamma(float) { return true; }
  virtual bool setupRenderer() { return true; }
  virtual int getStencilBits() const { return mStencilBits; }
  virtual int getDepth() const { return mDepth; }
  virtual int getWidth() const { return mWidth; }
  virtual int getHeight() const { return mHeight; }

  bool isFullscreen() const { return mFullscreen; }

protected:
  // What every initWindow does first: true, with the window marked created,
  // when a resolution is set.
  bool initWindowCommon();

  int32_t mWidth = kDefaultWidth;
  int32_t mHeight = kDefaultHeight;
  int32_t mDepth = kDefaultDepth;
  int32_t mRefresh = 0;
  int32_t mStencilBits = 0;
  bool mFullscreen = true;
  bool mWindowCreated = false;
  bool mNeedsWindowReinit = false;
  bool mActivateLocked = false;
  bool mDeactivateLocked = false;

private:
  void readResolution();
  // The mode to open for the one the settings ask: the same when the
  // display lists it (or lists nothing), in a window any size within the
  // screen, else the nearest listed mode. Listed modes without a size are
  // passed over.
  DisplayMode usableMode(const DisplayMode& wanted, const std::vector<DisplayMode>& listedModes) const;
  // A first start's mode where the default size does not fit the screen:
  // the largest listed mode within the default, 640 by 480 at the least.
  static DisplayMode firstStartMode(const DisplayMode& wanted, const std::vector<DisplayMode>& listedModes);
};

#endif
