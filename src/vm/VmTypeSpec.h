#ifndef QV_VM_VMTYPESPEC_H
#define QV_VM_VMTYPESPEC_H

#include "vm/VmType.h"

#include <iosfwd>
#include <string>

// The declared type of a field, parameter or method result: a type code and,
// for arrays only, the element type.
class VmTypeSpec {
public:
  constexpr VmTypeSpec() = default;
  constexpr VmTypeSpec(VmType type, VmType elementType = VmType()) : mType(type), mElementType(elementType) {}  // NOLINT

  constexpr VmType getType() const { return mType; }
  constexpr VmType getElementType() const { return mElementType; }

  // Equal type codes and, for arrays, equal element types.
  bool operator==(const VmTypeSpec& other) const {
    return mType == other.mType && (mType != VMARRAY || mElementType == other.mElementType);
  }
  bool operator!=(const VmTypeSpec& other) const { return !(*this == other); }

private:
  VmType mType;
  VmType mElementType;  // meaningful only when mType is VMARRAY
};

static_assert(sizeof(VmTypeSpec) == 4, "VmTypeSpec is two type codes");

// The declared type as text: a class name for class IDs ("<<unknown class ID
// N>>" when no such class is loaded), the type name otherwise ("<<unknown type
// value N>>" for other codes), and " of " the element type for arrays.
std::ostream& operator<<(std::ostream& out, const VmTypeSpec& spec);
// The same as a string.
std::string toString(const VmTypeSpec& spec);

#endif
