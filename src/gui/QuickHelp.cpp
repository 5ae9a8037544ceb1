/*
 * Works from two inputs: noteEvent records when and where activity happened, and draw compares the
 * time since then with the delay. The notifications leave from draw, not from noteEvent, so help
 * changes state only when a frame is drawn. mHelpShown carries that state between frames and keeps
 * the start notification from being repeated while the help stays up.
 */
#include "gui/QuickHelp.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "gui/Alphabet.h"
#include "gui/ComponentTree.h"
#include "gui/ConsoleComponent.h"
#include "gui/GuiMode.h"
#include "gui/GuiModeBracket.h"
#include "util/Color.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/SlowableClock.h"

#include <sstream>

namespace {

const std::string kNoText;
const Color kTextColor(240, 240, 240, 255);
constexpr int kBackgroundPaletteEntry = 0;
constexpr float kNoPointer = -1.0f;

}  // namespace

QuickHelp::QuickHelp() = default;

void QuickHelp::reset() {
  mLastActivityTime = kNoActivity;
  mHoveredName.clear();
  mPointerX = mPointerY = 0.0f;
  mHelpShown = false;
  mHoveredComponent = nullptr;
}

void QuickHelp::setDelay(float seconds) {
  // The negated test also catches NaN, which a plain "seconds <= 0" would let through.
  if (!(seconds > 0.0f)) ErrorLog::suspend(__FILE__, __LINE__, "seconds > 0");
  mDelay = seconds;
}

float QuickHelp::now() const {
  SlowableClock* clock = mClock != nullptr ? mClock : SlowableClock::getInstance();
  return clock->getRealTimeMinusSlip();
}

void QuickHelp::noteEvent(const Event& event) {
  if (!mEnabled) return;
  switch (event.type) {
    case EvMouseMove:
    case EvMouseDownLeft:
    case EvMouseDownRight:
    case EvMouseUpLeft:
    case EvMouseUpRight: {
      mLastActivityTime = now();
      float x = static_cast<float>(event.x);
      float y = static_cast<float>(event.y);
      // Converts both values in place, so the stored position is in GUI units, not pixels.
      pixelsToGuiUnits(x, y);
      mPointerX = x;
      mPointerY = y;
      // Clicks restart the idle time and update the position but leave the hovered name as it was.
      if (event.type == EvMouseMove) mHoveredName = event.s;
      break;
    }
    case EvActivateUI:
    case EvDeactivateUI:
    case EvMinorChange:
    case EvMajorChange:
      mLastActivityTime = now();
      break;
    default:
      break;
  }
}

std::string QuickHelp::helpText() const {
  // With the flag set, layout data replaces the help text, such as "name@(100,50), siz=(200,30)".
  // The caller must have checked mHoveredComponent for null.
  if (!namedFlags().get("showComponentInfo")) return mHoveredComponent->getQuickHelp();
  std::ostringstream info;
  const math::Point& at = mHoveredComponent->getPosition().point();
  info << mHoveredComponent->getName() << "@(" << at.x << "," << at.z << "), siz=(" << mHoveredComponent->getWidth()
       << "," << mHoveredComponent->getHeight() << ")";
  return info.str();
}

void QuickHelp::draw() {
  // The mark of -1 has to be caught here, or it would count as a real time and give an idle time
  // of now + 1.
  if (!mEnabled || mLastActivityTime == kNoActivity) return;
  const GuiModeBracket bracket;
  ComponentTree* tree = ComponentTree::getInstance();
  const float idle = now() - mLastActivityTime;
  if (idle > mDelay) {
    // Looked up by name again on each idle frame, so the pointer helpText uses is never left over
    // from an earlier one.
    mHoveredComponent = mHoveredName.empty() ? nullptr : tree->componentWithName(mHoveredName);
    if (mHoveredComponent != nullptr) {
      if (!mHelpShown) {
        mHoveredComponent->sendEvent(Event(EvMouseMoveHelpStartNotify, kNoText, kNoText, 0, 0, 0, 0, 0.0f, mHoveredName),
                                     false);
        mHelpShown = true;
      }
      const std::string text = helpText();
      // A component without help text gets no callout, though it has had its start notification.
      if (!text.empty()) {
        tree->drawCallout(text, mPointerX, mPointerY, kNoPointer, kNoPointer, kTextColor,
                          Color(kBackgroundPaletteEntry), mAlpha);
      }
    }
    Alphabet::getInstance()->drawQueued();
  } else if (mHelpShown) {
    ConsoleComponent* shown = mHoveredName.empty() ? nullptr : tree->componentWithName(mHoveredName);
    if (shown != nullptr) {
      shown->sendEvent(Event(EvMouseMoveHelpStopNotify, kNoText, kNoText, 0, 0, 0, 0, 0.0f, mHoveredName), false);
    }
    // Cleared even when the name finds no component, so the next rest can send a start again.
    mHelpShown = false;
  }
}
