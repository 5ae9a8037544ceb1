/*
 * Answers vehicle questions about a machine by its runtime type.
 */
#include "world/WorldVehicleMachineInfo.h"

#include "world/VehicleVM.h"

bool WorldVehicleMachineInfo::describeVehicle(VirtualMachine& vm, std::string& chassisClass) {
  auto* vehicle = dynamic_cast<VehicleVM*>(&vm);
  // Any other machine leaves chassisClass as the caller had it.
  if (vehicle == nullptr) return false;
  chassisClass = vehicle->getChassisClassName();
  return true;
}

void WorldVehicleMachineInfo::install() {
  static WorldVehicleMachineInfo info;
  VehicleMachineInfo::install(&info);
}
