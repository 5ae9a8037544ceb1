#include "app/InputDevices.h"

#include "app/GLDisplayManager.h"
#include "event/DragStatus.h"
#include "event/Keyboard.h"
#include "event/SDLMouse.h"

namespace InputDevices {
namespace {

// Least form of the GUI's drag helper for the mouse: nothing is ever being
// dragged until the GUI installs its own.
class NoDrag : public event::DragStatus {
public:
  bool isDragging() const override { return false; }
  bool hasDropTarget() const override { return false; }
};

const event::DragStatus* noDrag() {
  static NoDrag none;
  return &none;
}

void windowSize(int& width, int& height) {
  GLDisplayManager* display = GLDisplayManager::getInstance();
  width = display->getWidth();
  height = display->getHeight();
}

}  // namespace

void init() {
  SDLMouse::setWindowSizeSource(&windowSize);
  SDLMouse::setDragStatusSource(&noDrag);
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

void setMousePosition(int x, int y) { SDLMouse::getInstance()->setPosition(x, y); }

void setRelativeMouse() { SDLMouse::getInstance()->setRelativeMode(); }

}  // namespace InputDevices
