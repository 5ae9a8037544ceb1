#ifndef QV_WORLD_VEHICLEVM_H
#define QV_WORLD_VEHICLEVM_H

#include "vm/VirtualMachine.h"
#include "vm/VmData.h"

#include <string>

class VmClass;

// The machine a vehicle class runs in, together with an object of the
// chassis class the vehicle names (getChassisName). The chassis object
// answers the chassis's properties; its model name is read once, when the
// chassis is made.
class VehicleVM : public VirtualMachine {
public:
  static constexpr const char* kChassisSystemObject = "PhysicalComponentSystemObject";
  static constexpr const char* kVehicleSystemObject = "VehicleSystemObject";

  VehicleVM() = default;
  // The chassis object goes while the machine is still whole.
  ~VehicleVM() override;

  bool instantiateLoadedClass(VmClass& cls, const std::string& initArgs) override;

  // Calls the chassis object's method without arguments and takes its
  // result; on failure the error line, false, and out keeps its value.
  bool getChassisProperty(const std::string& method, std::string& out);
  bool getChassisProperty(const std::string& method, float& out);
  bool getChassisProperty(const std::string& method, int& out);

  VmData& getChassisObject() { return mChassisObject; }
  // The chassis object's class name; empty while there is none.
  std::string getChassisClassName() const;
  // The chassis model name (getModelName); empty until the chassis is made.
  const std::string& getChassisName() const { return mChassisModelName; }

protected:
  // Reads the model name from the chassis object; false when it can't.
  bool readChassisModelName();

  VmData mChassisObject;
  std::string mChassisModelName;

private:
  template <class T>
  bool chassisProperty(const std::string& method, T& out);
};

#endif
