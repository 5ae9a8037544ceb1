#include "vm/CurrentClassInfo.h"

#include "util/ErrorLog.h"
#include "assets/VMFChunkReader.h"
#include "vm/VmClass.h"

CurrentClassInfo::~CurrentClassInfo() = default;

void CurrentClassInfo::clear() {
  mCurrentFieldParent = nullptr;
  methodBump = 0;
  fieldBump = 0;
}

CurrentClassInfo* CurrentClassInfo::ofRecord(ChuffObj* parent, VMFChunkReader& reader, const char* readerName,
                                             const std::string& codeName) {
  // The nesting comes from the file, so a record in the wrong place is a
  // corrupt file, not a program error.
  auto* classInfo = dynamic_cast<CurrentClassInfo*>(parent);
  if (classInfo == nullptr || classInfo->mVmCode == nullptr || classInfo->mCurrentFieldParent == nullptr) {
    reader.setFailed();
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString(std::string("CORRUPTED ASSET?: ") + readerName + "::readData(" + codeName +
                            "): record outside a class or method record");
    }
    return nullptr;
  }
  return classInfo;
}

VmClass* CurrentClassInfo::currentClass() const { return dynamic_cast<VmClass*>(mCurrentFieldParent); }
