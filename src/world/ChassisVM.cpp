/*
 * Instantiates the base first, since the main object it creates becomes the chassis object.
 */
#include "world/ChassisVM.h"

ChassisVM::~ChassisVM() = default;

bool ChassisVM::instantiateLoadedClass(VmClass& cls, const std::string& initArgs) {
  if (!VirtualMachine::instantiateLoadedClass(cls, initArgs)) return false;
  mChassisObject = getMainObject();
  return readChassisModelName();
}
