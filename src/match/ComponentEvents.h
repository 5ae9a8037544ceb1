#ifndef QV_MATCH_COMPONENTEVENTS_H
#define QV_MATCH_COMPONENTEVENTS_H

#include <cstdint>
#include <string>

class ComponentProxy;
struct Event;

// The event that announces a component added to or taken from the current
// vehicle: its type is the component's added or removed event type, its
// text the class name, a blank and the instance name, i the point cost and
// f the weight.
void fillComponentEvent(const ComponentProxy& proxy, Event& event);
void fillComponentAddedEvent(const ComponentProxy& proxy, Event& event);
void fillComponentRemovedEvent(const ComponentProxy& proxy, Event& event);

// False for a type of the other kind, and for a text that is not exactly
// two words (the outputs stay as they were); the weight is truncated.
bool decodePhysicalComponentEvent(const Event& event, std::string& className, std::string& instanceName,
                                  int32_t& points, int32_t& weight);
bool decodeLogicalComponentEvent(const Event& event, std::string& className, std::string& instanceName,
                                 int32_t& points, int32_t& weight);
bool decodeComponentEvent(const Event& event, std::string& className, std::string& instanceName, int32_t& points,
                          int32_t& weight);

#endif
