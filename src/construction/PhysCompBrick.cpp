/*
 * Reads a physical component's class into a prototype with model, footprint and weight, draws the
 * model on its tile, spinning while selected, and runs the drag to the chassis grid. startDrag
 * puts a copy of the component into a functor that the file-wide slot and the DragCursor both
 * hold. Each right-press turn changes that copy and publishes it again as the cursor's placement,
 * so the picture and the drop agree. A cancelled drag is first reported to the preview's grid and
 * then cleaned up like a completed one.
 */
#include "construction/PhysCompBrick.h"

#include "construction/VehiclePreview.h"
#include "construction/VisibleGrid.h"
#include "event/Event.h"
#include "event/EventTypes.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/LightManager.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "gui/GuiMode.h"
#include "util/ErrorLog.h"
#include "util/Point.h"
#include "util/SlowableClock.h"
#include "vm/ICEfunc.h"
#include "wiring/MatchFacts.h"
#include "world/PhysicsData.h"
#include "wiring/CSSWiringState.h"

#include <algorithm>

namespace {

// Kept under its concrete type because rotate() is not part of DrawCursorFunctor.
RCPtr<PhysBrickDrawCursorFunctor> gDragFunctor;
// Borrowed, not owned: a clock set here must outlive the bricks' use of it. Null means the shared
// SlowableClock instance.
SlowableClock* gClock = nullptr;

}  // namespace

PhysCompBrick::PhysCompBrick(const std::string& className) : ComponentBrick(className, kSystemObject) {
  setName(namePrefix() + className);
  PhysCompBrick::initialize();
}

PhysCompBrick::PhysCompBrick(const RCPtr<VMProxy>& proxy) : ComponentBrick(proxy) { PhysCompBrick::initialize(); }

PhysCompBrick::~PhysCompBrick() = default;

void PhysCompBrick::setClock(SlowableClock* clock) { gClock = clock; }

float PhysCompBrick::graphicsTime() { return (gClock ? gClock : SlowableClock::getInstance())->getGraphicsTime(); }

bool PhysCompBrick::initialize() {
  // A reloaded class may name another model.
  mModel = nullptr;
  // Both fields must be reset: with the flag still set, getModel would go on answering the null
  // pointer without asking the class.
  mModelFetched = false;
  if (!initializeClassName(&mPrototype)) return false;
  readDescription(&mPrototype);
  readTextureName(&mPrototype);
  readPropertyStrings(&mPrototype);
  readEventNames(&mPrototype);
  readPointCostAndPriority(&mPrototype);
  initializeProxy(&mPrototype);
  readWeight(&mPrototype);
  mPrototype.setName(getClassName() + "1");
  return true;
}

// Stores the model name first, then the footprint, which is the first attach point set in the
// model's physics data. If either step fails it logs and returns, leaving the remaining values as
// they were; initialize still goes on and succeeds.
void PhysCompBrick::initializeProxy(PhysicalProxy* prototype) {
  VirtualMachine* vm = getVM();
  if (vm == nullptr) {
    reportConstructionCondition("PhysCompBrick", "proxyPtr->getVM() != NULL");
    return;
  }
  ICEfunc<std::string> modelName(vm, "getModelName");
  if (!modelName.succeeded()) {
    ErrorLog::printError("PhysCompBrick::initializeProxy(): couldn't get model name from component.\n");
    return;
  }
  prototype->setModelName(modelName.getResult());
  // The cast gives null both for missing data and for data of another type, and hasGrids is asked
  // before the first set is taken, so these cases all end in the one report below.
  const PhysicsData* physics =
      dynamic_cast<const PhysicsData*>(StructureBank::getInstance()->getPhysicsData(modelName.getResult()));
  const AttachPointSet* footprint =
      physics != nullptr && physics->getAPGridList().hasGrids() ? physics->getAPGridList().getFirstAttachPointSet()
                                                                 : nullptr;
  if (footprint == nullptr) {
    ErrorLog::printError("PhysCompBrick::initializeProxy(): couldn't find physics data associated with component %s.\n",
                         modelName.getResult().c_str());
    return;
  }
  prototype->setAttachPointSet(*footprint);
}

void PhysCompBrick::readWeight(PhysicalProxy* prototype) {
  VirtualMachine* vm = getVM();
  if (vm == nullptr) return;
  ICEfunc<int> weight(vm, "getWeight");
  if (weight.succeeded()) prototype->setWeight(weight.getResult());
}

graphics::Structure* PhysCompBrick::getModel() {
  if (mModel != nullptr || mModelFetched) return mModel;
  // Asked once: a model that does not load is not looked for every frame.
  mModelFetched = true;
  VirtualMachine* vm = getVM();
  if (vm == nullptr) return nullptr;
  ICEfunc<std::string> modelName(vm, "getModelName");
  const std::string name = modelName.succeeded() ? modelName.getResult() : std::string();
  if (name.empty()) return nullptr;
  mModel = StructureBank::getInstance()->getStructure(name);
  return mModel;
}

void PhysCompBrick::select() { announceComponent(mPrototype.getPointCost(), static_cast<float>(mPrototype.getWeight())); }

void PhysCompBrick::setSelected(bool selected) {
  // Only the change from unselected to selected restarts the time mark. Without it the whole
  // unselected time would be added to the angle as one jump; resetting it on a repeated selection
  // would lose the time since the last frame.
  if (selected && !isSelected()) mSpinTime = graphicsTime();
  HoloBoxBrick::setSelected(selected);
}

// Finds the largest scale at which the box fits the tile, less a tenth as margin. Both horizontal
// extents are held against the width because the model spins about z. With half extents 1, 2 and
// 0.5, a tile of 100 by 80 and scales of 1, the candidates are 25, 50 and 80, so the result is
// 22.5.
float PhysCompBrick::modelScale(float hx, float hy, float hz, float width, float height, float widthScale,
                                float heightScale) {
  return 0.9f * std::min({width * widthScale / (2.0f * hy), width * widthScale / (2.0f * hx),
                          height * heightScale / (2.0f * hz)});
}

float PhysCompBrick::spinAngleAfter(float degrees, float seconds) {
  // Keeps the angle from growing without limit: 350 degrees plus a turn of 20 gives 370, which
  // wraps to 10. Exactly 360 stays as it is, the same rotation as 0.
  float angle = degrees + seconds * kSpinRate;
  while (angle > 360.0f) angle -= 360.0f;
  return angle;
}

// Turns by elapsed graphics time, not by frames, so the speed does not depend on the frame rate.
void PhysCompBrick::advanceSpin() {
  const float now = graphicsTime();
  mSpinAngle = spinAngleAfter(mSpinAngle, now - mSpinTime);
  mSpinTime = now;
}

void PhysCompBrick::drawSelf() {
  graphics::GLCalls& gl = graphics::glCalls();
  enableGLCap(GL_DEPTH_TEST);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthMask(GL_TRUE);
  graphics::Structure* model = getModel();
  if (model != nullptr) {
    const math::Box& box = model->getLocalBox();
    const float w = getWidth();
    const float h = getHeight();
    const float s = modelScale(box.halfExtent[0], box.halfExtent[1], box.halfExtent[2], w, h, getWidthScale(),
                               getHeightScale());
    gl.glPushMatrix();
    // GL applies these calls to the model in reverse: the spin about its own z axis, the shift by
    // the box centre, the scale, an offset of a sixth of the tile's height, 205 degrees about x in
    // two parts, and the move to the middle of the tile. Reordering them changes the picture.
    gl.glTranslatef(0.5f * w, 0.0f, 0.5f * h);
    gl.glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    gl.glRotatef(25.0f, 1.0f, 0.0f, 0.0f);
    gl.glTranslatef(0.0f, 0.0f, h / 6.0f);
    gl.glScalef(s, s, s);
    gl.glTranslatef(-box.center.x, -box.center.y, -box.center.z);
    if (isSelected()) advanceSpin();
    gl.glRotatef(mSpinAngle, 0.0f, 0.0f, 1.0f);
    model->setAlpha(getAlpha());
    // Stored after the last transform, so the matrix already holds the scale and spin; the reset
    // after drawing pairs with it.
    storeModelviewAsLitCameraMatrix();
    LightManager::enableVertexLighting();
    model->draw();
    LightManager::disableVertexLighting();
    resetCameraMatrix();
    gl.glPopMatrix();
  }
  gl.glDisable(GL_DEPTH_TEST);
  disableGLCap(GL_DEPTH_TEST);
}

bool PhysCompBrick::handleComponentEvent(const Event& event) {
  if (!namesEqual(event.target, getName())) {
    // During a drag the right press can be aimed at something other than this brick, so it is
    // handled under a foreign target. mDragging singles out the brick that began the drag;
    // otherwise each brick that hears the event would turn the component once more.
    if (event.type == EvMouseDownRightNotify && gDragFunctor && mDragging) rotateDraggedComponent();
    return false;
  }
  switch (event.type) {
    case EvMouseClickLeft:
      select();
      return true;
    case EvMouseDragLeftStart: {
      VehiclePreview* preview = ComponentTree::getInstance()->crucialComponentPtrWithName<VehiclePreview>(kPreviewName);
      // Without a preview there is no grid to drop on: the event is taken, but no drag starts and
      // mDragging stays false, so a later cancel refuses nothing.
      if (preview == nullptr) return true;
      startDrag(mPrototype, &preview->getGrid(), this);
      mDragging = true;
      return true;
    }
    case EvMouseDragLeftCancel:
      if (mDragging) refuseDrop(event);
      [[fallthrough]];
    case EvMouseDragLeftComplete:
      releaseDragFunctor();
      DragCursor::getInstance()->setFunctor(RCPtr<DrawCursorFunctor>());
      mDragging = false;
      return false;
    default:
      return false;
  }
}

// The grid gets the raw pixel position, while isOverVehicle is asked in GUI units, hence the
// converted pair. The placement comes from the DragCursor and so includes any turns made during
// the drag.
void PhysCompBrick::refuseDrop(const Event& event) {
  auto* preview = dynamic_cast<VehiclePreview*>(ComponentTree::getInstance()->findComponent(kPreviewName));
  if (preview == nullptr) return;
  float x = static_cast<float>(event.x);
  float y = static_cast<float>(event.y);
  pixelsToGuiUnits(x, y);
  preview->getGrid().refuseDrop(event.x, event.y, DragCursor::getInstance()->getPlacement(),
                                preview->isOverVehicle(x, y));
}

void PhysCompBrick::startDrag(const PhysicalProxy& component, construction::VisibleGrid* grid,
                              ConsoleComponent* initiator) {
  PhysicalProxy copy(component);
  const std::string initiatorName = initiator != nullptr ? initiator->getName() : std::string();
  // A drag that begins on the grid itself moves an existing component, which keeps its ID. One
  // from a tile makes a new component, so it needs an ID apart from the prototype's.
  if (grid == nullptr || !ConsoleComponent::namesEqual(grid->getName(), initiatorName)) copy.assignNewID();
  if (CSSWiringState* state = MatchFacts::current().getCurrentCSSWS()) {
    // Prototypes are named after their class with a 1, so two components of one class would
    // otherwise start with the same name. With no current wiring state the name stays.
    copy.setName(state->makeUniqueComponentName(copy.getClassName(), copy.getName()));
  }
  gDragFunctor = new PhysBrickDrawCursorFunctor(copy, grid);
  DragCursor::getInstance()->setFunctor(RCPtr<DrawCursorFunctor>(gDragFunctor.get()));
  Event payload(EvNop);
  // Marks the payload with the drag tag, where a logic component's drag carries its own kind
  // number and the brick's name.
  DragCursor::fillDragEvent(payload, initiator);
  DragHelper::getInstance()->startValidDrag(initiatorName, payload);
}

void PhysCompBrick::rotateDraggedComponent() {
  if (gDragFunctor) gDragFunctor->rotate();
}

void PhysCompBrick::releaseDragFunctor() { gDragFunctor = nullptr; }

bool PhysCompBrick::hasDragFunctor() { return static_cast<bool>(gDragFunctor); }

PhysBrickDrawCursorFunctor::PhysBrickDrawCursorFunctor(const PhysicalProxy& component,
                                                       construction::VisibleGrid* grid)
    : mComponent(component), mGrid(grid) {
  // Published at once, so a drop made before any turn already finds the component.
  DragCursor::getInstance()->setPlacement(mComponent);
  if (mGrid == nullptr) reportConstructionCondition("PhysCompBrick", "grid");
}

void PhysBrickDrawCursorFunctor::draw(float x, float y) {
  // The missing grid was reported in the constructor; here it is passed over quietly, as this runs
  // every frame.
  if (mGrid == nullptr) return;
  // The GUI's vertical coordinate becomes z: a pointer at 4000, 3000 gives the point (4000, 0,
  // 3000).
  mGrid->drawComponentAt(math::Point(x, 0.0f, y), mComponent);
}

// Steps through n, w, s, e and back to n, so four turns restore the facing; another value is left
// unchanged.
void PhysBrickDrawCursorFunctor::rotate() {
  switch (mComponent.getFacing()) {
    case 'n':
      mComponent.setFacing('w');
      break;
    case 'w':
      mComponent.setFacing('s');
      break;
    case 's':
      mComponent.setFacing('e');
      break;
    case 'e':
      mComponent.setFacing('n');
      break;
    default:
      break;
  }
  // The cursor holds its own copy of the component, so without this the drop would use the old
  // facing while the picture shows the new one.
  DragCursor::getInstance()->setPlacement(mComponent);
}
