#include "gui/ComponentTree.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"

void ComponentTree::addRoot(const std::string& rootName) { mRoots.emplace(rootName, false); }

bool ComponentTree::getRootActiveState(const std::string& rootName, bool& active) const {
  auto it = mRoots.find(rootName);
  if (it == mRoots.end()) return false;
  active = it->second;
  return true;
}

void ComponentTree::setRootActiveState(const std::string& rootName, bool active) {
  auto it = mRoots.find(rootName);
  if (it == mRoots.end()) {
    ErrorLog::printError("ComponentTree::setRootActiveState(): no root named %s\n", rootName.c_str());
    return;
  }
  const bool shown = active && !it->second;
  it->second = active;
  if (shown) {
    Event shown(EvGotRootActiveState);
    shown.s = rootName;
    EventDispatcher::addEvent(shown);
  }
}

Component* ComponentTree::addComponent(std::unique_ptr<Component> component) {
  Component* added = component.get();
  mComponents[added->getName()] = std::move(component);
  return added;
}

Component* ComponentTree::findComponent(const std::string& name) const {
  auto it = mComponents.find(name);
  return it == mComponents.end() ? nullptr : it->second.get();
}

void ComponentTree::clear() {
  mRoots.clear();
  mComponents.clear();
}

void ComponentTree::reportMissingCrucial(const std::string& name) {
  ErrorLog::fatalError(
      "ComponentTree::crucialComponentPtrWithName(): Couldn't find component of correct type with name: [%s].\n",
      name.c_str());
}
