/*
 * Builds a chassis object inside a vehicle's machine and forwards property reads to it.
 * Instantiation has a fixed order: the base class first, then the script's getChassisName, then
 * the chassis object, then its model name, and the first step to fail ends it with false. Property
 * reads share one template that works on the stored chassis object, so they succeed only after
 * that object has been taken off the stack.
 */
#include "world/VehicleVM.h"

#include "util/ErrorLog.h"
#include "vm/ICEfunc.h"

VehicleVM::~VehicleVM() {
  mChassisModelName.clear();
  mChassisObject = VmData();
}

bool VehicleVM::instantiateLoadedClass(VmClass& cls, const std::string& initArgs) {
  if (!VirtualMachine::instantiateLoadedClass(cls, initArgs)) return false;
  const ICEfunc<std::string> chassisName(this, "getChassisName");
  if (!chassisName.succeeded()) {
    ErrorLog::printError("VehicleVM::instantiateLoadedClass(%s): can't call getChassisName\n", getName().c_str());
    return false;
  }
  StackOps& ops = getStackOps();
  const int32_t depth = ops.depth();
  // A true return alone is not enough: at least one value must lie above the old depth, because
  // that slot is read below.
  if (!initWithSystemObject(chassisName.getResult(), kChassisSystemObject) || ops.depth() <= depth) {
    // Whatever a half-made chassis left on the stack goes with it.
    ops.popTo(depth);
    ErrorLog::printError("VehicleVM::instantiateLoadedClass(%s): can't instantiate chassis %s\n", getName().c_str(),
                         chassisName.getResult().c_str());
    return false;
  }
  // The new object is the value pushed first.
  mChassisObject = ops.getOperandStack().begin()[depth];
  ops.popTo(depth);
  return readChassisModelName();
}

bool VehicleVM::readChassisModelName() {
  std::string name;
  if (!getChassisProperty("getModelName", name)) return false;
  mChassisModelName = name;
  return true;
}

std::string VehicleVM::getChassisClassName() const {
  return mChassisObject.isObject() ? mChassisObject.getClassName() : std::string();
}

// The body is visible only here, so a further result type needs its own overload beside the three
// below.
template <class T>
bool VehicleVM::chassisProperty(const std::string& method, T& out) {
  bool succeeded = false;
  // Without a chassis object no call is tried, but the error line is still printed, with an empty
  // class name.
  if (mChassisObject.isObject()) {
    const ICEfunc<T> call(this, &mChassisObject, method);
    succeeded = call.succeeded();
    if (succeeded) out = call.getResult();
  }
  if (!succeeded) {
    ErrorLog::printError("VehicleVM(%s)::getChassisProperty(%s): can't call method on chassis %s.\n",
                         getName().c_str(), method.c_str(), getChassisClassName().c_str());
  }
  return succeeded;
}

bool VehicleVM::getChassisProperty(const std::string& method, std::string& out) { return chassisProperty(method, out); }
bool VehicleVM::getChassisProperty(const std::string& method, float& out) { return chassisProperty(method, out); }
bool VehicleVM::getChassisProperty(const std::string& method, int& out) { return chassisProperty(method, out); }
