#ifndef QV_CONSTRUCTION_LOGCOMPBRICK_H
#define QV_CONSTRUCTION_LOGCOMPBRICK_H

#include "construction/ComponentBrick.h"
#include "construction/DragCursor.h"
#include "gui/ConsoleTile.h"
#include "wiring/LogicalProxy.h"

#include <string>

// LogCompBrick stands for logic-component brick.
// The holo-box brick of a logic component class (one that lives in the
// wiring panel, not on the chassis): the class's tile texture and its
// catalogue prototype. A click announces it; a drag carries a new component
// of the class into the wiring panel, which takes the drop and draws the
// dragged component under the pointer as it will draw it.
class LogCompBrick : public ComponentBrick {
public:
  static constexpr const char* kSystemObject = "LogicalComponentSystemObject";
  static constexpr const char* kPanelName = "WiringPanel";
  // The drag event's integer: the type number of DragComponentTile.
  static constexpr int kDragKind = 123;
  static constexpr int kOutlinePixels = 4;

  // Named namePrefix() + the class name.
  explicit LogCompBrick(const std::string& className);
  // Unnamed: the holo box names it.
  explicit LogCompBrick(const RCPtr<VMProxy>& proxy);
  ~LogCompBrick() override;

  Kind getKind() const override { return Kind::Logical; }
  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;
  bool initialize() override;
  void select() override;
  ComponentProxy* getComponentProxy() override { return &mPrototype; }
  LogicalProxy* getLogicalProxy() { return &mPrototype; }
  const ConsoleTile& getTile() const { return mTile; }

  // The brick's colour: white with the component's alpha as its byte.
  Color tileColor() const;

  // What draws a dragged logic component under the pointer: the wiring
  // panel sets it when it is made; without one a drag draws nothing.
  using CursorMaker = RCPtr<DrawCursorFunctor> (*)(const LogicalProxy& component);
  static void setCursorMaker(CursorMaker maker);

  static void startDrag(const LogicalProxy& prototype, const std::string& brickName,
                        const std::string& initiatorName);
  static void endDrag();
  static bool hasDragFunctor();

private:
  ConsoleTile mTile;
  LogicalProxy mPrototype;
};

#endif
