#ifndef QV_EVENT_DRAGSTATUS_H
#define QV_EVENT_DRAGSTATUS_H

namespace event {

// What the mouse asks of the GUI's drag helper after each update, for the
// cursor drawing: whether a drag is in progress and whether it is over a
// drop target. The GUI implements it and tells the mouse how to reach it
// (SDLMouse::setDragStatusSource), since the GUI sits above this folder.
class DragStatus {
public:
  virtual ~DragStatus();
  virtual bool isDragging() const = 0;
  virtual bool hasDropTarget() const = 0;
};

}  // namespace event

#endif
