#ifndef QV_WORLD_CHASSISVM_H
#define QV_WORLD_CHASSISVM_H

#include "world/VehicleVM.h"

// The machine of a chassis class loaded on its own (the chassis lists of the
// construction screens): its main object is the chassis object.
class ChassisVM : public VehicleVM {
public:
  ChassisVM() = default;
  ~ChassisVM() override;

  bool instantiateLoadedClass(VmClass& cls, const std::string& initArgs) override;
};

#endif
