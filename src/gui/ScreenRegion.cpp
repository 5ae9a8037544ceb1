/*
 * Keeps a list of shared modes and an index into it, and forwards component calls to them.
 * Drawing, opacity, hit tests and the visible and hidden notices go through getCurrentMode, which
 * gives null when the index selects nothing, so these calls then reach no mode. Name and focus
 * searches, events and findModePath walk the list and stop at the first mode that answers. A mode
 * may hold a sub-region, which is how paths go deeper than one level.
 */
#include "gui/ScreenRegion.h"

#include "event/Event.h"
#include "gui/RegionMode.h"
#include "util/ErrorLog.h"

ScreenRegion::ScreenRegion() = default;

ScreenRegion::ScreenRegion(const ScreenRegion& other)
    : ConsoleComponent(other), mModes(other.mModes), mCurrentMode(other.mCurrentMode) {}

ScreenRegion& ScreenRegion::operator=(const ScreenRegion& other) {
  if (this != &other) {
    ConsoleComponent::operator=(other);
    mModes = other.mModes;
    mCurrentMode = other.mCurrentMode;
  }
  return *this;
}

ScreenRegion::~ScreenRegion() = default;

void ScreenRegion::drawSelf() {
  if (RCPtr<RegionMode> mode = getCurrentMode()) mode->draw();
}

ConsoleComponent* ScreenRegion::componentWithName(const std::string& name) {
  for (const RCPtr<RegionMode>& mode : mModes) {
    if (ConsoleComponent* found = mode->componentWithNameConst(name)) return found;
  }
  return nullptr;
}

ConsoleComponent* ScreenRegion::componentWithNameConst(const std::string& name) { return componentWithName(name); }

ConsoleComponent* ScreenRegion::focusedComponent() {
  for (const RCPtr<RegionMode>& mode : mModes) {
    if (ConsoleComponent* found = mode->focusedComponentConst()) return found;
  }
  return nullptr;
}

ConsoleComponent* ScreenRegion::focusedComponentConst() { return focusedComponent(); }

bool ScreenRegion::handleComponentEvent(const Event& event) {
  for (const RCPtr<RegionMode>& mode : mModes) {
    // A fresh copy for each mode keeps changes made while one handles it from reaching the next.
    Event copy(event);
    if (mode->handleEvent(copy)) return true;
  }
  return false;
}

void ScreenRegion::setAlpha(float alpha) {
  ConsoleComponent::setAlpha(alpha);
  if (RCPtr<RegionMode> mode = getCurrentMode()) mode->setAlpha(alpha);
}

std::string ScreenRegion::componentAt(float x, float y) {
  RCPtr<RegionMode> mode = getCurrentMode();
  return mode ? mode->componentNameAt(x, y) : std::string();
}

// Stores the index and sends no notices: sendHiddenFromCurrent reaches the outgoing mode only when
// called before the switch, sendVisibleToCurrent the incoming one only after it.
void ScreenRegion::setMode(int newMode) {
  // With three modes, -1 to 2 pass. The size is cast so that -1 is not compared as a huge unsigned
  // number.
  if (newMode < kNoMode || newMode >= static_cast<int>(mModes.size())) {
    ErrorLog::suspend(__FILE__, __LINE__, "newMode >= -1 && newMode < static_cast<int>(modeList.size())");
    return;
  }
  mCurrentMode = newMode;
}

RCPtr<RegionMode> ScreenRegion::getOrCreateMode(const std::string& name) {
  for (size_t i = 0; i < mModes.size(); ++i) {
    if (namesEqual(mModes[i]->getName(), name)) {
      setMode(static_cast<int>(i));
      return mModes[i];
    }
  }
  RCPtr<RegionMode> mode(new RegionMode);
  mode->setName(name);
  mModes.push_back(mode);
  // setMode checks against the list's size, so the mode has to be appended first.
  setMode(static_cast<int>(mModes.size()) - 1);
  return mode;
}

RCPtr<RegionMode> ScreenRegion::modeWithName(const std::string& name) const {
  for (const RCPtr<RegionMode>& mode : mModes) {
    if (namesEqual(mode->getName(), name)) return mode;
  }
  return RCPtr<RegionMode>();
}

RCPtr<RegionMode> ScreenRegion::getCurrentMode() const {
  if (mCurrentMode < 0 || mCurrentMode >= static_cast<int>(mModes.size())) return RCPtr<RegionMode>();
  return mModes[static_cast<size_t>(mCurrentMode)];
}

bool ScreenRegion::findModePath(const std::string& name, std::string& path) {
  for (const RCPtr<RegionMode>& mode : mModes) {
    if (mode->findModePath(name, path)) return true;
  }
  return false;
}

// A current mode Main whose sub-region shows Parts gives "Main/Parts/"; the recursion ends at a
// mode without a sub-region or a region without a current mode.
std::string ScreenRegion::currentModePath() const {
  RCPtr<RegionMode> mode = getCurrentMode();
  if (!mode) return std::string();
  std::string path = mode->getName() + "/";
  if (RCPtr<ScreenRegion> below = mode->getSubRegion()) path += below->currentModePath();
  return path;
}

void ScreenRegion::sendHiddenFromCurrent() {
  if (RCPtr<RegionMode> mode = getCurrentMode()) mode->sendHidden();
}

void ScreenRegion::sendVisibleToCurrent() {
  if (RCPtr<RegionMode> mode = getCurrentMode()) mode->sendVisible();
}

void ScreenRegion::sendVisibleDeep() {
  if (RCPtr<RegionMode> mode = getCurrentMode()) mode->sendVisibleDeep();
}
