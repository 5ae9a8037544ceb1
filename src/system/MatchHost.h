#ifndef QV_SYSTEM_MATCHHOST_H
#define QV_SYSTEM_MATCHHOST_H

#include "util/HostSlot.h"

#include <string>

// What the scenario built-ins need of the match setup beyond the match
// facts (MatchFacts refreshes the slots' labels): building the team slots,
// the components the scenario lets the player fit and the chassis it
// grants. The slots' vehicle files are not asked for here: the match maker
// hands them to the world when a match starts. The match setup installs
// the one made from its screens; tests install a recording fake. With none
// installed the built-ins log one line and push their neutral value.
class MatchHost : public util::HostSlot<MatchHost> {
public:
  virtual ~MatchHost();

  // Builds the team slots from a selection string in the match setup's own
  // format; whether that succeeded.
  virtual bool initSlotsFromString(const std::string& selection) = 0;
  // Replace the allowed (excluded) component classes with the words of the
  // text, split at single blanks.
  virtual void setAllowedComponents(const std::string& words) = 0;
  virtual void setExcludedComponents(const std::string& words) = 0;
  // Adds a chassis vehicle of the name to the logged-in user's vehicles;
  // true, also when the user has it already (then nothing changes).
  virtual bool grantNewChassis(const std::string& chassis) = 0;

};

#endif
