#ifndef QV_VM_VMTRACE_H
#define QV_VM_VMTRACE_H

#include "util/TraceBack.h"

class VirtualMachine;

// The trace record of a running machine: the interpreter links one for the
// machine on entry to its loop and unlinks it on every way out, so an
// assertion report prints the state of each machine running at that moment.
class VMTrace : public TraceBack {
public:
  explicit VMTrace(const VirtualMachine* vm) : mVM(vm) {}
  std::ostream& print(std::ostream& out) const override;

private:
  const VirtualMachine* mVM;
};

#endif
