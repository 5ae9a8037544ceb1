/*
 * Packs a component's names, point cost and weight into an event and unpacks them again. The added
 * and removed variants fill the shared fields first and then set the type; the physical and
 * logical decoders test that type before they hand over to the common decoder, which looks at the
 * text alone.
 */
#include "match/ComponentEvents.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "util/StringUtil.h"
#include "wiring/ComponentProxy.h"

#include <vector>

void fillComponentEvent(const ComponentProxy& proxy, Event& event) {
  event.s = proxy.getClassName() + " " + proxy.getName();
  // The type is left to the caller.
  event.i = proxy.getPointCost();
  event.f = static_cast<float>(proxy.getWeight());
}

void fillComponentAddedEvent(const ComponentProxy& proxy, Event& event) {
  fillComponentEvent(proxy, event);
  event.type = proxy.getAddedEventType();
}

void fillComponentRemovedEvent(const ComponentProxy& proxy, Event& event) {
  fillComponentEvent(proxy, event);
  event.type = proxy.getRemovedEventType();
}

bool decodePhysicalComponentEvent(const Event& event, std::string& className, std::string& instanceName,
                                  int32_t& points, int32_t& weight) {
  if (event.type != EvPhysicalComponentAdded && event.type != EvPhysicalComponentRemoved) return false;
  return decodeComponentEvent(event, className, instanceName, points, weight);
}

bool decodeLogicalComponentEvent(const Event& event, std::string& className, std::string& instanceName,
                                 int32_t& points, int32_t& weight) {
  if (event.type != EvLogicalComponentAdded && event.type != EvLogicalComponentRemoved) return false;
  return decodeComponentEvent(event, className, instanceName, points, weight);
}

bool decodeComponentEvent(const Event& event, std::string& className, std::string& instanceName, int32_t& points,
                          int32_t& weight) {
  std::vector<std::string> words;
  tokenize(event.s, " ", words);
  // A blank inside either name would make three words, and the event would be refused.
  if (words.size() != 2) return false;
  className = words[0];
  instanceName = words[1];
  points = event.i;
  // The fraction is cut off: 12.9 becomes 12.
  weight = static_cast<int32_t>(event.f);
  return true;
}
