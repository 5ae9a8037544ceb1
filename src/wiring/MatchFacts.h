#ifndef QV_WIRING_MATCHFACTS_H
#define QV_WIRING_MATCHFACTS_H

#include "util/HostSlot.h"

#include <string>

class CSSWiringState;
class VirtualMachine;
class WSMWiringState;

// What the folders below match setup ask of it about the match being set
// up: who is logged in, the chosen scenario (its category, its path and its
// point and weight limits), the current slot's vehicle, which classes the
// scenario allows, and the refresh of the slots' labels. The wiring, the
// world, the script bindings, the console and vehicle construction all ask
// here; match setup installs the real one at start-up, tests a recording
// fake. This base is the neutral answer with none installed: nobody logged
// in, no category, no limits (0), no current vehicle, every class allowed.
class MatchFacts : public util::HostSlot<MatchFacts> {
public:
  virtual ~MatchFacts();

  // The logged-in user's name; empty when nobody is logged in.
  virtual std::string getCurrentUserName() { return std::string(); }
  // The scenario category the scenario screen has chosen.
  virtual std::string getCurrentCategory() { return std::string(); }
  // The chosen scenario's file; the match maker looks for the scenario's
  // own vehicles beside it.
  virtual void setScenarioPath(const std::string& path) { (void)path; }
  // The scenario's point and weight limits; 0 means no limit.
  virtual void setPointWeightLimits(int pointLimit, int weightLimit) {
    (void)pointLimit;
    (void)weightLimit;
  }
  virtual int getPointLimit() { return 0; }
  virtual int getWeightLimit() { return 0; }
  // Whether the scenario lets vehicles use the class (a chassis or
  // component class) in the machine.
  virtual bool isComponentAuthorized(const std::string& className, VirtualMachine* vm) {
    (void)className;
    (void)vm;
    return true;
  }
  // The current slot's wiring state, as the wiring and component screens
  // see it; null when there is no current slot or it is cleared for the
  // moment.
  virtual WSMWiringState* getCurrentWSMWS() { return nullptr; }
  virtual CSSWiringState* getCurrentCSSWS() { return nullptr; }
  // Refreshes the name, point, weight and team-total labels of every slot.
  virtual void updateSlotLabels() {}

  // The installed host's answers, or this base's.
  static std::string currentUserName();
  static std::string currentCategory();
  static MatchFacts& neutral();
};

#endif
