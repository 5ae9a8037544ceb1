#ifndef QV_WIRING_VEHICLEMACHINEINFO_H
#define QV_WIRING_VEHICLEMACHINEINFO_H

#include "util/HostSlot.h"

#include <string>

class VirtualMachine;

// What the wiring asks of the world about a machine: whether it runs a
// vehicle, and the class of its chassis object. The world lies above the
// wiring and installs its answer at start-up; with none installed no
// machine runs a vehicle.
class VehicleMachineInfo : public util::HostSlot<VehicleMachineInfo> {
public:
  virtual ~VehicleMachineInfo() = default;
  // True when the machine runs a vehicle; chassisClass then holds the class
  // name of its chassis object.
  virtual bool describeVehicle(VirtualMachine& vm, std::string& chassisClass) = 0;
};

#endif
