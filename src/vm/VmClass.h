#ifndef QV_VM_VMCLASS_H
#define QV_VM_VMCLASS_H

#include "util/NameTable.h"
#include "vm/NativeFunction.h"
#include "vm/VmClassID.h"
#include "vm/VmCodeAddress.h"
#include "vm/VmData.h"
#include "vm/VmField.h"
#include "vm/VmFieldParent.h"
#include "vm/VmInline.h"
#include "vm/VmMethod.h"
#include "vm/VmType.h"

#include <cstdint>
#include <iosfwd>
#include <list>
#include <string>
#include <utility>
#include <vector>

class VmCode;

// One loaded ICE class: its name, its base class, its methods and fields
// addressed by numeric ID, the ID ranges the class itself introduces, the
// method run when one of its objects is destroyed and, for the shadows of
// the system classes, the table of native methods.
//
// Every class object takes a program-wide class ID from the code manager
// when it is constructed (a copy takes a new one) and gives it back when it
// is destroyed, so a class ID found in a value or an operand leads back to
// the class. The number of field entries is the item count of its objects.
class VmClass : public VmFieldParent {
public:
  using IDRange = std::pair<uint32_t, uint32_t>;  // first, end (exclusive)

  // A method definition read from a file and not yet placed at its final ID.
  struct PendingMethod {
    int32_t mMethodID;
    bool mDeclaredOverride;  // compiled as an override of a base method
    VmMethod mMethod;
  };
  using PendingList = std::list<PendingMethod>;

  explicit VmClass(VmCode* code = nullptr);
  // Copies everything but the pending methods; the copy has its own ID.
  VmClass(const VmClass& other);
  VmClass& operator=(const VmClass&) = delete;
  ~VmClass() override;

  // Counts every change that may send a call elsewhere: a class made or
  // gone (an ID then names another class, or none) and a method table
  // taken for change. The interpreter keeps what its call sites found only
  // while the count stays as it was then.
  static uint32_t callTargetChanges() { return sCallGuard & kCallTargetChangesMask; }
  static void noteCallTargetsChanged() {
    sCallGuard = (sCallGuard & ~kCallTargetChangesMask) | ((sCallGuard + 1) & kCallTargetChangesMask);
  }
  // The count of changes with a bit set while any machine traces or logs
  // its heap (kMachineTracing) and one while the log traces new objects
  // (kNewObjectsTraced): a call site's count equals it only while the
  // interpreter may make its frames again at once, and returns may be
  // quiet while kMachineTracing is clear. Kept up to date by the setters
  // of those settings, so the interpreter reads one word.
  static constexpr uint32_t kMachineTracing = 1u << 31;
  static constexpr uint32_t kNewObjectsTraced = 1u << 30;
  static constexpr uint32_t kCallTargetChangesMask = kNewObjectsTraced - 1;
  static uint32_t callGuard() { return sCallGuard; }
  // A machine's tracing or heap logging turned on (true) or off (false).
  static void noteMachineTracing(bool on);
  static void noteNewObjectsTraced(bool on) {
    sCallGuard = on ? sCallGuard | kNewObjectsTraced : sCallGuard & ~kNewObjectsTraced;
  }
  // Reads the log's trace of new objects now and after every change of
  // the log's letters.
  static void watchLogLetters();

  VmClassID getID() const { return mID; }
  VmCode* getCode() const { return mCode; }
  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }

  // Inheritance. A class derives from itself; nothing derives from -1.
  VmClassID getParentID() const { return mParent; }
  VmClass* getParent() const;
  void setParent(VmClassID newIndex);
  bool derivesFrom(VmClassID id) const;
  // Resolves the name through the defining code, which may load the class.
  bool derivesFrom(const std::string& className) const;

  IDRange getMethodRange() const { return mMethodRange; }
  void setMethodRange(uint32_t first, uint32_t end) { mMethodRange = IDRange(first, end); }
  IDRange getFieldRange() const { return mFieldRange; }
  void setFieldRange(uint32_t first, uint32_t end) { mFieldRange = IDRange(first, end); }

  int32_t getDestroyMethod() const { return mDestroyMethod; }
  void setDestroyMethod(int32_t methodID) {
    noteCallTargetsChanged();
    mDestroyMethod = methodID;
  }

  // The native functions of a class bound to a system class, or null.
  const NativeFunctionTable* getVTable() const { return mVTable; }
  void setVTable(const NativeFunctionTable* newVTable);

  // Methods by method ID; a bad ID throws nametableIndexRange.
  VmMethod& getMethod(int32_t methodID);
  const VmMethod& getMethod(int32_t methodID) const;
  // The method ID of the method with that name (any letter case), or -1.
  int32_t findMethod(const std::string& name) const;
  const std::string& getMethodName(int32_t methodID) const;
  // Where the method's body is: its code (shared) and byte offset.
  void getMethodOffset(int32_t index, VmCodeAddress& out) const;
  // Taken for change, the table may move methods: calls found before are
  // looked up again.
  NameTable<VmMethod>& getMethods() {
    noteCallTargetsChanged();
    return mMethodList;
  }
  const NameTable<VmMethod>& getMethods() const { return mMethodList; }

  // Stores the field at that ID under that name; returns the stored field.
  ChuffObj& addField(int32_t fieldID, const std::string& name, const VmField& field) override;
  int32_t findField(const std::string& name) const;
  const VmField& getField(int32_t fieldID) const;
  // The field's name, or an empty name for an ID outside the table.
  const std::string& getFieldName(int32_t fieldID) const;
  // The field's value type; booleans are held as integers.
  VmType getFieldType(int32_t fieldID) const;
  // The same without a trace record, for a field number inside the table:
  // object allocation sets up every field by it.
  VmType fieldTypeAt(int32_t fieldID) const { return storedType(mFields.at(fieldID)); }
  // The type a field's value is stored as: a boolean as an integer.
  static VmType storedType(const VmField& field) {
    const VmType type = field.getType().getType();
    return type == VMBOOL ? VmType(VMINT) : type;
  }
  // The table may change through this reference: the field types kept
  // for object set-up are worked out again on the next use.
  NameTable<VmField>& getFields() {
    mInitialFieldsState = kInitialFieldsUnknown;
    noteCallTargetsChanged();
    return mFields;
  }
  const NameTable<VmField>& getFields() const { return mFields; }
  // The items a new object starts with, in field order: a number field's
  // zero, null for every other field; none when some field needs more than
  // that (a string field gets an empty string block of its own). The items
  // hold no heap reference.
  QV_VM_ALWAYS_INLINE const std::vector<VmData>* initialFields() const {
    if (mInitialFieldsState == kInitialFieldsPlain) return &mInitialFields;
    if (mInitialFieldsState == kInitialFieldsUnknown) findInitialFields();
    return mInitialFieldsState == kInitialFieldsPlain ? &mInitialFields : nullptr;
  }

  // Method definitions waiting for the loader to place them.
  VmMethod& addPendingMethod(int32_t methodID, bool declaredOverride, const VmMethod& method);
  PendingList::iterator pendingBegin() { return mPending.begin(); }
  PendingList::iterator pendingEnd() { return mPending.end(); }
  PendingList::const_iterator pendingBegin() const { return mPending.begin(); }
  PendingList::const_iterator pendingEnd() const { return mPending.end(); }
  // Stores the pending method at that method ID under its own name and
  // takes it off the list; returns the position after it.
  PendingList::iterator commitPendingMethod(int32_t methodID, PendingList::iterator position);

  // "Parent class: ", "Fields: " and "Methods: ", each followed by its
  // entries in ID order.
  void print(std::ostream& out) const;

private:
  static uint32_t sCallGuard;
  static int32_t sTracingMachines;
  enum InitialFieldsState : uint8_t { kInitialFieldsUnknown, kInitialFieldsPlain, kInitialFieldsNotPlain };
  void findInitialFields() const;

  VmCode* mCode;  // not owned
  VmClassID mID;
  std::string mName;
  const NativeFunctionTable* mVTable;  // not owned
  VmClassID mParent;
  IDRange mMethodRange;
  IDRange mFieldRange;
  int32_t mDestroyMethod;
  NameTable<VmMethod> mMethodList;
  NameTable<VmField> mFields;
  PendingList mPending;
  // Worked out from mFields on first use; reset whenever mFields may change.
  mutable std::vector<VmData> mInitialFields;
  mutable InitialFieldsState mInitialFieldsState = kInitialFieldsUnknown;
};

#endif
