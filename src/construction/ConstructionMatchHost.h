#ifndef QV_CONSTRUCTION_CONSTRUCTIONMATCHHOST_H
#define QV_CONSTRUCTION_CONSTRUCTIONMATCHHOST_H

#include <string>

struct Event;
class ComponentProxy;
class CSSWiringState;
class VirtualMachine;
class WSMWiringState;

// What vehicle construction asks of the match setup, which sits above it:
// the current slot's vehicle through its two screen views, whether the
// chosen scenario allows a class, and the event that announces a component
// added to or taken off that vehicle. Start-up installs the match setup's
// host; tests install a recording fake. With none installed there is no
// current vehicle, every class is allowed and no event is filled (one log
// line the first time).
class ConstructionMatchHost {
public:
  virtual ~ConstructionMatchHost();

  // The current slot's wiring state, or null (no slot, or one cleared for
  // the moment).
  virtual CSSWiringState* getCurrentCSSWS() = 0;
  virtual WSMWiringState* getCurrentWSMWS() = 0;
  virtual bool isComponentAuthorized(const std::string& className, VirtualMachine* vm) = 0;
  // Turns the event into the added (or removed) announcement of the
  // component on the current vehicle.
  virtual void fillComponentEvent(Event& event, const ComponentProxy& component, bool added) = 0;

  // The installed host (not owned), or null.
  static ConstructionMatchHost* installed();
  // Installs a host, or none; returns the one installed before.
  static ConstructionMatchHost* install(ConstructionMatchHost* host);
  // The installed host or the neutral one.
  static ConstructionMatchHost& current();
};

#endif
