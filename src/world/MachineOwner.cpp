/*
 * Stores a world object as a virtual machine's owner and reads back the object or its ID.
 */
#include "world/MachineOwner.h"

#include "vm/VirtualMachine.h"
#include "world/ObjectPool.h"

namespace MachineOwner {

void set(VirtualMachine& vm, AbstractWorldObject* owner) { vm.setOwner(owner); }

// The cast is unchecked, so the stored owner must be an AbstractWorldObject.
AbstractWorldObject* get(const VirtualMachine& vm) { return static_cast<AbstractWorldObject*>(vm.getOwner()); }

ObjectID idOf(const VirtualMachine& vm) {
  AbstractWorldObject* owner = get(vm);
  return owner != nullptr ? ObjectPool::idOf(owner) : 0;
}

}  // namespace MachineOwner
