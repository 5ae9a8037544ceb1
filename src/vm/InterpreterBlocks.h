#ifndef QV_VM_INTERPRETERBLOCKS_H
#define QV_VM_INTERPRETERBLOCKS_H

#include "vm/Interpreter.h"
#include "vm/PoolReference.h"
#include "vm/VirtualMachine.h"
#include "vm/VmData.h"
#include "vm/VmHeap.h"

#include <cstring>

#if defined(__GNUC__)
#define QV_VM_BLOCK_INLINE inline __attribute__((always_inline))
#else
#define QV_VM_BLOCK_INLINE inline
#endif

// The heap block of a value, for the interpreter's fast paths in every one
// of its source files: found without a report, so that the slow path can
// make the one it always made.
inline VmData* Interpreter::blockOf(const VmData& value, int32_t& length) const {
  if (value.mInt == 0 || !value.mType.isReferenceType()) return nullptr;
  VirtualMachine* owner = VirtualMachine::findByID(value.mVMID);
  if (owner == nullptr || !owner->mHeap.mItems) return nullptr;
  int32_t offset = 0;
  if (!owner->mHeap.mPool.find(value.getReference(), offset, length)) return nullptr;
  return &owner->mHeap.mItems[offset];
}

inline void Interpreter::copyBits(VmData& slot, const VmData& value) {
  std::memcpy(static_cast<void*>(&slot), static_cast<const void*>(&value), sizeof(VmData));
}

// A value copied into a null slot; the count of a reference into this
// machine's heap (vm, the interpreter's own) is taken in place, as the heap
// itself takes it.
QV_VM_BLOCK_INLINE void Interpreter::copyInto(VirtualMachine& vm, VmData& slot, const VmData& value) {
  if (value.holdsHeapReference() && value.mVMID == vm.mID && vm.mHeap.mItems && !vm.mHeap.mLogging) {
    vm.mHeap.mPool.addRef(value.getReference());
    slot.mVMID = value.mVMID;
    slot.mType = value.mType;
    slot.mInt = value.mInt;
    return;
  }
  slot = value;
}

// A value taken off the stack stored into a heap item: its count moves
// along instead of being taken again and given back; the item's old value
// is released afterwards, as an assignment releases it. A value of a
// machine that is gone is assigned, for the report the assignment makes.
inline void Interpreter::storeTaken(VmData& item, VmData& taken) {
  if (taken.holdsHeapReference() && VirtualMachine::findByID(taken.mVMID) == nullptr) {
    item = taken;
    return;
  }
  const VmData::Fields old = item.detach();
  item.mVMID = taken.mVMID;
  item.mType = taken.mType;
  item.mInt = taken.mInt;
  taken.detach();
  if (old.payload == 0 || !old.type.isReferenceType()) return;
  // A block of this machine's own heap that keeps other counts loses one
  // in place, as the heap's release begins.
  VmHeap& heap = mVM.mHeap;
  if (old.vmID == mVM.mID && mVM.mID != VirtualMachine::kNullID && heap.mItems && !heap.mLogging &&
      heap.mPool.releaseShared(static_cast<PoolReference>(old.payload))) {
    return;
  }
  VmData::releaseFields(old);
}

QV_VM_BLOCK_INLINE void Interpreter::moveTopInto(VmData& item) {
  VmData& top = mStack.mTop[-1];
  item.mVMID = top.mVMID;
  item.mType = top.mType;
  item.mInt = top.mInt;
  top.detach();
  --mStack.mTop;
}

#undef QV_VM_BLOCK_INLINE

#endif
