#ifndef QV_VM_VMFIELDPARENT_H
#define QV_VM_VMFIELDPARENT_H

#include "assets/ChuffObj.h"

#include <cstdint>
#include <string>

class VmField;

// What receives field records while a .vmf file is read: a class takes its
// fields, a method its parameters and locals.
class VmFieldParent : public ChuffObj {
public:
  ~VmFieldParent() override;
  virtual ChuffObj& addField(int32_t fieldID, const std::string& name, const VmField& field) = 0;
};

#endif
