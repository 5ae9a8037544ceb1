#ifndef QV_CONSTRUCTION_PHYSCOMPBRICK_H
#define QV_CONSTRUCTION_PHYSCOMPBRICK_H

#include "construction/ComponentBrick.h"
#include "construction/DragCursor.h"
#include "wiring/PhysicalProxy.h"

#include <string>

class ConsoleComponent;
class SlowableClock;

namespace graphics {
class Structure;
}

namespace construction {
class VisibleGrid;
}

// PhysCompBrick stands for physical-component brick.
// The holo-box brick of a physical component class: its model, turning
// while the brick is the box's current one, and the class's catalogue
// prototype (a PhysicalProxy with model, footprint and weight). A click
// announces it; a drag carries a new component of the class toward the
// chassis grid of the vehicle preview, drawn by the grid under the pointer.
// The grid uses the same drag when a placed component is moved.
class PhysCompBrick : public ComponentBrick {
public:
  static constexpr const char* kSystemObject = "PhysicalComponentSystemObject";
  static constexpr const char* kPreviewName = "VehiclePreview";
  static constexpr float kStartSpin = 35.0f;
  static constexpr float kSpinRate = 90.0f;  // degrees per second

  // Named namePrefix() + the class name.
  explicit PhysCompBrick(const std::string& className);
  // Unnamed: the holo box names it.
  explicit PhysCompBrick(const RCPtr<VMProxy>& proxy);
  ~PhysCompBrick() override;

  Kind getKind() const override { return Kind::Physical; }
  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;
  // The spin starts from the moment the brick becomes selected.
  void setSelected(bool selected) override;
  bool initialize() override;
  void select() override;
  ComponentProxy* getComponentProxy() override { return &mPrototype; }
  PhysicalProxy* getPhysicalProxy() { return &mPrototype; }
  // The model from the structure bank, fetched once.
  virtual graphics::Structure* getModel();

  float getSpinAngle() const { return mSpinAngle; }
  void setSpinAngle(float degrees) { mSpinAngle = degrees; }
  bool isDragging() const { return mDragging; }
  // The angle after turning for the seconds at the spin rate, kept at or
  // below 360.
  static float spinAngleAfter(float degrees, float seconds);
  // The uniform scale of a model with these half-sizes in a w by h brick
  // with the scales.
  static float modelScale(float hx, float hy, float hz, float width, float height, float widthScale,
                          float heightScale);

  // Starts the drag of a copy of the component: a fresh ID unless the grid
  // itself starts it, a name unique on the current vehicle, the cursor
  // functor, the drag event.
  static void startDrag(const PhysicalProxy& component, construction::VisibleGrid* grid,
                        ConsoleComponent* initiator);
  static void rotateDraggedComponent();
  static void releaseDragFunctor();
  static bool hasDragFunctor();

  // The clock of the spin; null is the process clock.
  static void setClock(SlowableClock* clock);

  // A physical drag was let go where no one took it: the grid says why on
  // the console line when the pointer was over the chassis.
  static void refuseDrop(const Event& event);

private:
  void initializeProxy(PhysicalProxy* prototype);
  void readWeight(PhysicalProxy* prototype);
  void advanceSpin();
  static float graphicsTime();

  graphics::Structure* mModel = nullptr;
  bool mModelFetched = false;
  PhysicalProxy mPrototype;
  float mSpinAngle = kStartSpin;
  float mSpinTime = 0.0f;
  bool mDragging = false;
};

// Draws a dragged physical component at the pointer through the grid, in
// the grid's scale and with its facing; a quarter turn at a right press.
class PhysBrickDrawCursorFunctor : public DrawCursorFunctor {
public:
  PhysBrickDrawCursorFunctor(const PhysicalProxy& component, construction::VisibleGrid* grid);
  void draw(float x, float y) override;
  // n -> w -> s -> e -> n; another letter stays. The cursor's placement
  // follows.
  void rotate();
  const PhysicalProxy& getComponent() const { return mComponent; }

private:
  PhysicalProxy mComponent;
  construction::VisibleGrid* mGrid;
};

#endif
