#ifndef QV_EVENT_DRAGSTATUS_H
#define QV_EVENT_DRAGSTATUS_H

#include "util/HostSlot.h"

namespace event {

// What the mouse asks of the GUI's drag helper after each update, for the
// cursor drawing: whether a drag is in progress and whether it is over a
// drop target. The GUI's drag helper implements it and is installed when
// the input devices start, since the GUI sits above this folder; without
// one the mouse reports each update and sees no drag.
class DragStatus : public util::HostSlot<DragStatus> {
public:
  virtual ~DragStatus();
  virtual bool isDragging() const = 0;
  virtual bool hasDropTarget() const = 0;
};

}  // namespace event

#endif
