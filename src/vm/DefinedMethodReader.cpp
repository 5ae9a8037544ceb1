/*
 * Turns a method-body record into a pending method of the class it sits under, then gives the
 * field records below it their context. The parent is checked first, then the record is read, and
 * only a class belonging to this code is accepted. Each failure leaves the reader failed and
 * returns null. Success returns the one info object held by the reader, which the next record
 * overwrites.
 */
#include "vm/DefinedMethodReader.h"

#include "util/ErrorLog.h"
#include "vm/TypeConverter.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"

namespace {
const char* const kReaderName = "DefinedMethodReader";
}

DefinedMethodReader::DefinedMethodReader(ChuffReader& reader, VmCode& code)
    : VMFDefinedMethodReader(reader), mCode(code) {
  mInfo.clear();
  mInfo.mVmCode = &code;
}

DefinedMethodReader::~DefinedMethodReader() = default;

ChuffObj* DefinedMethodReader::readData(const std::string&, ChuffObj* parent, uint32_t, ChuffIStream& in) {
  const CurrentClassInfo* classInfo = CurrentClassInfo::ofRecord(parent, *this, kReaderName, mCode.getName());
  if (classInfo == nullptr) return nullptr;
  if (!readRecord(in)) {
    setFailed();
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("DefinedMethodReader::readData(" + mCode.getName() +
                            "): error reading chunk from VMF file");
    }
    return nullptr;
  }
  // Bodies belong to the classes this file defines; another file's class
  // is never changed by this one.
  VmClass* cls = classInfo->currentClass();
  if (cls == nullptr || cls->getCode() != &mCode) {
    setFailed();
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("CORRUPTED ASSET?: DefinedMethodReader::readData(" + mCode.getName() + "): method " +
                            getName() + " outside a class defined in the file");
    }
    return nullptr;
  }
  // IDs below the class's own range belong to its base: with a range starting at 12, ID 5 is an
  // override and ID 12 is not.
  const bool inherited = getID() < cls->getMethodRange().first;
  VmMethod& method =
      cls->addPendingMethod(getID(), inherited, VmMethod(VmCodeAddress(&mCode, static_cast<int32_t>(getCodeOffset()))));
  method.setName(getName());
  method.setPublic(isPublic());
  try {
    method.setType(TypeConverter(mCode).convert(getType1(), getType2()));
  } catch (const TypeConverter::TypeNotFound&) {
    setFailed();
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("DefinedMethodReader::readData(" + mCode.getName() + ", " + cls->getName() + "." +
                            getName() + "): bad VMF file (forward ID reference)");
    }
    return nullptr;
  }
  // Clearing also zeroes both bumps, so parameter and local IDs are not shifted. Only the method's
  // address is kept, so it must not move while its field records are read.
  mInfo.clear();
  mInfo.mVmCode = &mCode;
  mInfo.mCurrentFieldParent = &method;
  return &mInfo;
}
