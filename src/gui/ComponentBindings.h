#ifndef QV_GUI_COMPONENTBINDINGS_H
#define QV_GUI_COMPONENTBINDINGS_H

// A component's event bindings, as layouts wire them: events to post when
// an event of a type reaches the component (before or after its own
// handling), and events to post whenever the component sends an event of a
// type. Running a binding only queues copies of its prepared events; it
// never stops or changes the event that triggered it.
#include "event/Event.h"

#include <map>
#include <string>
#include <vector>

class ComponentBindings {
public:
  void addPreBinding(int type, const Event& event);
  void addPostBinding(int type, const Event& event);
  // Keyed by the event type's name, compared exactly ("ActivateUI").
  void addWatchBinding(const std::string& typeName, const Event& event);

  // Queue every event bound under the key, in the order added; true when
  // the key has an entry.
  bool runPreBindings(int type) const;
  bool runPostBindings(int type) const;
  bool runWatchBindings(const std::string& typeName) const;

private:
  std::map<int, std::vector<Event>> mPreBindings;
  std::map<int, std::vector<Event>> mPostBindings;
  std::map<std::string, std::vector<Event>> mWatchBindings;
};

#endif
