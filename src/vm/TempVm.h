#ifndef QV_VM_TEMPVM_H
#define QV_VM_TEMPVM_H

#include <cstdint>

class VirtualMachine;

// A machine borrowed for one task from the pool of spare machines, given
// back when the TempVm goes:
//
//   TempVm temp;
//   VirtualMachine& vm = *temp.getVM();
//   if (vm.loadVMF("layouts/ConsoleLayout.vmf")) ICEsub(&vm, "build");
//
// The machine keeps the state of its last borrower; loading a class into it
// replaces its code, name and main object.
class TempVm {
public:
  TempVm();
  TempVm(const TempVm&) = delete;
  TempVm& operator=(const TempVm&) = delete;
  ~TempVm();

  // The borrowed machine; reported by assertion (and null) when it is gone,
  // null without a report when no machine could be made (every VM ID in
  // use).
  VirtualMachine* getVM() const;
  int16_t getID() const { return mID; }

private:
  int16_t mID;
};

#endif
