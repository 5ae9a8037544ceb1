#include "app/InputDevices.h"

#include "app/GLDisplayManager.h"
#include "event/Keyboard.h"
#include "event/SDLMouse.h"
#include "gui/DragHelper.h"

namespace InputDevices {
namespace {

void windowSize(int& width, int& height) {
  GLDisplayManager* display = GLDisplayManager::getInstance();
  width = display->getWidth();
  height = display->getHeight();
}

}  // namespace

void init() {
  SDLMouse::setWindowSizeSource(&windowSize);
  // The drag helper sees the mouse's events before the GUI does.
  DragHelper::getInstance();
  SDLMouse::setDragStatusSource(&DragHelper::dragStatus);
  SDLMouse::getInstance()->init();
  Keyboard::getInstance()->init();
}

void close() {
  Keyboard::getInstance()->close();
  SDLMouse::getInstance()->close();
}

void update() {
  SDLMouse::getInstance()->update();
  Keyboard::getInstance()->update();
}

void setMousePosition(int x, int y) { SDLMouse::getInstance()->takeSystemPosition(x, y); }

void setRelativeMouse() { SDLMouse::getInstance()->setRelativeMode(); }

}  // namespace InputDevices
