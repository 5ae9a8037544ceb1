// Compiled alone: its kReaderName has the name of another reader's constant here.
#include "vm/ReferencedMethodReader.h"

#include "util/ErrorLog.h"
#include "vm/CurrentClassInfo.h"
#include "vm/FixIDsMap.h"
#include "vm/TypeConverter.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmTypeSpec.h"

namespace {

// Goes only to the class lookup below. prefix() in the header spells the same text itself, so a
// rename has to change both places.
const char* const kReaderName = "ReferencedMethodReader";

// "SUB" for a method without result, else "function returning <type>".
std::string methodText(const VmTypeSpec& type) {
  return type.getType() == VMUNKNOWN ? std::string("SUB") : "function returning " + toString(type);
}

}  // namespace

ReferencedMethodReader::~ReferencedMethodReader() = default;

ChuffObj* ReferencedMethodReader::readData(const std::string&, ChuffObj* parent, uint32_t, ChuffIStream& in) {
  // Looked up before readRecord, so without class info the record ends in nullptr and this method
  // has taken nothing from the stream.
  const CurrentClassInfo* classInfo = CurrentClassInfo::ofRecord(parent, *this, kReaderName, mCode.getName());
  if (classInfo == nullptr) return nullptr;
  if (!readRecord(in)) return failWith(prefix() + "error reading chunk from VMF file");
  const VmClass* cls = classInfo->currentClass();
  if (cls == nullptr)
    return failWith("CORRUPTED ASSET?: " + prefix() + "method reference " + getName() + " under a method");

  const std::string where = cls->getName() + "." + getName();
  // Built once for all the checks below. It needs getName(), so it has to come after readRecord
  // has filled the record.
  const std::string incompatible = prefix() + "file is INCOMPATIBLE and must be recompiled; referenced method " + where;
  const int32_t index = cls->findMethod(getName());
  if (index < 0) return failWith(incompatible + " no longer exists");
  const VmMethod& method = cls->getMethod(index);
  if (!method.isPublic()) return failWith(incompatible + " has been changed to private");

  // The types stored in the file are converted with mCode before they are compared with those of
  // the class as it is now. A type that can't be found yet is a forward reference: it is logged if
  // 'e' is enabled, its comparison is skipped, and the record can still succeed.
  const TypeConverter converter(mCode);
  try {
    const VmTypeSpec type = converter.convert(getType1(), getType2());
    if (type != method.getType()) {
      return failWith(incompatible + " has changed from " + methodText(type) + " to " + methodText(method.getType()));
    }
  } catch (const TypeConverter::TypeNotFound&) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("ReferencedMethodReader::readData(" + mCode.getName() + ", " + where +
                            "): forward ID reference, can't validate return type");
    }
  }
  // The counts must agree before the loop, because param is stepped along there without being
  // compared with an end. With 2 parameters in the file and 3 in the class, the message says "from
  // 2 to 3 parameters".
  const int32_t count = method.param_count();
  if (getParamCount() != count) {
    return failWith(incompatible + " has changed from " + std::to_string(getParamCount()) + " to " +
                    std::to_string(count) + " parameters");
  }
  auto param = method.param_begin();
  for (size_t k = 0; k < getParams().size(); ++k, ++param) {
    // Messages count parameters from 1, so k = 0 is reported as parameter 1.
    const std::string number = std::to_string(k + 1);
    // The try sits inside the loop, so an unresolved type skips the check of this one parameter
    // and the later ones are still compared.
    try {
      const VmTypeSpec type = converter.convert(getParams()[k].first, getParams()[k].second);
      if (type != *param) {
        return failWith(incompatible + "'s parameter " + number + " has changed from " + toString(type) + " to " +
                        toString(*param));
      }
    } catch (const TypeConverter::TypeNotFound&) {
      if (ErrorLog::isEnabled('e')) {
        ErrorLog::printString("ReferencedMethodReader::readData(" + mCode.getName() + ", " + where + ", param " +
                              number + "): forward ID reference, can't validate type");
      }
    }
  }
  // A method found at its old ID needs no patch. If the file says 4 and the class now has it at 7,
  // the pair (4, 7) is recorded.
  if (index != getID()) {
    if (ErrorLog::isEnabled('I')) {
      ErrorLog::printString("VMF " + mCode.getName() + ": referenced method " + where + " has changed ID from " +
                            std::to_string(getID()) + " to " + std::to_string(index));
    }
    // The range test has to run before the cast, since uint16_t would turn 65537 into 1 without
    // notice. index is not negative here, so the unsigned comparison is exact.
    if (static_cast<uint32_t>(index) >= FixIDsMap::kIDLimit ||
        !mFixIDs.addPatch(getID(), static_cast<uint16_t>(index))) {
      return failWith("CORRUPTED ASSET?: " + prefix() + "method ID " + std::to_string(getID()) +
                      " referenced as two methods");
    }
  }
  return sharedEmptyObject();
}
