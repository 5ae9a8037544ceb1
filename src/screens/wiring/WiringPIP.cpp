// Compiled alone: its kReportSource has the name of another file's constant here.
#include "screens/wiring/WiringPIP.h"

#include "construction/VehiclePreview.h"
#include "event/Event.h"
#include "event/EventTypes.h"
#include "graphics/EngineClock.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "gui/ComponentTree.h"
#include "gui/EngineAccess.h"
#include "gui/GuiMode.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/SlowableClock.h"
#include "util/StringUtil.h"
#include "wiring/ComponentProxy.h"
#include "wiring/MatchFacts.h"
#include "wiring/WSMWiringState.h"

#include <cctype>
#include <vector>

namespace {

constexpr const char* kReportSource = "WiringPIP";
constexpr const char* kScissorFlag = "useGLScissor";

// A flag that is not in the table counts as off. It is looked up on each call, so a change takes
// effect at the next draw or selection.
bool scissorOn() {
  const bool* flag = namedFlags().find(kScissorFlag);
  return flag != nullptr && *flag;
}

// A component ID written in decimal digits only.
bool readID(const std::string& text, int& id) {
  // Nine digits at most keep the value within a 32-bit int, so std::stoi below cannot throw. On
  // failure id is left untouched.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    // isdigit is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  id = std::stoi(text);
  return true;
}

}  // namespace

// Zoom and target start out equal, so the view stands still until a selection moves the target.
WiringPIP::WiringPIP(const std::string& previewName, float baseScale)
    : mPreviewName(previewName), mBaseScale(baseScale), mZoom(baseScale), mTargetZoom(baseScale) {}

void WiringPIP::savePreviewState() {
  mSavedPosition = mPreview->getPosition();
  mSavedAlpha = mPreview->getAlpha();
  mPreview->setShowGrid(false);
}

void WiringPIP::restorePreviewState() {
  mPreview->setPosition(mSavedPosition);
  mPreview->setAlpha(mSavedAlpha);
  mPreview->setShowGrid(true);
  mPreview->resetZoom();
  mPreview->setViewCenter(0.0f, 0.0f);
}

// Changes the targets only; animateView brings the view there over the following frames.
void WiringPIP::resetView() {
  setTargetPan(0.0f, 0.0f);
  setUnzoomedTarget();
}

void WiringPIP::setTargetPan(float x, float y) {
  mTargetPanX = x;
  mTargetPanY = y;
}

// Centres on the component's getX and getY, not on its tile's panel position. When the state or
// the component is missing, the old targets stay.
void WiringPIP::zoomOnComponent(int id) {
  WSMWiringState* state = MatchFacts::current().getCurrentWSMWS();
  if (state == nullptr) {
    ErrorLog::suspend(kReportSource, __LINE__, "ws");
    return;
  }
  const ComponentProxy* proxy = state->getProxyByID(id);
  if (proxy == nullptr) {
    ErrorLog::suspend(kReportSource, __LINE__, "currentProxy");
    return;
  }
  setTargetPan(proxy->getX(), proxy->getY());
  setZoomedTarget();
}

// Reads the text that WiringPanel::announceSelection builds: physical IDs, logic IDs and wire
// names in three sections parted by colons. Only a single physical component with nothing else
// leads to a zoom.
void WiringPIP::onSelection(const std::string& text) {
  std::vector<std::string> sections;
  tokenize(text, ":", sections);
  if (sections.size() != 3) {
    ErrorLog::suspend(kReportSource, __LINE__, "tokens.size() == 3");
    resetView();
    return;
  }
  std::vector<std::string> physical;
  std::vector<std::string> logical;
  std::vector<std::string> wires;
  tokenize(sections[0], " ", physical);
  tokenize(sections[1], " ", logical);
  tokenize(sections[2], " ", wires);
  if (!logical.empty() || !wires.empty() || physical.size() + logical.size() > 1) {
    resetView();
    return;
  }
  // With the flag off drawPreviewClipped sets no scissor, so an enlarged preview would not be held
  // to this rectangle. The targets are left alone.
  if (!scissorOn()) return;
  if (physical.size() != 1) {
    ErrorLog::suspend(kReportSource, __LINE__, "physComps.size() == 1");
    return;
  }
  int id = 0;
  if (readID(physical[0], id)) zoomOnComponent(id);
}

bool WiringPIP::handleComponentEvent(const Event& event) {
  if (event.type == EvWiringSelectionClearedNotify) {
    resetView();
  } else if (event.type == EvWiringSelectionNotify) {
    onSelection(event.s);
  }
  return false;
}

// The position is the centre and the vertical axis is z. Points on the edges count as inside.
std::string WiringPIP::componentAt(float x, float y) {
  const math::Point& at = getPosition().point();
  const float halfWidth = getWidth() / 2.0f;
  const float halfHeight = getHeight() / 2.0f;
  const bool inside = x >= at.x - halfWidth && x <= at.x + halfWidth && y >= at.z - halfHeight && y <= at.z + halfHeight;
  return inside ? getName() : std::string();
}

void WiringPIP::findPreview() {
  if (mPreview == nullptr) {
    mPreview = ComponentTree::getInstance()->crucialComponentPtrWithName<VehiclePreview>(mPreviewName);
  }
}

// Each step covers a share of the distance left, so the view slows as it nears the target. With dt
// 0.1 the zoom share is 0.25: from 1 towards 3 it goes to 1.5, then 1.875.
void WiringPIP::animateView() {
  const float dt = graphics::engineClock().getGraphicsDeltaT();
  mZoom += dt * (mTargetZoom - mZoom) * kZoomRate;
  mPanX += dt * (mTargetPanX - mPanX) * kPanRate;
  mPanY += dt * (mTargetPanY - mPanY) * kPanRate;
}

void WiringPIP::applyViewToPreview() {
  mPreview->setPosition(getPosition());
  mPreview->setAlpha(getAlpha());
  mPreview->setZoom(mZoom);
  mPreview->setViewCenter(mPanX, mPanY);
}

void WiringPIP::drawPreviewClipped() {
  // Scissoring stops with the frame, however it ends.
  struct ScissorScope {
    bool on = false;
    ~ScissorScope() {
      if (on) disableGLCap(GL_SCISSOR_TEST);
    }
  } scissor;
  if (scissorOn()) {
    const math::Point& at = getPosition().point();
    float left = at.x - getWidth() / 2.0f;
    float bottom = at.z + getHeight() / 2.0f;
    float width = getWidth();
    float height = getHeight();
    guiUnitsToPixels(left, bottom);
    guiUnitsToPixels(width, height);
    // glScissor measures from the window's lower edge and wants the lower-left corner, while the
    // GUI measures downwards. In a window 768 pixels high, a bottom edge at 500 becomes 268.
    graphics::glCalls().glScissor(gui::truncateToInt(left), gui::windowHeight() - gui::truncateToInt(bottom),
                                  gui::truncateToInt(width), gui::truncateToInt(height));
    enableGLCap(GL_SCISSOR_TEST);
    scissor.on = true;
  }
  mPreview->drawSelf();
}

void WiringPIP::drawSelf() {
  findPreview();
  if (mPreview == nullptr) return;
  // The save has to come before applyViewToPreview, which overwrites the position and alpha kept
  // here. The guard is built only after the save, so it cannot restore values that were never
  // taken.
  savePreviewState();
  struct Restore {
    WiringPIP& pip;
    ~Restore() { pip.restorePreviewState(); }
  } const restore{*this};
  animateView();
  applyViewToPreview();
  drawPreviewClipped();
}
