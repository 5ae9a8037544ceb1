#ifndef QV_CONSTRUCTION_DRAGCURSOR_H
#define QV_CONSTRUCTION_DRAGCURSOR_H

#include "util/RCObject.h"
#include "util/RCPtr.h"
#include "wiring/PhysicalProxy.h"

#include <string>

struct Event;
class ConsoleComponent;

// Draws the item being dragged with its reference point at a GUI point
// (8000 by 6000 units).
class DrawCursorFunctor : public RCObject {
public:
  ~DrawCursorFunctor() override = default;
  virtual void draw(float x, float y) = 0;
};

// The one object that draws a dragged item under the mouse pointer, on top
// of the whole GUI: the part that starts a drag hands it a functor, and the
// console draws it every frame while a drag is in progress. For a physical
// component it also carries the component being placed (its placement),
// which the chassis grid reads at the drop. The drag tag marks the events
// of a physical component drag.
class DragCursor {
public:
  static constexpr const char* kDragTag = "Event::DragComponentTile";

  // Made on first use; lives until the program ends.
  static DragCursor* getInstance();

  // The same pointer again changes no count; null stops the drawing.
  void setFunctor(RCPtr<DrawCursorFunctor> functor);
  RCPtr<DrawCursorFunctor> getFunctor() const { return mFunctor; }
  void setPlacement(const PhysicalProxy& placement) { mPlacement = placement; }
  PhysicalProxy getPlacement() const { return mPlacement; }
  // No functor, a default placement.
  void clear();
  // With a functor: the mouse position in GUI units to the functor. Without
  // one nothing, not even the mouse is read.
  void draw();
  // The event's text becomes the drag tag, its sender the initiator's name.
  static void fillDragEvent(Event& event, const ConsoleComponent* initiator);
  // The text is the drag tag exactly.
  static bool isDragComponentTile(const Event& event);

private:
  DragCursor() = default;

  RCPtr<DrawCursorFunctor> mFunctor;
  PhysicalProxy mPlacement;
};

#endif
