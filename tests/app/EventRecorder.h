#ifndef QV_TESTS_APP_EVENTRECORDER_H
#define QV_TESTS_APP_EVENTRECORDER_H

#include "event/Event.h"
#include "event/EventHandler.h"
#include "event/EventTypes.h"

#include <string>
#include <vector>

namespace qvtest {

// Records the type of every event it is offered and takes none.
class EventRecorder : public event::EventHandler {
public:
  bool handleEvent(Event& event) override {
    mTypes.push_back(eventTypeName(event.type));
    return false;
  }
  const std::vector<std::string>& typeNames() const { return mTypes; }

private:
  std::vector<std::string> mTypes;
};

}  // namespace qvtest

#endif
