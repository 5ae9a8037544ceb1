#ifndef QV_CONSTRUCTION_CONSTRUCTIONMATCHHOST_H
#define QV_CONSTRUCTION_CONSTRUCTIONMATCHHOST_H

#include "util/HostSlot.h"

struct Event;
class ComponentProxy;

// What vehicle construction asks of the match setup, which sits above it,
// beyond the match facts every folder asks for (the current slot's vehicle
// and the classes the scenario allows come from MatchFacts): the event that
// announces a component added to or taken off the current vehicle. Start-up
// installs the match setup's host; tests install a recording fake. With
// none installed no event is filled (one log line the first time).
class ConstructionMatchHost : public util::HostSlot<ConstructionMatchHost> {
public:
  virtual ~ConstructionMatchHost();

  // Turns the event into the added (or removed) announcement of the
  // component on the current vehicle.
  virtual void fillComponentEvent(Event& event, const ComponentProxy& component, bool added) = 0;

  // The stand-in current() answers while no host is installed.
  static ConstructionMatchHost& neutral();
};

#endif
