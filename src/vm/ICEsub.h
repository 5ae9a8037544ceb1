#ifndef QV_VM_ICESUB_H
#define QV_VM_ICESUB_H

#include "vm/ExitState.h"

#include <cstdint>
#include <string>

class StackOps;
class VirtualMachine;
class VmData;

// One native call of an ICE method without result, by name:
//
//   ICEsub sub(vm, &object);            // notes the operand-stack depth
//   sub.getStackOps().pushInt(second);  // arguments, the last one first
//   sub.getStackOps().pushInt(first);
//   if (!sub.call("setRange")) ...      // the stack is back at the mark
//
// A null target means the machine's main object. A call that fails cuts
// the operand stack back to the depth noted at construction, and so does
// the destructor when no call was made: arguments pushed for a call that
// never happened are dropped. A short-lived local: built, used for one call,
// destroyed.
class ICEsub {
public:
  // Prepares a call; no call is made.
  ICEsub(VirtualMachine* vm, const VmData* target);
  // Calls the method at once, without arguments.
  ICEsub(VirtualMachine* vm, const std::string& method);
  ICEsub(VirtualMachine* vm, const VmData* target, const std::string& method);
  ICEsub(const ICEsub&) = delete;
  ICEsub& operator=(const ICEsub&) = delete;
  virtual ~ICEsub();

  // Where the arguments are pushed.
  StackOps& getStackOps();
  // Calls the method on the target; true when it succeeded (exit state 1 or
  // 6). A machine that is null calls nothing and fails.
  bool call(const std::string& method);
  bool succeeded() const { return mSucceeded; }
  bool wasCalled() const { return mCalled; }
  // The result code of the call: an exit state or one of the machine's
  // call results; EXIT_NOTRUNNING before a call.
  int32_t getExitState() const { return mExitState; }

protected:
  // Cuts the operand stack back to the depth mark.
  void restoreStack();

  VirtualMachine* mVM;
  const VmData* mTarget;
  bool mSucceeded = false;
  bool mCalled = false;
  int32_t mDepthMark = 0;
  int32_t mExitState = EXIT_NOTRUNNING;
};

#endif
