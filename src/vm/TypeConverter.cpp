/*
 * Maps each half of a type pair on its own, through the classes of one code file.
 */
#include "vm/TypeConverter.h"

#include "util/ErrorLog.h"
#include "vm/VmCode.h"

VmTypeSpec TypeConverter::convert(int16_t t1, int16_t t2) const { return VmTypeSpec(convertOne(t1), convertOne(t2)); }

VmType TypeConverter::convertOne(int16_t value) const {
  if (value <= 0) return VmType(value);
  const VmClass* cls = mCode.getClassAt(value);
  if (cls == nullptr) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("TypeConverter(" + mCode.getName() + "): cannot find local field type " +
                            std::to_string(value));
    }
    // Thrown whether or not the log is enabled, so no half-converted pair gets out.
    throw TypeNotFound();
  }
  return VmType(cls->getID());
}
