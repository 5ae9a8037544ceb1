/*
 * Keeps prepared events in three maps and hands them to the dispatcher through one shared helper.
 * Adding makes a key's list on first use, while running looks the key up without adding it, so an
 * unbound type leaves the maps unchanged.
 */
#include "gui/ComponentBindings.h"

#include "event/EventDispatcher.h"

namespace {

template <class Map, class Key>
bool post(const Map& bindings, const Key& key) {
  auto it = bindings.find(key);
  if (it == bindings.end()) return false;
  for (const Event& event : it->second) EventDispatcher::addEvent(event);
  // A list is made together with its first event, so true means something was posted.
  return true;
}

}  // namespace

void ComponentBindings::addPreBinding(int type, const Event& event) { mPreBindings[type].push_back(event); }
void ComponentBindings::addPostBinding(int type, const Event& event) { mPostBindings[type].push_back(event); }
void ComponentBindings::addWatchBinding(const std::string& typeName, const Event& event) {
  mWatchBindings[typeName].push_back(event);
}

bool ComponentBindings::runPreBindings(int type) const { return post(mPreBindings, type); }
bool ComponentBindings::runPostBindings(int type) const { return post(mPostBindings, type); }
bool ComponentBindings::runWatchBindings(const std::string& typeName) const { return post(mWatchBindings, typeName); }
