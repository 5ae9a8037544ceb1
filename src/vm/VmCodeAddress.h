#ifndef QV_VM_VMCODEADDRESS_H
#define QV_VM_VMCODEADDRESS_H

#include "vm/VmCodeBase.h"

#include <cstdint>

class VmCode;

// Where a method's code starts: the loaded code that holds it and the byte
// offset of its first instruction. The address does not keep the code
// alive: a method lives in a class of its own code, or of a code that
// references the one holding its body (a subclass of another file's class),
// so holding the code here would only make each code keep itself.
struct VmCodeAddress {
  VmCodeBase* code = nullptr;
  int32_t offset = 0;

  VmCodeAddress() = default;
  VmCodeAddress(VmCodeBase* codeBase, int32_t byteOffset) : code(codeBase), offset(byteOffset) {}

  // The code as a VmCode, or null when it is none.
  VmCode* getCode() const;
};

#endif
