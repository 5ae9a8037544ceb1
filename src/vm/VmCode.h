#ifndef QV_VM_VMCODE_H
#define QV_VM_VMCODE_H

#include "vm/VmCodeBase.h"

#include <string>

// Everything loaded from one .vmf file. This is the part methods and
// diagnostics rely on: its name. The byte code, constant pools, classes and
// the loader are built on top of it.
class VmCode : public VmCodeBase {
public:
  explicit VmCode(const std::string& name = std::string()) : mName(name) {}
  ~VmCode() override;

  const std::string& getName() const { return mName; }

private:
  std::string mName;
};

#endif
