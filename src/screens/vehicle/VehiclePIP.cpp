/*
 * Shows the chassis last chosen as a slowly turning model with a label. Events only set state:
 * handleComponentEvent picks the structure, the label and the mode, and drawSelf reads them at the
 * next frame. A frame runs beginDraw, the model and endDraw, then the label outside the model's
 * transform. endDraw may follow only a beginDraw that returned true, because only then was a
 * matrix pushed.
 */
#include "screens/vehicle/VehiclePIP.h"

#include "consoleqv/holobox/HoloBrick.h"
#include "construction/VehiclePreview.h"
#include "screens/vehicle/VehicleScreenManager.h"
#include "event/Event.h"
#include "event/EventTypes.h"
#include "graphics/EngineClock.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "gui/Alphabet.h"
#include "gui/ComponentTree.h"
#include "gui/GuiMode.h"
#include "util/ErrorLog.h"
#include "util/SlowableClock.h"
#include "util/StringUtil.h"
#include "wiring/CSSWiringState.h"
#include "wiring/MatchFacts.h"

#include <cmath>
#include <vector>

namespace {

constexpr const char* kReportSource = "VehiclePIP";
constexpr const char* kBrickLabel = "Chassis";
constexpr int kLabelPalette = 8;
constexpr float kLabelInset = 0.1f;

}  // namespace

bool VehiclePIP::handleComponentEvent(const Event& event) {
  std::string name;
  std::string description;
  HoloBrick* brick = nullptr;
  // This call also makes the slot current in MatchMaker, so the wiring state is asked for after
  // the choice has taken effect.
  if (VehicleScreenManager::slotVehicleSelected(event, name, description, nullptr)) {
    if (CSSWiringState* state = MatchFacts::current().getCurrentCSSWS()) {
      const std::string& chassis = state->getChassisModel();
      // Without a chassis model there is nothing to look up, so the view goes blank instead of
      // keeping the previous vehicle.
      if (chassis.empty()) {
        mStructure = nullptr;
        mLabel.clear();
        mMode = kShowNothing;
      } else {
        mStructure = StructureBank::getInstance()->getStructure(chassis);
        mLabel = name;
        mMode = kShowSlotVehicle;
      }
    }
  } else if (VehicleScreenManager::vehicleBrickSelected(event, name, description, &brick)) {
    mStructure = StructureBank::getInstance()->getStructure(brick->getChassisModelName());
    // A stock chassis is labelled as such; a stored vehicle by its name.
    mLabel = brick->getKind() == HoloBrick::Kind::Chassis || name.empty() ? kBrickLabel : name;
    mMode = kShowBrickChassis;
  } else if (event.type == EvUserVehicleRenamed) {
    // The text is the vehicle's file, a comma and the new name: "Vehicles/Bob/Tank.vmf,Rex" makes
    // the label "Rex".
    std::vector<std::string> fields;
    tokenize(event.s, ",", fields);
    if (fields.size() >= 2) mLabel = fields[1];
  }
  return false;
}

void VehiclePIP::drawSelf() {
  if (mMode == kShowNothing) return;
  // At 120 degrees a second a full turn takes three seconds, and a frame of 0.05 s adds 6 degrees.
  mAngle += kTurnRate * graphics::engineClock().getGraphicsDeltaT();
  if (beginDraw()) {
    drawStructure();
    if (mMode == kShowSlotVehicle) drawPlacedComponents();
    endDraw();
  }
  drawLabel();
}

// Each refusal comes before the first GL call, so a false return leaves no matrix or depth test to
// undo.
bool VehiclePIP::beginDraw() {
  if (mStructure == nullptr) {
    ErrorLog::suspend(kReportSource, __LINE__, "chassisStructure");
    return false;
  }
  const float halfExtent = mStructure->getLocalBox().halfExtent[0];
  if (!std::isfinite(halfExtent) || halfExtent <= 0.0f) return false;
  // A view 200 wide and a half extent of 4 give 200 * 0.23 / 4 = 11.5; the model, 8 across, then
  // spans 92.
  const float scale = getWidth() * kWidthShare / halfExtent;
  if (!std::isfinite(scale)) return false;
  mLastScale = scale;
  graphics::GLCalls& gl = graphics::glCalls();
  enableGLCap(GL_DEPTH_TEST);
  gl.glPushMatrix();
  // GL applies these to the model from the last to the first: scaled, spun about its own z axis,
  // tilted, then moved to the middle of the view.
  gl.glTranslatef(0.5f * getWidth(), 0.0f, 0.5f * getHeight());
  gl.glRotatef(kTilt, 1.0f, 0.0f, 0.0f);
  gl.glRotatef(mAngle, 0.0f, 0.0f, 1.0f);
  gl.glScalef(scale, scale, scale);
  return true;
}

void VehiclePIP::drawStructure() {
  // The structure stays at the origin because the matrix from beginDraw does all the placing.
  mStructure->placeAt(math::Position());
  mStructure->setAlpha(getAlpha());
  storeModelviewAsCameraMatrix();
  mStructure->draw();
  resetCameraMatrix();
}

void VehiclePIP::drawPlacedComponents() {
  ConsoleComponent* found = ComponentTree::getInstance()->findComponent(kPreviewName);
  // Drawn under the chassis's matrix, so the components turn and scale with it; if the preview is
  // not found, the chassis stands alone.
  if (VehiclePreview* preview = dynamic_cast<VehiclePreview*>(found)) preview->drawPhysicalComponents(getAlpha());
}

void VehiclePIP::drawLabel() {
  const math::Point& at = getPosition().point();
  Alphabet::getInstance()->drawString(mLabel, at.x + kLabelInset * getWidth(),
                                      at.z + getHeight() - kLabelInset * getHeight(), Color(kLabelPalette), getAlpha(),
                                      Alphabet::kMedium);
}

void VehiclePIP::endDraw() {
  graphics::glCalls().glPopMatrix();
  disableGLCap(GL_DEPTH_TEST);
}
