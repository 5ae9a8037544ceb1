/*
 * Holds one class of byte code: its method table, field table, native function table and a parent
 * link. The parent is kept as a class ID, not a pointer, and is looked up through VmCodeManager at
 * each use, so walking up the chain depends on the IDs that the constructors take and the
 * destructor gives back. Methods wait in a pending list until commitPendingMethod moves them into
 * the method table under their final number. Adding a field marks the cached initial values as
 * unknown, and findInitialFields builds them again.
 */
#include "vm/VmClass.h"

#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/TraceBack.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

#include <ostream>
#include <sstream>

namespace {
const char* const kUnknownClassName = "Unknown class name";
const char* const kTraceSource = "VmClass";
}  // namespace

uint32_t VmClass::sCallGuard = 0;
int32_t VmClass::sTracingMachines = 0;

// The machines are counted so that the shared bit stays set until the last one stops tracing: on,
// on, off leaves 1 and the bit set, and the next off clears it. Calls must come in pairs, since an
// extra off takes the count to -1 and the next on would then reach just 0. The other bits of the
// guard are kept.
void VmClass::noteMachineTracing(bool on) {
  sTracingMachines += on ? 1 : -1;
  sCallGuard = sTracingMachines > 0 ? sCallGuard | kMachineTracing : sCallGuard & ~kMachineTracing;
}

namespace {
void noteLogLetters(const bool* letters) {
  VmClass::noteNewObjectsTraced(letters[static_cast<unsigned char>('N')]);
}
}  // namespace

void VmClass::watchLogLetters() {
  // The present letters are applied directly, so the guard is right without waiting for the hook
  // to be called.
  noteLogLetters(ErrorLog::enabledLetters());
  ErrorLog::setFilterHook(&noteLogLetters);
}

VmClass::VmClass(VmCode* code)
    : mCode(code),
      mID(kNoClassID),
      mName(kUnknownClassName),
      mVTable(nullptr),
      mParent(kNoClassID),
      mMethodRange(0, 0),
      mFieldRange(0, 0),
      mDestroyMethod(-1) {
  // The manager is given this object's address, so the ID is taken in the body, once the members
  // have their values.
  mID = VmCodeManager::getInstance().allocateClassID(this);
}

// A copy is a class of its own with a fresh ID; classes that name the original as parent still do.
// The code and native table pointers are shared, and methods still pending are not taken over.
VmClass::VmClass(const VmClass& other)
    : VmFieldParent(other),
      mCode(other.mCode),
      mID(kNoClassID),
      mName(other.mName),
      mVTable(other.mVTable),
      mParent(other.mParent),
      mMethodRange(other.mMethodRange),
      mFieldRange(other.mFieldRange),
      mDestroyMethod(other.mDestroyMethod),
      mMethodList(other.mMethodList),
      mFields(other.mFields) {
  mID = VmCodeManager::getInstance().allocateClassID(this);
}

VmClass::~VmClass() { VmCodeManager::getInstance().releaseClassID(mID); }

VmClass* VmClass::getParent() const {
  if (mParent == kNoClassID) return nullptr;
  return VmCodeManager::getInstance().checkClass(mParent);
}

void VmClass::setParent(VmClassID newIndex) {
  if (newIndex == kNoClassID) ErrorLog::suspend(__FILE__, __LINE__, "! newIndex.isNull()");
  mParent = newIndex;
}

bool VmClass::derivesFrom(VmClassID id) const {
  if (id == kNoClassID) return false;
  // The chain is walked one class at a time; a chain longer than there are
  // class IDs can only be a loop, which is refused rather than followed.
  const VmClass* cls = this;
  // A class counts as deriving from itself, as the first pass tests its own ID. An ID that the
  // manager answers with null ends the walk with false.
  for (int32_t steps = 0; cls != nullptr && steps <= kLastClassID; ++steps) {
    if (cls->mID == id) return true;
    if (cls->mParent == kNoClassID) return false;
    cls = VmCodeManager::getInstance().getClassForID(cls->mParent);
  }
  return false;
}

bool VmClass::derivesFrom(const std::string& className) const {
  if (mCode == nullptr) return false;
  return derivesFrom(mCode->getClassID(className));
}

// Just the pointer is kept, so the table must outlive this class and its copies.
void VmClass::setVTable(const NativeFunctionTable* newVTable) {
  QV_ASSERT(newVTable);
  mVTable = newVTable;
}

VmMethod& VmClass::getMethod(int32_t methodID) {
  CallTrace trace("getMethod", kTraceSource, __LINE__);
  return mMethodList.at(methodID);
}

const VmMethod& VmClass::getMethod(int32_t methodID) const {
  CallTrace trace("getMethod const", kTraceSource, __LINE__);
  return mMethodList.at(methodID);
}

// With Init at 0 and again at 4 the answer is 4; no match gives -1.
int32_t VmClass::findMethod(const std::string& name) const {
  // Two methods share a name when a class's Init takes other parameters
  // than its base's: the class's own, the later one, is meant.
  for (int32_t id = mMethodList.count() - 1; id >= 0; --id) {
    if (sameNameIgnoringCase(mMethodList.getName(id), name)) return id;
  }
  return -1;
}

const std::string& VmClass::getMethodName(int32_t methodID) const {
  CallTrace trace("getMethodName", kTraceSource, __LINE__);
  return mMethodList.at(methodID).getName();
}

void VmClass::getMethodOffset(int32_t index, VmCodeAddress& out) const {
  CallTrace trace("getMethodOffset", kTraceSource, __LINE__);
  // The index comes from byte code, so a bad one is reported here and the
  // table's range error then ends the run; it never ends the program.
  if (index < 0 || index >= mMethodList.count()) {
    ErrorLog::printError("VmClass(%s)::getMethodOffset(%d): no such method, the class has %d\n", mName.c_str(), index,
                         mMethodList.count());
  }
  // With three methods, index 3 is reported above and fails here, before out is written or the
  // table dumped.
  out = mMethodList.at(index).getCodeAddress();
  if (ErrorLog::isEnabled('O')) {
    ErrorLog::printString("VmClass(" + mName + ")::getMethodOffset(" + std::to_string(index) +
                          "): dump of method table:");
    for (int i = 0; i < mMethodList.count(); ++i) {
      std::ostringstream line;
      line << "mMethodList[" << i << "]: " << mMethodList.at(i);
      ErrorLog::printString(line.str());
    }
  }
}

ChuffObj& VmClass::addField(int32_t fieldID, const std::string& name, const VmField& field) {
  CallTrace trace("addField", kTraceSource, __LINE__);
  mInitialFieldsState = kInitialFieldsUnknown;
  mFields.set(fieldID, name, field);
  return mFields.at(fieldID);
}

// Fills one start value per field in table order: an int and a float field get a VmData of their
// type, other types an empty one. A single string field empties the whole list and marks it not
// plain. The state must be read along with the list, because a class without fields also has an
// empty list yet is plain.
void VmClass::findInitialFields() const {
  mInitialFields.clear();
  mInitialFields.reserve(static_cast<size_t>(mFields.count()));
  mInitialFieldsState = kInitialFieldsPlain;
  for (const auto& field : mFields) {
    const VmType type = storedType(field.second);
    if (type == VMSTRING) {
      mInitialFieldsState = kInitialFieldsNotPlain;
      mInitialFields.clear();
      return;
    }
    mInitialFields.push_back(type == VMFLOAT || type == VMINT ? VmData(type) : VmData());
  }
}

int32_t VmClass::findField(const std::string& name) const { return mFields.find(name); }

const VmField& VmClass::getField(int32_t fieldID) const { return mFields.at(fieldID); }

const std::string& VmClass::getFieldName(int32_t fieldID) const { return mFields.getName(fieldID); }

VmType VmClass::getFieldType(int32_t fieldID) const {
  CallTrace trace("getFieldType", kTraceSource, __LINE__);
  return fieldTypeAt(fieldID);
}

// The answer refers to the queued copy, not to the argument, and is no longer valid once that
// entry is committed.
VmMethod& VmClass::addPendingMethod(int32_t methodID, bool declaredOverride, const VmMethod& method) {
  mPending.push_back(PendingMethod{methodID, declaredOverride, method});
  return mPending.back().mMethod;
}

// The number passed in decides the slot, not the one stored in the entry. The method is copied to
// the table before the erase, which destroys it; a loop over the pending list must go on from the
// returned position.
VmClass::PendingList::iterator VmClass::commitPendingMethod(int32_t methodID, PendingList::iterator position) {
  mMethodList.set(methodID, position->mMethod.getName(), position->mMethod);
  return mPending.erase(position);
}

void VmClass::print(std::ostream& out) const {
  out << "Parent class: " << mParent << "\n";
  out << "Fields: \n";
  {
    CallTrace trace("printing fields", kTraceSource, __LINE__);
    for (int i = 0; i < mFields.count(); ++i) {
      out << "  ";
      mFields.at(i).print(out);
    }
  }
  out << "Methods: \n";
  {
    CallTrace trace("printing methods", kTraceSource, __LINE__);
    for (int i = 0; i < mMethodList.count(); ++i) out << "  " << mMethodList.at(i) << "\n";
  }
}
