/*
 * Picks the kind of machine from the ancestry of the class. createVM loads the class file, looks
 * the class up and makes the matching machine, setting the system object name in the same branch
 * so that the two agree. Each path ends in adopt, with null when the class cannot be loaded or no
 * machine ID is free.
 */
#include "world/VMVehicleOrChassisProxy.h"

#include "util/ErrorLog.h"
#include "vm/VmClass.h"
#include "vm/VmCodeManager.h"
#include "world/ChassisVM.h"
#include "world/VehicleVM.h"

VMVehicleOrChassisProxy::VMVehicleOrChassisProxy(const std::string& vmfPath) : VMProxy(vmfPath) {}

VMVehicleOrChassisProxy::~VMVehicleOrChassisProxy() = default;

VirtualMachine* VMVehicleOrChassisProxy::createVM() {
  VmCodeManager& manager = VmCodeManager::getInstance();
  VmClassID classID = kNoClassID;
  const VmClass* cls = nullptr;
  // The class is looked up only after a successful load, so a failed load and a failed lookup both
  // end as a null cls.
  if (manager.loadVMF(getClassPath(), classID) == VmCodeManager::kFound) cls = manager.checkClass(classID);
  if (cls == nullptr) {
    ErrorLog::printError("VMVehicleOrChassisProxy(%s)::instantiate(): can't load class from VMF file\n",
                         getClassPath().c_str());
    return adopt(nullptr);
  }
  VehicleVM* vm = nullptr;
  if (cls->derivesFrom(kChassisBaseClass)) {
    vm = new ChassisVM;
    setSystemObjectName(VehicleVM::kChassisSystemObject);
  } else {
    vm = new VehicleVM;
    setSystemObjectName(VehicleVM::kVehicleSystemObject);
  }
  if (vm->getID() == VirtualMachine::kNullID) {
    // Every machine ID is taken.
    delete vm;
    return adopt(nullptr);
  }
  return adopt(vm);
}
