#include "app/InputDevices.h"

#include "app/GLDisplayManager.h"
#include "event/Keyboard.h"
#include "event/SDLMouse.h"
#include "event/WindowSizeHost.h"
#include "gui/DragHelper.h"

namespace InputDevices {
namespace {

// The mouse keeps the pointer inside the display manager's window.
class DisplayWindowSize : public event::WindowSizeHost {
public:
  void getWindowSize(int& width, int& height) const override {
    GLDisplayManager* display = GLDisplayManager::getInstance();
    width = display->getWidth();
    height = display->getHeight();
  }
};

}  // namespace

void init() {
  static DisplayWindowSize windowSize;
  event::WindowSizeHost::install(&windowSize);
  // The drag helper sees the mouse's events before the GUI does.
  event::DragStatus::install(DragHelper::getInstance());
  SDLMouse::getInstance()->init();
  Keyboard::getInstance()->init();
}

void close() {
  Keyboard::getInstance()->close();
  SDLMouse::getInstance()->close();
}

void updateMouse() { SDLMouse::getInstance()->update(); }

void updateKeyboard() { Keyboard::getInstance()->update(); }

void setMousePosition(int x, int y) { SDLMouse::getInstance()->takeSystemPosition(x, y); }

void setRelativeMouse() { SDLMouse::getInstance()->setRelativeMode(); }

}  // namespace InputDevices
