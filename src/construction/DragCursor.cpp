#include "construction/DragCursor.h"

#include "event/Event.h"
#include "event/SDLMouse.h"
#include "gui/ConsoleComponent.h"
#include "gui/GuiMode.h"

DragCursor* DragCursor::getInstance() {
  // Never torn down: bricks release their functors at exit after it.
  static DragCursor* const cursor = new DragCursor;
  return cursor;
}

void DragCursor::setFunctor(RCPtr<DrawCursorFunctor> functor) {
  if (functor.get() == mFunctor.get()) return;
  mFunctor = functor;
}

void DragCursor::clear() {
  mFunctor = RCPtr<DrawCursorFunctor>();
  mPlacement = PhysicalProxy();
}

void DragCursor::draw() {
  if (!mFunctor) return;
  SDLMouse* mouse = SDLMouse::getInstance();
  float x = static_cast<float>(mouse->getX());
  float y = static_cast<float>(mouse->getY());
  pixelsToGuiUnits(x, y);
  // The functor may end the drag it draws; it is held until it returns.
  RCPtr<DrawCursorFunctor> drawing = mFunctor;
  drawing->draw(x, y);
}

void DragCursor::fillDragEvent(Event& event, const ConsoleComponent* initiator) {
  event.s = kDragTag;
  if (initiator != nullptr) event.sender = initiator->getName();
}

bool DragCursor::isDragComponentTile(const Event& event) { return event.s == kDragTag; }
