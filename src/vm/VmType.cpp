#include "vm/VmType.h"

#include "util/ErrorLog.h"

namespace {

struct SymbolicName {
  int16_t code;
  const char* name;
};

const SymbolicName kSymbolicNames[] = {
    {VMUNKNOWN, "VMUNKNOWN"}, {VMINT, "VMINT"},       {VMFLOAT, "VMFLOAT"},
    {VMARRAY, "VMARRAY"},     {VMSTRING, "VMSTRING"}, {VMHANDLER, "VMHANDLER"},
    {VMPOOLINDEX, "VMPOOLINDEX"}, {VMCLASS, "VMCLASS"}, {VMBOOL, "VMBOOL"},
};

}  // namespace

VmClassID VmType::getClassID() const {
  if (mTypeID <= 0) {
    ErrorLog::printWarning("VmType::getClassID: mTypeID is not a valid class id (%d).\n", mTypeID);
    return kNoClassID;
  }
  return mTypeID;
}

std::string VmType::getSymbolicName(int16_t typeID) {
  for (const SymbolicName& entry : kSymbolicNames) {
    if (entry.code == typeID) return entry.name;
  }
  return "<<Unknown type " + std::to_string(typeID) + ">>";
}
