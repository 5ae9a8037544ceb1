#ifndef QV_VM_TYPECONVERTER_H
#define QV_VM_TYPECONVERTER_H

#include "vm/VmTypeSpec.h"

#include <cstdint>

class VmCode;

// Turns a type pair of a file (t1, t2) into a declared type of loaded
// classes: values above 0 are file-local class numbers and become the IDs
// of the classes they name; the other values are built-in type codes.
class TypeConverter {
public:
  // Raised when a class number names no class of the file (yet).
  struct TypeNotFound {};

  explicit TypeConverter(const VmCode& code) : mCode(code) {}
  VmTypeSpec convert(int16_t t1, int16_t t2) const;

private:
  VmType convertOne(int16_t value) const;

  const VmCode& mCode;
};

#endif
