#ifndef QV_VM_VMTYPE_H
#define QV_VM_VMTYPE_H

#include "vm/VmClassID.h"
#include "vm/VmInline.h"

#include <cstdint>
#include <string>

// Type codes of VM values. Codes above 0 are class IDs: an object of that
// class. VMBOOL occurs only in declared types: booleans are held as VMINT
// values 0 and 1.
enum VmTypeCode : int16_t {
  VMUNKNOWN = 0,  // the null object
  VMINT = -1,
  VMFLOAT = -2,
  VMARRAY = -3,
  VMSTRING = -4,
  VMHANDLER = -5,
  VMPOOLINDEX = -6,  // absolute item index into the owner's heap (a field or element slot)
  VMCLASS = -7,      // a class reference; the payload is the class ID
  VMBOOL = -8,
};

// A type code as a value: one signed 16-bit member.
class VmType {
public:
  constexpr VmType() : mTypeID(VMUNKNOWN) {}
  constexpr VmType(int16_t typeID) : mTypeID(typeID) {}  // NOLINT: codes convert freely

  constexpr int16_t getTypeID() const { return mTypeID; }
  constexpr operator int16_t() const { return mTypeID; }  // NOLINT
  constexpr bool isObject() const { return mTypeID > 0; }

  // True for arrays, strings, handlers and objects: the types whose payload
  // is a heap reference. The codes of handlers, strings and arrays follow
  // one another, so they are one range after the objects' test.
  QV_VM_ALWAYS_INLINE constexpr bool isReferenceType() const {
    static_assert(VMSTRING == VMHANDLER + 1 && VMARRAY == VMSTRING + 1, "the heap types' codes are a range");
    return mTypeID > 0 || static_cast<uint16_t>(mTypeID - VMHANDLER) <= static_cast<uint16_t>(VMARRAY - VMHANDLER);
  }

  // The class ID of an object type; any other code is warned about and
  // yields kNoClassID.
  VmClassID getClassID() const { return mTypeID > 0 ? static_cast<VmClassID>(mTypeID) : reportNotAClass(); }

  // The constant name of a code ("VMINT", ...), or "<<Unknown type " code ">>".
  static std::string getSymbolicName(int16_t typeID);
  // The declared-type text of a code: "integer", "array", ... ("SUB" for 0);
  // empty when the code has no such name.
  static const char* getTypeName(int16_t typeID);

private:
  VmClassID reportNotAClass() const;
  int16_t mTypeID;
};

static_assert(sizeof(VmType) == 2, "VmType is one 16-bit code");

#endif
