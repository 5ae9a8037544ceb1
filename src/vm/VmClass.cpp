#include "vm/VmClass.h"

#include "util/ErrorLog.h"
#include "vm/VmCodeManager.h"

namespace {
const char* const kUnknownClassName = "Unknown class name";
}

VmClass::VmClass(VmCode* code)
    : mCode(code), mID(kNoClassID), mName(kUnknownClassName) {
  mID = VmCodeManager::getInstance().allocateClassID(this);
}

VmClass::VmClass(const VmClass& other)
    : VmFieldParent(other),
      mCode(other.mCode),
      mID(kNoClassID),
      mName(other.mName),
      mVTable(other.mVTable),
      mParent(other.mParent),
      mMethodList(other.mMethodList),
      mFields(other.mFields) {
  mID = VmCodeManager::getInstance().allocateClassID(this);
}

VmClass::~VmClass() { VmCodeManager::getInstance().releaseClassID(mID); }

ChuffObj& VmClass::addField(int32_t fieldID, const std::string& name, const VmField& field) {
  mFields.set(fieldID, name, field);
  return mFields.at(fieldID);
}

const std::string& VmClass::getMethodName(int32_t methodID) const { return mMethodList.at(methodID).getName(); }

void VmClass::setParent(VmClassID newIndex) {
  if (newIndex == kNoClassID) ErrorLog::suspend(__FILE__, __LINE__, "! newIndex.isNull()");
  mParent = newIndex;
}

VmClass* VmClass::getParent() const {
  if (mParent == kNoClassID) return nullptr;
  return VmCodeManager::getInstance().checkClass(mParent);
}

bool VmClass::derivesFrom(VmClassID id) const {
  if (id == kNoClassID) return false;
  // The chain is walked one class at a time; a chain longer than there are
  // class IDs can only be a loop, which is refused rather than followed.
  const VmClass* cls = this;
  for (int32_t steps = 0; cls != nullptr && steps <= kLastClassID; ++steps) {
    if (cls->mID == id) return true;
    if (cls->mParent == kNoClassID) return false;
    cls = VmCodeManager::getInstance().getClassForID(cls->mParent);
  }
  return false;
}

void VmClass::setVTable(const NativeFunctionTable* newVTable) {
  if (newVTable == nullptr) ErrorLog::suspend(__FILE__, __LINE__, "newVTable");
  mVTable = newVTable;
}

VmType VmClass::getFieldType(int32_t fieldID) const {
  const VmType type = mFields.at(fieldID).getType().getType();
  return type == VMBOOL ? VmType(VMINT) : type;
}
