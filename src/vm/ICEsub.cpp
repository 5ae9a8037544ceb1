/*
 * Runs one method by name on a machine, noting the operand-stack depth first so that a failed or
 * abandoned call can be cut back to it.
 */
#include "vm/ICEsub.h"

#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"

ICEsub::ICEsub(VirtualMachine* vm, const VmData* target) : mVM(vm), mTarget(target) {
  if (mVM != nullptr) mDepthMark = mVM->getStackOps().depth();
}

ICEsub::ICEsub(VirtualMachine* vm, const std::string& method) : ICEsub(vm, nullptr, method) {}

ICEsub::ICEsub(VirtualMachine* vm, const VmData* target, const std::string& method) : ICEsub(vm, target) {
  call(method);
}

ICEsub::~ICEsub() {
  // After a call nothing is cut here: call has already handled a failure, and a success may have
  // left a result for ICEfunc to pop.
  if (!mCalled) restoreStack();
}

StackOps& ICEsub::getStackOps() { return mVM->getStackOps(); }

bool ICEsub::call(const std::string& method) {
  mCalled = true;
  if (mVM == nullptr) {
    mSucceeded = false;
    return false;
  }
  mExitState = mVM->callMethod(method, 0, mTarget);
  mSucceeded = VirtualMachine::callSucceeded(mExitState);
  if (!mSucceeded) restoreStack();
  return mSucceeded;
}

void ICEsub::restoreStack() {
  if (mVM != nullptr) mVM->getStackOps().popTo(mDepthMark);
}
