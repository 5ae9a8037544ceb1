#ifndef QV_APP_GLDISPLAYMANAGER_SDL_H
#define QV_APP_GLDISPLAYMANAGER_SDL_H

#include "app/GLDisplayManager.h"

#include <string>

// The display manager on SDL 1.2 and X11 ("GLD" in its log lines).
class GLDisplayManager_SDL : public GLDisplayManager {
public:
  static constexpr const char* kDefaultGLLibrary = "libGL.so.1";
  static constexpr const char* kWindowTitle = "Quintaver: The Tyvena Project";
  static constexpr const char* kIconName = "quintaver";

  bool initWindow() override;
  bool destroyWindow(bool final) override;
  std::vector<DisplayMode> listModes() override;
  void swapBuffers() override;
  float getGamma() const override { return mGamma; }
  bool setGamma(float gamma) override;
  bool setupRenderer() override;

  // The GL library name the settings choose: "gllibrary", else
  // "OpenGL_LIB", else libGL.so.1.
  static std::string chooseGLLibrary();

  // True once a renderer calling itself Glide was seen.
  static bool isGlideRenderer();

private:
  bool initOpenGL();
  void destroyOpenGL();

  float mGamma = 1.0f;
  std::string mLibrary;  // the GL library setupRenderer loaded
};

#endif
