#ifndef QV_SYSTEM_SCREENSHOST_H
#define QV_SYSTEM_SCREENSHOST_H

#include "util/HostSlot.h"

#include <string>

// What the built-ins need of the console's screens: for now the grant of a
// chassis to the logged-in user. The console installs the one made from its
// vehicle screen; tests install a recording fake. With none installed the
// built-ins log one line and push their neutral value.
class ScreensHost : public util::HostSlot<ScreensHost> {
public:
  virtual ~ScreensHost();

  // Adds a chassis vehicle of the name to the logged-in user's vehicles;
  // true, also when the user has it already (then nothing changes).
  virtual bool grantNewChassis(const std::string& chassis) = 0;

};

#endif
