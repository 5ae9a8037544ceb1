#ifndef QV_VM_INTERPRETERBLOCKS_H
#define QV_VM_INTERPRETERBLOCKS_H

#include "vm/Interpreter.h"
#include "vm/VirtualMachine.h"
#include "vm/VmData.h"
#include "vm/VmHeap.h"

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

#endif
