#ifndef QV_VM_ICEFUNCTRACE_H
#define QV_VM_ICEFUNCTRACE_H

#include "util/TraceBack.h"

#include <string>

class VirtualMachine;
class VmData;

// Names a native call of an ICE function on the trace stack while its
// result is taken: "In ICEfunc for VM <name> on <target>, calling <method>".
class ICEfuncTrace : public TraceBack {
public:
  ICEfuncTrace(const VirtualMachine* vm, const VmData* target, const std::string* method)
      : mVM(vm), mTarget(target), mMethod(method) {}
  std::ostream& print(std::ostream& out) const override;

private:
  const VirtualMachine* mVM;
  const VmData* mTarget;
  const std::string* mMethod;
};

#endif
