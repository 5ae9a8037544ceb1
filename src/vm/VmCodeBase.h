#ifndef QV_VM_VMCODEBASE_H
#define QV_VM_VMCODEBASE_H

#include "util/RCObject.h"

// The reference-counted base of loaded code, as method code addresses hold
// it.
class VmCodeBase : public RCObject {
public:
  ~VmCodeBase() override;
};

#endif
