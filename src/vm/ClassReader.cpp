/*
 * Turns the class records of a code file into usable classes while the code loads. readData checks
 * a record's number and name, then either builds a new class on top of its base or resolves one
 * that lives in other code. Both ways end in mInfo, which the reader keeps and hands out by
 * pointer, so the next record overwrites it. Whenever null is returned, setFailed has been called
 * first.
 */
#include "vm/ClassReader.h"

#include "util/ErrorLog.h"
#include "util/TraceBack.h"
#include "vm/FixIDsMap.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

namespace {

const char* const kTraceSource = "ClassReader";

// Indices into mFixIDs; the order must match the array the loader passes in.
enum FixKind { kMethodIDs = 0, kFieldIDs = 1 };

// A class name, or the name of a procedure's stack-frame class: the class
// name and the procedure name joined by one dot.
bool isCompiledClassName(const std::string& name) {
  // Only the first dot splits: "Outer.inner" is tested as "Outer" and "inner", and a further dot
  // stays in the second part for isClassName to judge.
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return VmCodeManager::isClassName(name);
  return VmCodeManager::isClassName(name.substr(0, dot)) && VmCodeManager::isClassName(name.substr(dot + 1));
}

}  // namespace

ClassReader::ClassReader(ChuffReader& reader, VmCode& code, FixIDsMap* fixIDs)
    : VMFClassReader(reader), mCode(code), mFixIDs(fixIDs) {
  mInfo.clear();
  mInfo.mVmCode = &code;
}

ClassReader::~ClassReader() = default;

// The failure is marked in every case; only the message depends on the 'e' log switch. The null
// result lets callers return the call directly.
ChuffObj* ClassReader::corrupt(const std::string& why) {
  setFailed();
  if (ErrorLog::isEnabled('e')) {
    ErrorLog::printString("CORRUPTED ASSET?: ClassReader::readData(" + mCode.getName() + "): class " + getName() +
                          " (" + std::to_string(getID()) + "): " + why);
  }
  return nullptr;
}

ChuffObj* ClassReader::readData(const std::string&, ChuffObj*, uint32_t, ChuffIStream& in) {
  if (!readRecord(in)) {
    setFailed();
    ErrorLog::printError("ClassReader::readData(%s) couldn't read data from chunk type CL\n", mCode.getName().c_str());
    return nullptr;
  }
  mInfo.clear();
  mInfo.mVmCode = &mCode;
  // Class numbers and names come from the file: each number names one
  // class, and names are identifiers (frame classes two of them).
  if (!mCode.getClassTable().getName(getID()).empty()) return corrupt("class number used twice");
  if (!isCompiledClassName(getName())) return corrupt("not a class name");
  // Selected before the branch below, so external classes claim their number in both maps too.
  if (!mFixIDs[kMethodIDs].selectClass(getID()) || !mFixIDs[kFieldIDs].selectClass(getID())) {
    return corrupt("class number used twice");
  }
  return isDefinition() ? defineClass() : enterExternalClass();
}

ChuffObj* ClassReader::defineClass() {
  // Ranges exclude their end, so first equal to end is a class without members of its own and
  // passes.
  if (getFirstFieldID() > getEndFieldID() || getFirstMethodID() > getEndMethodID()) {
    return corrupt("member ID range ends before it starts");
  }
  VmClass* base = nullptr;
  if (getParentID() != 0) {
    CallTrace trace("globalParentID", kTraceSource, __LINE__);
    // A class that names itself as its base leaves base null and is rejected like an unknown
    // number.
    if (getParentID() != getID()) base = mCode.getClassAt(getParentID());
    if (base == nullptr)
      return corrupt("base class number " + std::to_string(getParentID()) + " is no class of the file");
  }
  VmClass& cls = mCode.defineClass(getID(), getName());
  cls.setFieldRange(getFirstFieldID(), getEndFieldID());
  cls.setMethodRange(getFirstMethodID(), getEndMethodID());
  if (base != nullptr && !inheritFrom(cls, *base)) return nullptr;
  mInfo.mCurrentFieldParent = &cls;
  return &mInfo;
}

// Returns false only after corrupt() has reported the reason, so defineClass just passes null on.
bool ClassReader::inheritFrom(VmClass& cls, const VmClass& base) {
  cls.setParent(base.getID());
  const std::string prefix = "ClassReader::readData(" + mCode.getName() + "): subclass " + cls.getName() +
                             "'s base class " + base.getName() + " has added ";
  // Example: own fields compiled as 10 to 13 while the base now ends at 12 give a bump of 2 and
  // the range 12 to 15. The signed 64-bit difference keeps a base that ends lower negative instead
  // of wrapping to a huge bump.
  const int64_t fieldBump = static_cast<int64_t>(base.getFieldRange().second) - getFirstFieldID();
  if (fieldBump > 0) {
    // The moved end may equal the limit, being exclusive. The test must precede the narrowing
    // casts below.
    if (getEndFieldID() + fieldBump > FixIDsMap::kIDLimit) {
      corrupt("field IDs beyond 16 bits");
      return false;
    }
    mInfo.fieldBump = static_cast<int32_t>(fieldBump);
    if (ErrorLog::isEnabled('I')) ErrorLog::printString(prefix + std::to_string(fieldBump) + " fields");
    cls.setFieldRange(static_cast<uint32_t>(getFirstFieldID() + fieldBump),
                      static_cast<uint32_t>(getEndFieldID() + fieldBump));
  }
  const int64_t methodBump = static_cast<int64_t>(base.getMethodRange().second) - getFirstMethodID();
  if (methodBump > 0) {
    mInfo.methodBump = static_cast<int32_t>(methodBump);
    if (ErrorLog::isEnabled('I')) ErrorLog::printString(prefix + std::to_string(methodBump) + " methods");
  }
  const NameTable<VmField>& fields = base.getFields();
  // Copied under the same index, so an inherited member has one index in base and subclass.
  for (int i = 0; i < fields.count(); ++i) cls.addField(i, fields.getName(i), fields.at(i));
  const NameTable<VmMethod>& methods = base.getMethods();
  for (int i = 0; i < methods.count(); ++i) cls.getMethods().set(i, methods.getName(i), methods.at(i));
  // A base defined earlier in the same file still has its methods pending;
  // the subclass takes them over once the base has placed them.
  return true;
}

ChuffObj* ClassReader::enterExternalClass() {
  VmCodeManager& manager = VmCodeManager::getInstance();
  VmClassID loaded = kNoClassID;
  VmClass* cls = nullptr;
  if (manager.loadClass(getName(), loaded) == VmCodeManager::kFound) cls = manager.checkClass(loaded);
  if (cls == nullptr) {
    setFailed();
    ErrorLog::printError("ClassReader::readData(%s) couldn't load external class %s\n", mCode.getName().c_str(),
                         getName().c_str());
    return nullptr;
  }
  if (ErrorLog::isEnabled('v')) ErrorLog::printString("Resuming " + mCode.getName());
  // Ties the file's own number to the ID the manager gave the class; the two need not be equal.
  mCode.getClassTable().set(getID(), getName(), loaded);
  mCode.addReferencedCode(RCPtr<VmCode>(cls->getCode()));
  // No bump is set here, and the record's member ranges go unused.
  mInfo.mCurrentFieldParent = cls;
  return &mInfo;
}
