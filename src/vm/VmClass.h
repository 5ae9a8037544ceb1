#ifndef QV_VM_VMCLASS_H
#define QV_VM_VMCLASS_H

#include "util/NameTable.h"
#include "vm/VmClassID.h"
#include "vm/VmField.h"
#include "vm/VmFieldParent.h"
#include "vm/VmMethod.h"
#include "vm/NativeFunction.h"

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

  // The base class; kNoClassID for a root class.
  VmClassID getParentID() const { return mParent; }
  void setParent(VmClassID parent);
  // The base class through the code manager, or null for a root class.
  VmClass* getParent() const;
  // True for the class's own ID and the IDs of its ancestors; false for
  // kNoClassID.
  bool derivesFrom(VmClassID id) const;

  // The native functions of a class bound to a system class, or null.
  const NativeFunctionTable* getVTable() const { return mVTable; }
  void setVTable(const NativeFunctionTable* table);

  // The declared value type of the field, booleans as integers; an unknown
  // ID throws nametableIndexRange.
  VmType getFieldType(int32_t fieldID) const;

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
  const NativeFunctionTable* mVTable = nullptr;  // not owned
  VmClassID mParent = kNoClassID;
  NameTable<VmMethod> mMethodList;
  NameTable<VmField> mFields;
};

#endif
