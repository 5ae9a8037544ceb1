#ifndef QV_VM_VMPROXYFOR_H
#define QV_VM_VMPROXYFOR_H

#include "vm/VMProxy.h"
#include "vm/VirtualMachine.h"

#include <string>

// A proxy whose machine is of the machine class T (a VirtualMachine
// subclass with a default constructor).
template <class T>
class VMProxyFor : public VMProxy {
public:
  explicit VMProxyFor(const std::string& classPath, const std::string& systemObjectName = std::string())
      : VMProxy(classPath, systemObjectName) {}

protected:
  VirtualMachine* createVM() override {
    T* vm = new T;
    // A machine that found no free ID is entered nowhere: it goes again.
    if (vm->getID() == VirtualMachine::kNullID) {
      delete vm;
      return adopt(nullptr);
    }
    return adopt(vm);
  }
};

#endif
