#include "app/FrameDrawing.h"

#include "app/GLDisplayManager.h"
#include "app/GLFunctions.h"
#include "util/SlowableClock.h"

namespace {

void clearAndPresent(float grey) {
  GLDisplayManager* display = GLDisplayManager::getInstance();
  if (qvgl::glClear != nullptr) {
    qvgl::glViewport(0, 0, display->getWidth(), display->getHeight());
    qvgl::glClearColor(grey, grey, grey, 1.0f);
    qvgl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  display->swapBuffers();
}

}  // namespace

void DrawFrame() {
  clearAndPresent(0.0f);
  SlowableClock::getInstance()->graphicsTick();
}

void showSplashScreens(const std::string&, float progress) { clearAndPresent(0.25f * progress); }
