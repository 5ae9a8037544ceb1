#ifndef QV_CONSOLEQV_CONSOLECONSTRUCTIONHOST_H
#define QV_CONSOLEQV_CONSOLECONSTRUCTIONHOST_H

#include "consoleqv/holobox/BrickFactory.h"
#include "consoleqv/holobox/HoloBrick.h"
#include "util/RCPtr.h"
#include "util/HostSlot.h"

#include <string>

// What the console needs of vehicle construction, which sits above it: the
// brick factories of the three holo-box kinds, the chassis brick of a
// chassis class file, and the cursor of a drag. Construction installs the
// real one at start-up;
// tests install fakes. current() answers the installed host, or a neutral
// one that makes no bricks and logs one line per kind of call.
class ConsoleConstructionHost : public util::HostSlot<ConsoleConstructionHost> {
public:
  virtual ~ConsoleConstructionHost();

  virtual BrickFactory& logicalFactory() = 0;
  virtual BrickFactory& physicalFactory() = 0;
  virtual BrickFactory& vehicleFactory() = 0;
  // Null when the chassis class does not load.
  virtual RCPtr<HoloBrick> createChassisBrick(const std::string& path) = 0;
  // The cursor of a drag in progress, in GUI mode; the console calls it
  // each frame while the GUI drags. Draws nothing unless overridden.
  virtual void drawDragCursor() {}

  // The stand-in current() answers while no host is installed.
  static ConsoleConstructionHost& neutral();
};

#endif
