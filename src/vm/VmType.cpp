/*
 * Turns type codes into text by a linear search of one small table, and reports codes that are not
 * class IDs. Both name lookups share findNames and differ only in the column they read and in
 * their answer for an unlisted code.
 */
#include "vm/VmType.h"

#include "util/ErrorLog.h"

namespace {

// The built-in codes with their constant names and their declared-type
// texts, searched in this order.
struct TypeNames {
  int16_t code;
  const char* symbolic;
  const char* declared;
};

const TypeNames kTypeNames[] = {
    {VMUNKNOWN, "VMUNKNOWN", "SUB"},         {VMINT, "VMINT", "integer"},       {VMFLOAT, "VMFLOAT", "float"},
    {VMARRAY, "VMARRAY", "array"},           {VMSTRING, "VMSTRING", "string"},  {VMHANDLER, "VMHANDLER", "handler"},
    {VMPOOLINDEX, "VMPOOLINDEX", "reference"}, {VMCLASS, "VMCLASS", "class"}, {VMBOOL, "VMBOOL", "boolean"},
};

const TypeNames* findNames(int16_t typeID) {
  for (const TypeNames& entry : kTypeNames) {
    if (entry.code == typeID) return &entry;
  }
  return nullptr;
}

}  // namespace

// Reached from getClassID for codes of 0 and below; the caller gets kNoClassID and carries on
// after the warning.
VmClassID VmType::reportNotAClass() const {
  ErrorLog::printWarning("VmType::getClassID: mTypeID is not a valid class id (%d).\n", mTypeID);
  return kNoClassID;
}

std::string VmType::getSymbolicName(int16_t typeID) {
  const TypeNames* names = findNames(typeID);
  return names != nullptr ? names->symbolic : "<<Unknown type " + std::to_string(typeID) + ">>";
}

// Never null, so a caller may look at the first character untested.
const char* VmType::getTypeName(int16_t typeID) {
  const TypeNames* names = findNames(typeID);
  return names != nullptr ? names->declared : "";
}
