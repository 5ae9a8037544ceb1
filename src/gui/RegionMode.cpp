// Compiled alone: its kNoText has the name of another file's constant here.
#include "gui/RegionMode.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "gui/ScreenRegion.h"

namespace {
const std::string kNoText;
}  // namespace

RegionMode::RegionMode() = default;

// The copy is shallow: both modes share the same components and sub-region through counted
// pointers. Adding a component to one later does not add it to the other, but a change to a shared
// component shows in both.
RegionMode::RegionMode(const RegionMode& other)
    : ConsoleComponent(other), mComponents(other.mComponents), mSubRegion(other.mSubRegion) {}

RegionMode& RegionMode::operator=(const RegionMode& other) {
  if (this != &other) {
    ConsoleComponent::operator=(other);
    mComponents = other.mComponents;
    mSubRegion = other.mSubRegion;
  }
  return *this;
}

RegionMode::~RegionMode() {
  mSubRegion = nullptr;
  mComponents.clear();
}

void RegionMode::drawSelf() {
  for (const RCPtr<ConsoleComponent>& component : mComponents) component->draw();
  if (mSubRegion) mSubRegion->draw();
}

// Own components are searched in the order added, then the sub-region, so the first match wins
// when names repeat. The mode's own name is not tested.
ConsoleComponent* RegionMode::componentWithName(const std::string& name) {
  for (const RCPtr<ConsoleComponent>& component : mComponents) {
    if (ConsoleComponent* found = component->componentWithNameConst(name)) return found;
  }
  return mSubRegion ? mSubRegion->componentWithNameConst(name) : nullptr;
}

ConsoleComponent* RegionMode::componentWithNameConst(const std::string& name) { return componentWithName(name); }

ConsoleComponent* RegionMode::focusedComponent() {
  for (const RCPtr<ConsoleComponent>& component : mComponents) {
    if (ConsoleComponent* found = component->focusedComponentConst()) return found;
  }
  return mSubRegion ? mSubRegion->focusedComponentConst() : nullptr;
}

ConsoleComponent* RegionMode::focusedComponentConst() { return focusedComponent(); }

bool RegionMode::handleComponentEvent(const Event& event) {
  for (const RCPtr<ConsoleComponent>& component : mComponents) {
    // Each component gets a fresh copy, so what one handler changes in the event does not reach
    // the next. The first to return true ends the walk, and the sub-region is asked last.
    Event copy(event);
    if (component->handleEvent(copy)) return true;
  }
  if (!mSubRegion) return false;
  Event copy(event);
  return mSubRegion->handleEvent(copy);
}

void RegionMode::setAlpha(float alpha) {
  ConsoleComponent::setAlpha(alpha);
  // Children receive the same value as the mode; it replaces their alpha and is not multiplied
  // into it.
  for (const RCPtr<ConsoleComponent>& component : mComponents) component->setAlpha(alpha);
  if (mSubRegion) mSubRegion->setAlpha(alpha);
}

std::string RegionMode::componentAt(float x, float y) {
  for (const RCPtr<ConsoleComponent>& component : mComponents) {
    // Where components overlap, the one added first answers, and an empty name means the point
    // missed.
    std::string name = component->componentNameAt(x, y);
    if (!name.empty()) return name;
  }
  return mSubRegion ? mSubRegion->componentNameAt(x, y) : std::string();
}

void RegionMode::addComponent(const RCPtr<ConsoleComponent>& component) {
  // Dropping null here lets the loops above use every entry unchecked. Duplicates are kept, and
  // such a component is drawn twice.
  if (component) mComponents.push_back(component);
}

RCPtr<ScreenRegion> RegionMode::getSubRegion() const { return mSubRegion; }

RCPtr<ScreenRegion> RegionMode::getOrCreateSubRegion() {
  if (!mSubRegion) {
    mSubRegion = new ScreenRegion;
    // The name is built once, so renaming the mode later leaves the sub-region's name alone.
    mSubRegion->setName(getName() + kSubRegionSuffix);
  }
  return mSubRegion;
}

void RegionMode::announce(int32_t type) {
  for (const RCPtr<ConsoleComponent>& component : mComponents) {
    sendEvent(Event(type, kNoText, component->getName(), 0, 0, 0, 0, 0.0f, kNoText), false);
  }
}

void RegionMode::sendHidden() {
  announce(EvDoSetHidden);
  if (mSubRegion) mSubRegion->sendHiddenFromCurrent();
}

void RegionMode::sendVisible() { announce(EvDoSetVisible); }

void RegionMode::sendVisibleDeep() {
  announce(EvDoSetVisible);
  if (mSubRegion) mSubRegion->sendVisibleDeep();
}

// The path grows on the way down and is put back on failure. Searching for "Vehicle" with the path
// "Main/", a mode of that name gives "Main/Vehicle/"; a mode that finds nothing restores "Main/",
// so the caller can try another with the same string. The own name is tested before the
// sub-region, so the outer mode wins when both match.
bool RegionMode::findModePath(const std::string& name, std::string& path) {
  const std::string before = path;
  path += getName() + "/";
  if (namesEqual(getName(), name)) return true;
  if (mSubRegion && mSubRegion->findModePath(name, path)) return true;
  path = before;
  return false;
}
