#ifndef QV_VM_VMCLASS_H
#define QV_VM_VMCLASS_H

#include "util/NameTable.h"
#include "vm/VmClassID.h"
#include "vm/VmField.h"
#include "vm/VmFieldParent.h"
#include "vm/VmMethod.h"

#include <cstdint>
#include <string>

class VmCode;

// One loaded ICE class. This is the part values and diagnostics rely on: the
// program-wide class ID it takes from the code manager for its lifetime, its
// name, and its field and method tables indexed by ID (the number of field
// entries is the item count of its objects). Inheritance, ID ranges, pending
// methods and the loader's use of it are built on top of it.
class VmClass : public VmFieldParent {
public:
  explicit VmClass(VmCode* code = nullptr);
  // A copy takes a class ID of its own.
  VmClass(const VmClass& other);
  VmClass& operator=(const VmClass&) = delete;
  ~VmClass() override;

  VmClassID getID() const { return mID; }
  VmCode* getCode() const { return mCode; }
  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }

  // Stores the field at that ID under that name; returns the stored field.
  ChuffObj& addField(int32_t fieldID, const std::string& name, const VmField& field) override;

  NameTable<VmField>& getFields() { return mFields; }
  const NameTable<VmField>& getFields() const { return mFields; }
  NameTable<VmMethod>& getMethods() { return mMethodList; }
  const NameTable<VmMethod>& getMethods() const { return mMethodList; }

  // The method's own name; an unknown ID throws nametableIndexRange.
  const std::string& getMethodName(int32_t methodID) const;

private:
  VmCode* mCode;  // not owned
  VmClassID mID;
  std::string mName;
  NameTable<VmMethod> mMethodList;
  NameTable<VmField> mFields;
};

#endif
