#ifndef QV_WORLD_WORLDVEHICLEMACHINEINFO_H
#define QV_WORLD_WORLDVEHICLEMACHINEINFO_H

#include "wiring/VehicleMachineInfo.h"

// The world's answer to the wiring: a machine runs a vehicle when it is a
// VehicleVM (a chassis machine is one too).
class WorldVehicleMachineInfo : public VehicleMachineInfo {
public:
  bool describeVehicle(VirtualMachine& vm, std::string& chassisClass) override;

  // Installs the one shared answer.
  static void install();
};

#endif
