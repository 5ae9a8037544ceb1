#ifndef QV_GUI_DRAGHELPER_H
#define QV_GUI_DRAGHELPER_H

// Turns the mouse's raw button and motion events into clicks and drag and
// drop. It sees every event before the component tree and takes none.
//
// A left (or right) press followed by a move of at least `sensitivity`
// pixels starts a drag (MouseDrag...Start at the press point). The
// component under the press makes it valid by calling startValidDrag with
// its name and a payload event; from then on every move asks the
// component under the pointer with a query-drop carrying the payload, and
// a component that accepts calls setCurrentDropTarget. On release the
// initiator and then the drop target hear MouseDrag...Complete, or the
// initiator MouseDrag...Cancel. A release that ends no drag is a click.
// Only one button's press is followed at a time.
#include "event/DragStatus.h"
#include "event/Event.h"
#include "event/EventHandler.h"

#include <string>

class DragHelper : public event::EventHandler, public event::DragStatus {
public:
  static constexpr int kDefaultSensitivity = 6;
  static constexpr const char* kSenderName = "DragHelper";

  // Made and registered with the dispatcher on first use; never destroyed.
  static DragHelper* getInstance();

  DragHelper(const DragHelper&) = delete;
  DragHelper& operator=(const DragHelper&) = delete;

  // Never takes the event.
  bool handleEvent(Event& event) override;

  void startValidDrag(const std::string& initiator, const Event& payload);
  void setCurrentDropTarget(const std::string& name) { mCurrentDropTarget = name; }

  bool isDraggingLB() const { return mDraggingLB; }
  bool isDraggingRB() const { return mDraggingRB; }
  bool hasValidDropTarget() const { return isDragging() && !mCurrentDropTarget.empty(); }
  Event getDragStartEvent() const { return mDragStartEvent; }
  const std::string& getDragInitiator() const { return mDragInitiator; }
  const std::string& getCurrentDropTarget() const { return mCurrentDropTarget; }
  // Pixels; a value below 1 is reported and stored.
  void setSensitivity(int newSensitivity);

  // event::DragStatus, installed for the mouse when the input devices
  // start: a drag is valid while it has an initiator.
  bool isDragging() const override { return !mDragInitiator.empty(); }
  bool hasDropTarget() const override { return hasValidDropTarget(); }

  // Back to no press and no drag (a test's clean start).
  void reset();

private:
  struct PixelPoint {
    int x = -1;
    int y = -1;
  };

  DragHelper();
  void move(const Event& event);
  void releaseLeft(const Event& event);
  void releaseRight(const Event& event);
  void endDrag();
  Event queryDrop(int32_t type, int32_t x, int32_t y) const;

  bool mDraggingLB = false;
  bool mDraggingRB = false;
  bool mPressedLB = false;
  bool mPressedRB = false;
  int mSensitivity = kDefaultSensitivity;
  PixelPoint mPressPointLB;
  PixelPoint mPressPointRB;
  std::string mCurrentDropTarget;
  std::string mDragInitiator;
  Event mDragStartEvent;
};

#endif
