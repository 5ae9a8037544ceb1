#ifndef QV_WORLD_MACHINEOWNER_H
#define QV_WORLD_MACHINEOWNER_H

#include "world/AbstractWorldObject.h"

class VirtualMachine;

// The world object that owns a machine. The machine keeps its owner as an
// untyped pointer; the world stores the owning object there, and the
// bindings read the owner's ObjectID through this helper.
namespace MachineOwner {

void set(VirtualMachine& vm, AbstractWorldObject* owner);
// The owning object, or null.
AbstractWorldObject* get(const VirtualMachine& vm);
// The owner's ObjectID; 0 when the machine has no owner or the owner is
// not in the object pool.
ObjectID idOf(const VirtualMachine& vm);

}  // namespace MachineOwner

#endif
