#ifndef QV_VM_VMMETHOD_H
#define QV_VM_VMMETHOD_H

#include "vm/VmCodeAddress.h"
#include "vm/VmFieldParent.h"
#include "vm/VmTypeSpec.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class VmField;

// One method of a class: its name, where its code starts, its return type
// (code 0 for a SUB) and its parameter types in order. Parameters arrive as
// the field records of the method (addField); they carry no names.
class VmMethod : public VmFieldParent {
public:
  using ParamList = std::vector<VmTypeSpec>;

  VmMethod() = default;
  // A method at that code address, named "Unnamed" until named.
  explicit VmMethod(const VmCodeAddress& address);
  VmMethod(const VmMethod&) = default;
  VmMethod& operator=(const VmMethod&) = default;
  ~VmMethod() override;

  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  const VmCodeAddress& getCodeAddress() const { return mCodeAddress; }
  void setCodeAddress(const VmCodeAddress& address) { mCodeAddress = address; }
  const VmTypeSpec& getType() const { return mType; }
  void setType(const VmTypeSpec& type) { mType = type; }
  bool isPublic() const { return mPublic; }
  void setPublic(bool isPublic) { mPublic = isPublic; }

  ParamList::const_iterator param_begin() const { return mParams.begin(); }
  ParamList::const_iterator param_end() const { return mParams.end(); }
  int32_t param_count() const;

  // Appends the field's type to the parameters; returns a shared placeholder.
  ChuffObj& addField(int32_t fieldID, const std::string& name, const VmField& field) override;

  // Names equal ignoring case, equal return types and equal parameter lists.
  static bool sameSignature(const VmMethod& a, const VmMethod& b);
  static bool differentSignature(const VmMethod& a, const VmMethod& b) { return !sameSignature(a, b); }

private:
  std::string mName;
  VmCodeAddress mCodeAddress;
  VmTypeSpec mType;
  ParamList mParams;
  bool mPublic = true;
};

// "integer function getSpeed(float, array of integer): offset 1a4 in <code>"
// ("SUB getSpeed(...)" for a method without result).
std::ostream& operator<<(std::ostream& out, const VmMethod& method);

#endif
