// Native calls into ICE: a method of an object by name or number, a
// handler, and the destroy method the heap runs.

#include "util/ErrorLog.h"
#include "util/NameTable.h"
#include "util/PlumtrexException.h"
#include "vm/CallFrame.h"
#include "vm/ExitState.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"

#include <exception>

namespace {

const char* const kDestroyMethodName = "destroy";

}  // namespace

int32_t VirtualMachine::callMethod(const std::string& method, int32_t budget, const VmData* target) {
  const VmData& object = target != nullptr ? *target : mMainObject;
  if (!object.isObject()) {
    ErrorLog::printError("VirtualMachine::callMethod(%s): Target VmData MUST be a class.\n", method.c_str());
    return kTargetNotObject;
  }
  const VmClass* currentClass = object.getClass();
  if (currentClass == nullptr) {
    ErrorLog::suspend(__FILE__, __LINE__, "currentClass");
    return kTargetNotObject;
  }
  const int32_t methodID = currentClass->findMethod(method);
  if (methodID < 0) {
    if (method != kDestroyMethodName && ErrorLog::isEnabled('i')) {
      ErrorLog::printString("VirtualMachine::callMethod(" + method + "): Method not found in class " +
                            currentClass->getName() + "!");
    }
    return kNoSuchMethod;
  }
  return callMethodByIndex(methodID, &object, budget);
}

bool VirtualMachine::definesMethod(const std::string& method, const VmData* target) const {
  const VmData& object = target != nullptr ? *target : mMainObject;
  if (!object.isObject() || object.getClass() == nullptr) return false;
  return object.getClass()->findMethod(method) >= 0;
}

int32_t VirtualMachine::callMethodByIndex(int32_t methodID, const VmData* target, int32_t budget) {
  // A copy: the target may be a slot of the operand stack or a field that
  // the method itself changes.
  const VmData object = target != nullptr ? *target : mMainObject;
  const VmClass* currentClass = object.getClass();
  if (currentClass == nullptr) {
    ErrorLog::suspend(__FILE__, __LINE__, "currentClass");
    return kTargetNotObject;
  }
  const int32_t depth = mCallStack.depth();
  const int32_t ip = mIP;
  const RCPtr<VmCode> code = mCode;
  // Where to resume when the call is over, and the mark of the return to
  // native code.
  if (!mCallStack.push(mIP, mCode.get()) || !mCallStack.push(CallFrame::kNativeReturn, mCode.get()) ||
      !enterMethod(*currentClass, methodID)) {
    unwindCall(depth, ip, code);
    return EXIT_ABORT;
  }
  try {
    mStackOps.push(object);
  } catch (const VmException&) {
    unwindCall(depth, ip, code);  // the operand stack is full
    return EXIT_ABORT;
  }
  mRunning = true;
  int32_t state = EXIT_COUNTEXPIRED;
  try {
    if (budget == 0) {
      state = run();
      mRunning = false;
    } else if (budget > 1) {
      state = run(budget - 1);
    }
  } catch (const std::exception& error) {
    state = abortCall(currentClass->getName(), error.what());
  } catch (const PlumtrexException& error) {
    state = abortCall(currentClass->getName(), error.getMessage());
  } catch (const nametableError&) {
    state = abortCall(currentClass->getName(), "a name the code lacks");
  }
  // A method that returned has taken both frames off; one that stopped
  // where it can resume keeps them for the next run. Any other end leaves
  // the machine where it was before the call.
  const bool resumable = budget != 0 && isResumableExit(state);
  if (state != EXIT_RANUNTILRETURN && !resumable) unwindCall(depth, ip, code);
  return state;
}

// Code that fails in a way the interpreter does not catch (a constant
// outside its pool, say) ends the call, never the program.
int32_t VirtualMachine::abortCall(const std::string& className, const std::string& why) {
  mRunning = false;
  ErrorLog::printError("VirtualMachine::callMethod(%s): %s; call aborted\n", className.c_str(), why.c_str());
  return EXIT_ABORT;
}

void VirtualMachine::unwindCall(int32_t depth, int32_t ip, const RCPtr<VmCode>& code) {
  int32_t returnIP = CallFrame::kNativeReturn;
  RCPtr<VmCode> frameCode;
  while (mCallStack.depth() > depth && mCallStack.pop(returnIP, frameCode)) {
  }
  setCode(code.get());
  mIP = ip;
}

int32_t VirtualMachine::invokeHandler(const VmData& handler, int32_t budget) {
  if (handler.findVM() == nullptr) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("VirtualMachine::invokeHandler(): VM is dead for handler " + handler.toString());
    }
    return kMachineGone;
  }
  if (!handler.isa(VMHANDLER)) {
    ErrorLog::suspend(__FILE__, __LINE__, "handler.isa(VMHANDLER)");
    return kTargetNotObject;
  }
  // Not copied: a copy would reach for the object's machine, which may be
  // gone.
  const VmData& handlerObj = handler[0];
  if (handlerObj.findVM() == nullptr) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("VirtualMachine::invokeHandler(): VM is dead for handler's object " + handler.toString());
    }
    return kMachineGone;
  }
  if (!handlerObj.isObject()) {
    ErrorLog::suspend(__FILE__, __LINE__, "handlerObj.isObject()");
    return kTargetNotObject;
  }
  const VmData& methodID = handler[1];
  if (!methodID.isa(VMINT)) {
    ErrorLog::suspend(__FILE__, __LINE__, "methodID.isa(VMINT)");
    return kNoSuchMethod;
  }
  return callMethodByIndex(methodID.getPayload(), &handlerObj, budget);
}

void VirtualMachine::callDestroy(const VmData& object) {
  if (!mStackOps.isAllocated() || !object.isObject()) return;
  // An object can outlive the code of its class (a pooled machine that
  // loaded another class, a recompiled vehicle): with the class gone there
  // is no destroy method to run, and the object is freed all the same.
  const VmClass* currentClass = object.getClass();
  if (currentClass == nullptr) return;
  const int32_t destroyMethod = currentClass->getDestroyMethod();
  if (destroyMethod != -1) callMethodByIndex(destroyMethod, &object, 0);
}
