#ifndef QV_WORLD_VMVEHICLEORCHASSISPROXY_H
#define QV_WORLD_VMVEHICLEORCHASSISPROXY_H

#include "vm/VMProxy.h"

#include <string>

// A vehicle or chassis class loaded from its .vmf file into a machine of
// the right kind: a ChassisVM for a class that is or derives from "Chassis"
// (its init gets a "PhysicalComponentSystemObject"), a VehicleVM for any
// other class (init gets a "VehicleSystemObject").
class VMVehicleOrChassisProxy : public VMProxy {
public:
  static constexpr const char* kChassisBaseClass = "Chassis";

  explicit VMVehicleOrChassisProxy(const std::string& vmfPath);
  ~VMVehicleOrChassisProxy() override;

protected:
  VirtualMachine* createVM() override;
};

#endif
