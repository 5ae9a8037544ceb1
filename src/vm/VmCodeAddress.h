#ifndef QV_VM_VMCODEADDRESS_H
#define QV_VM_VMCODEADDRESS_H

#include "util/RCPtr.h"
#include "vm/VmCodeBase.h"

#include <cstdint>

class VmCode;

// Where a method's code starts: the loaded code that holds it (shared) and
// the byte offset of its first instruction.
struct VmCodeAddress {
  RCPtr<VmCodeBase> code;
  int32_t offset = 0;

  VmCodeAddress() = default;
  VmCodeAddress(VmCodeBase* codeBase, int32_t byteOffset) : code(codeBase), offset(byteOffset) {}

  // The code as a VmCode, or null when it is none.
  VmCode* getCode() const;
};

#endif
