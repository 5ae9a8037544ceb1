#include "vm/VmClass.h"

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
