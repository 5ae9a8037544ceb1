#ifndef QV_VM_ICEFUNC_H
#define QV_VM_ICEFUNC_H

#include "system/StackOpsX.h"
#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "util/Point.h"
#include "util/Vector.h"
#include "vm/ICEfuncTrace.h"
#include "vm/ICEsub.h"
#include "vm/VirtualMachine.h"

#include <string>

// One native call of an ICE function by name, whose result of type T (int,
// float, bool, std::string, math::Point or math::Vector) is taken off the
// operand stack:
//
//   ICEfunc<int> speed(vm, &object, "getSpeed");   // called at once
//   if (speed.succeeded()) use(speed.getResult());
//
//   ICEfunc<int> sum(vm, &object);                 // arguments first
//   sum.getStackOps().pushInt(3);                  // the last one first
//   sum.getStackOps().pushInt(2);
//   if (sum.call("add")) use(sum.getResult());
//
// When the call fails the result keeps its default and the stack is back at
// the mark. A value of another type than T (damaged code, say) fails the
// call too: the pop's exception is logged with this call named on the trace
// stack and goes no further. A method that leaves no result (a SUB) fails
// the call rather than taking a value that belongs to the caller.
template <class T>
class ICEfunc : public ICEsub {
public:
  ICEfunc(VirtualMachine* vm, const VmData* target, const std::string& method) : ICEsub(vm, target) { call(method); }
  ICEfunc(VirtualMachine* vm, const std::string& method) : ICEfunc(vm, nullptr, method) {}
  // Prepares a call; arguments are pushed through getStackOps.
  ICEfunc(VirtualMachine* vm, const VmData* target) : ICEsub(vm, target) {}

  bool call(const std::string& method) {
    mMethod = method;
    if (!ICEsub::call(method)) return false;
    if (mVM->getStackOps().depth() <= mDepthMark) {
      ErrorLog::printError("ICEfunc: %s left no result in VM %s\n", mMethod.c_str(), mVM->getName().c_str());
      mSucceeded = false;
      return false;
    }
    const ICEfuncTrace trace(mVM, mTarget, &mMethod);
    StackOpsX ops(mVM->getStackOps());
    try {
      pop(ops, mResult);
    } catch (const VmException& error) {
      ErrorLog::printError("ICEfunc: %s: %s\n", mMethod.c_str(), error.getMessage());
      mResult = T{};
      restoreStack();
      mSucceeded = false;
      return false;
    }
    return true;
  }

  const T& getResult() const { return mResult; }

private:
  static void pop(StackOpsX& ops, int& out) { out = ops.popInt(); }
  static void pop(StackOpsX& ops, float& out) { out = ops.popFloat(); }
  static void pop(StackOpsX& ops, bool& out) { out = ops.popBool(); }
  static void pop(StackOpsX& ops, std::string& out) { out = ops.popString(); }
  static void pop(StackOpsX& ops, math::Point& out) { out = ops.popPoint(); }
  static void pop(StackOpsX& ops, math::Vector& out) { out = ops.popVector(); }

  std::string mMethod;
  T mResult{};
};

#endif
