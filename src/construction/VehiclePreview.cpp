/*
 * Draws the current vehicle from above with the chassis grid over it, and turns mouse events into
 * grid work or a rotation. The chassis model is looked up from the current wiring state on each
 * use, so without one no model is drawn or hit. A right drag start sets mRotating and the anchor,
 * mouse movement adds to the yaw and pitch sums, and endRotation clears the flag; drawVehicle
 * applies the sums only while it is set.
 */
#include "construction/VehiclePreview.h"

#include "construction/HoloBoxBrick.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "event/SDLMouse.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "gui/DragHelper.h"
#include "gui/GuiMode.h"
#include "util/Box.h"
#include "util/Matrix4.h"
#include "util/Position.h"
#include "wiring/CSSWiringState.h"
#include "wiring/MatchFacts.h"
#include "wiring/PhysicalProxy.h"

#include <algorithm>

namespace {

// Places the structure at the identity, in the current GL frame.
void drawStructure(graphics::Structure& structure, float alpha) {
  // The GL matrix alone says where the model goes, so the structure's own placement is put back to
  // the identity.
  structure.placeAt(math::Position());
  structure.setAlpha(alpha);
  // Has to follow the caller's transforms and precede the draw, because it captures the matrix
  // they built.
  storeModelviewAsCameraMatrix();
  structure.draw();
  resetCameraMatrix();
}

}  // namespace

VehiclePreview::VehiclePreview(float scaling) : mGrid(scaling) {}

VehiclePreview::~VehiclePreview() = default;

void VehiclePreview::setPosition(const math::Position& position) {
  ConsoleComponent::setPosition(position);
  mGrid.setPosition(position);
}

void VehiclePreview::setSize(float width, float height) {
  ConsoleComponent::setSize(width, height);
  mGrid.setSize(width, height);
}

void VehiclePreview::setAlpha(float alpha) {
  ConsoleComponent::setAlpha(alpha);
  mGrid.setAlpha(alpha);
}

ConsoleComponent* VehiclePreview::componentWithName(const std::string& name) {
  if (ConsoleComponent::componentWithName(name) != nullptr || mGrid.componentWithName(name) != nullptr) return this;
  return nullptr;
}

std::string VehiclePreview::componentAt(float x, float y) {
  // The chassis comes before the grid, which is asked only when the pointer is off the model.
  if (isOverVehicle(x, y)) return getName();
  return mGrid.componentNameAt(x, y);
}

graphics::Structure* VehiclePreview::currentChassisStructure() {
  CSSWiringState* state = MatchFacts::current().getCurrentCSSWS();
  if (state == nullptr) return nullptr;
  const std::string& name = state->getChassisModel();
  if (name.empty()) return nullptr;
  return StructureBank::getInstance()->getStructure(name);
}

VehiclePreview::Area VehiclePreview::areaOf(const graphics::Structure& chassis) const {
  // Model point (mx, my) lies at GUI (x - my s, z - mx s): forward up the
  // screen, left to the left.
  const float s = mGrid.getScale();
  const math::Point& at = getPosition().point();
  const math::Box& box = chassis.getLocalBox();
  Area area;
  for (int corner = 0; corner < math::Box::kCornerCount; ++corner) {
    math::Point model;
    box.getCorner(corner, model);
    const float x = at.x - model.y * s;
    const float z = at.z - model.x * s;
    // The first corner seeds all four sides; starting from the zero Area would stretch the result
    // to the GUI origin.
    if (corner == 0) area = Area{x, z, x, z};
    area = Area{std::min(area.x0, x), std::min(area.z0, z), std::max(area.x1, x), std::max(area.z1, z)};
  }
  return area;
}

bool VehiclePreview::drawnArea(Area& area) const {
  const graphics::Structure* structure = currentChassisStructure();
  if (structure == nullptr) return false;
  area = areaOf(*structure);
  return true;
}

bool VehiclePreview::isOverVehicle(float x, float y) {
  graphics::Structure* structure = currentChassisStructure();
  if (structure == nullptr) return false;
  const float s = mGrid.getScale();
  const math::Point& at = getPosition().point();
  // The inverse of the mapping in areaOf: with scale 2 and the preview at (100, 200), pointer (90,
  // 180) is model point (10, 5).
  return structure->containsPoint2D(-(y - at.z) / s, -(x - at.x) / s);
}

void VehiclePreview::drawSelf() {
  drawVehicle();
  if (!mRotating && mShowGrid) mGrid.drawSelf();
}

void VehiclePreview::drawVehicle() {
  graphics::Structure* structure = currentChassisStructure();
  if (structure == nullptr) return;
  graphics::GLCalls& gl = graphics::glCalls();
  const math::Box& box = structure->getLocalBox();
  // A flat or empty model has no depth to fit into the GUI's depth range.
  const float hx = box.halfExtent[0];
  // GUI y is depth. A half length of 100 gives 1200 / 400 = 3, so the full length of 200 takes
  // 600, half the range, even when the model is turned on end. Issued before the push, the scale
  // is still in force when drawSelf goes on to the grid.
  if (hx > 0.0f) gl.glScalef(1.0f, kDepthRange / (4.0f * hx), 1.0f);
  const float s = mGrid.getScale() * mZoom;
  enableGLCap(GL_DEPTH_TEST);
  gl.glPushMatrix();
  gl.glScalef(s, 1.0f, s);
  // The two turns take model (x, y, z) to GUI (-y, z, -x): forward points up the screen and height
  // becomes depth.
  gl.glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
  gl.glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
  gl.glTranslatef(-mViewCenterX, -mViewCenterY, 0.0f);
  if (mRotating) {
    math::Position turn(math::Point(0.0f, 0.0f, 0.0f), math::Vector::FORWARD, math::Vector::UP);
    turn.roll(mYawDrag * kYawPerUnit);
    turn.pitch(mPitchDrag * kPitchPerUnit);
    const math::Matrix4 matrix(turn);
    const float hz = box.halfExtent[2];
    // GL applies the last call first: the model is lowered by its half height, turned and raised
    // again, so it turns about the point at half height instead of its origin.
    gl.glTranslatef(0.0f, 0.0f, hz);
    gl.glMultMatrixf(matrix.getData());
    gl.glTranslatef(0.0f, 0.0f, -hz);
  }
  drawStructure(*structure, getAlpha());
  drawPhysicalComponents(getAlpha());
  gl.glPopMatrix();
  disableGLCap(GL_DEPTH_TEST);
}

void VehiclePreview::drawPhysicalComponents(float alpha) {
  CSSWiringState* state = MatchFacts::current().getCurrentCSSWS();
  if (state == nullptr) return;
  graphics::GLCalls& gl = graphics::glCalls();
  const int count = state->getPlacedComponentCount();
  for (int index = 0; index < count; ++index) {
    const PhysicalProxy* component = state->getPlacedComponent(index);
    if (component == nullptr) {
      reportConstructionCondition("VehiclePreview::drawPhysicalComponents", "currentProxy");
      continue;
    }
    graphics::Structure* model = StructureBank::getInstance()->getStructure(component->getModelName());
    if (model == nullptr) continue;
    gl.glPushMatrix();
    // Works on top of the caller's chassis transform, so the place is in model units and the
    // component turns and zooms with the vehicle.
    gl.glTranslatef(component->getX(), component->getY(), component->getHeight());
    const float angle = construction::VisibleGrid::facingAngle(component->getFacing());
    if (angle != 0.0f) gl.glRotatef(angle, 0.0f, 0.0f, 1.0f);
    drawStructure(*model, alpha);
    gl.glPopMatrix();
  }
}

void VehiclePreview::endRotation() {
  // The drag sums stay as they are; the next drag start zeroes them.
  mRotating = false;
  EventDispatcher::addEvent(Event(EvVehiclePreviewRotationEndUI));
}

bool VehiclePreview::handleComponentEvent(const Event& event) {
  if (namesEqual(event.target, getName())) {
    switch (event.type) {
      case EvMouseDownLeft:
      case EvMouseDragLeftStart:
      case EvMouseDragLeftQueryDrop:
      case EvMouseDragLeftComplete:
      case EvMouseDragLeftCancel: {
        // The event was addressed to the preview, so a copy is readdressed to the grid. It counts
        // as handled whatever the grid answers.
        Event forGrid(event);
        forGrid.target = mGrid.getName();
        mGrid.handleComponentEvent(forGrid);
        return true;
      }
      case EvMouseDownRight:
      case EvMouseDragRightComplete:
      case EvMouseDragRightCancel:
        // Without a rotation to end, the event goes on to the grid below.
        if (!mRotating) break;
        endRotation();
        return true;
      case EvMouseDragRightStart: {
        mRotating = true;
        EventDispatcher::addEvent(Event(EvVehiclePreviewRotationStartUI));
        // Pixels are kept for warping the pointer back, GUI units for measuring the drag.
        mAnchorPixelX = static_cast<float>(event.x);
        mAnchorPixelY = static_cast<float>(event.y);
        mAnchorGuiX = mAnchorPixelX;
        mAnchorGuiY = mAnchorPixelY;
        pixelsToGuiUnits(mAnchorGuiX, mAnchorGuiY);
        mYawDrag = 0.0f;
        mPitchDrag = 0.0f;
        DragHelper::getInstance()->startValidDrag(getName(), Event(EvNop));
        return true;
      }
      case EvMouseDragRightQueryDrop:
        rotateWithMouse(event);
        return true;
      default:
        break;
    }
  } else if (event.type == EvMouseMove) {
    if (mRotating) {
      rotateWithMouse(event);
    } else {
      mGrid.updateHoverFromEvent(event);
    }
  } else if (event.type == EvHelpToggle && mRotating) {
    endRotation();
  }
  return mGrid.handleComponentEvent(event);
}

void VehiclePreview::rotateWithMouse(const Event& event) {
  if (!mRotating) return;
  float x = static_cast<float>(event.x);
  float y = static_cast<float>(event.y);
  pixelsToGuiUnits(x, y);
  // The pointer returns to the anchor after each event, so each difference is just the newest
  // movement and has to be added up: anchor 400 with readings 410 and 405 gives 15.
  mYawDrag += x - mAnchorGuiX;
  mPitchDrag += y - mAnchorGuiY;
  // Also keeps the pointer from running into the screen's edge during a long drag.
  SDLMouse::getInstance()->warpTo(static_cast<int>(mAnchorPixelX), static_cast<int>(mAnchorPixelY));
}
