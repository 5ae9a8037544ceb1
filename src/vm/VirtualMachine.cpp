#include "vm/VirtualMachine.h"

#include "vm/VmData.h"

#include <ostream>

IDManager<int16_t, VirtualMachine>& VirtualMachine::idTable() {
  // Never destroyed: values may be released during static destruction.
  static auto* table = new IDManager<int16_t, VirtualMachine>("VMID", kFirstID, kLastID);
  return *table;
}

VirtualMachine::VirtualMachine() : mHeap(VmHeap::kMachineItems), mID(idTable().create(this)) {}

VirtualMachine::~VirtualMachine() {
  if (idTable().isValid(mID)) idTable().release(mID);
}

VirtualMachine* VirtualMachine::findByID(int16_t id) { return idTable().find(id); }

VirtualMachine* VirtualMachine::getByID(int16_t id) { return idTable().lookup(id); }

void VirtualMachine::callDestroy(const VmData&) {}

void VirtualMachine::print(std::ostream& out) const { out << "in VM " << mID << " running " << mName << "\n"; }
