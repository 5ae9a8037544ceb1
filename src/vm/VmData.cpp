/*
 * Implements the machine's value: a VM ID, a type and a 32-bit payload that holds an integer, the
 * bits of a float, an index or a reference to a counted heap block. Constructors take over the
 * reference of the block they allocate, while copies and assignments add one of their own. Changes
 * of content save the old fields, put the new ones in place and release the old reference last,
 * through releaseFields. Items of arrays, handlers and objects are reached through item, and
 * single heap slots through poolItem. A value finds its heap by VM ID, so each access must allow
 * for a machine that no longer exists.
 */
#include "vm/VmData.h"

#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/NameTable.h"
#include "util/PlumtrexException.h"
#include "vm/FloatBits.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCodeManager.h"
#include "vm/VmHeap.h"

#include <ostream>
#include <sstream>
#include <utility>

namespace {

// For fields that are no longer, or not yet, in a VmData. Payload 0 is the null reference, which
// has no block to count.
bool isReference(VmType type, int32_t payload) { return payload != 0 && type.isReferenceType(); }

}  // namespace

VmData::VmData(float value) : mVMID(0), mType(VMFLOAT), mInt(bitsFromFloat(value)) {}

// mInt stays 0 until allocate has returned, so an allocation that throws leaves no half-made
// reference behind.
VmData::VmData(VirtualMachine& vm, VmType typ, int32_t count) : mVMID(vm.getID()), mType(VMUNKNOWN), mInt(0) {
  QV_ASSERT((typ.isObject()) || (typ == VMARRAY));
  mType = typ;
  // A block is only taken for a type that can hold it; anything else would
  // keep the block forever.
  if (typ.isReferenceType()) mInt = static_cast<int32_t>(vm.getHeap().allocate(count));
}

VmData::VmData(VirtualMachine& vm, VmType typ, int32_t count, VmType elementType)
    : mVMID(vm.getID()), mType(VMUNKNOWN), mInt(0) {
  QV_ASSERT(typ == VMARRAY);
  mType = typ;
  if (!typ.isReferenceType()) return;
  mInt = static_cast<int32_t>(vm.getHeap().allocate(count));
  try {
    fillArray(vm, count, elementType);
  } catch (...) {
    // A heap that fills up half-way gives back the array and its strings.
    releaseFields(detach());
    throw;
  }
}

// Gives number and string elements their typed start value: three VMINT elements become three
// integer zeros. Elements of other types stay null, as allocated.
void VmData::fillArray(VirtualMachine& vm, int32_t count, VmType elementType) {
  VmHeap& heap = vm.getHeap();
  const int32_t offset = heap.getOffset(*this);
  for (int32_t i = 0; i < count; ++i) {
    VmData& slot = heap.getItem(offset + i);
    if (elementType == VMINT) {
      slot.mType = VMINT;  // the items are null: nothing to release
    } else if (elementType == VMFLOAT) {
      slot.mType = VMFLOAT;
      slot.mInt = bitsFromFloat(0.0f);
    } else if (elementType == VMSTRING) {
      slot = VmData(vm, "");
    }
  }
}

// The new block arrives with one reference, which becomes this value's own; calling addReference
// as well would keep the block from ever being freed.
VmData::VmData(VirtualMachine& vm, const std::string& text)
    : mVMID(vm.getID()), mType(VMSTRING), mInt(static_cast<int32_t>(vm.getHeap().allocate(text))) {}

VmData::VmData(VirtualMachine& vm, const char* text)
    : mVMID(vm.getID()), mType(VMSTRING), mInt(static_cast<int32_t>(vm.getHeap().allocate(text))) {}

VmData::VmData(VirtualMachine& vm, const char* text, size_t length)
    : mVMID(vm.getID()), mType(VMSTRING), mInt(static_cast<int32_t>(vm.getHeap().allocate(text, length))) {}

VmData VmData::makeBuffer(VirtualMachine& vm, int32_t n, const char* text) {
  return VmData(Raw{}, vm.getID(), VMSTRING, static_cast<int32_t>(vm.getHeap().allocateBuffer(n, text)));
}

// A handler is a block of two items: item 0 is the target object and item 1 the method ID as an
// integer. operator== and printHandler rely on that layout.
VmData::VmData(VirtualMachine& vm, const VmData& handlerThis, int32_t methodID)
    : mVMID(vm.getID()), mType(VMUNKNOWN), mInt(0) {
  QV_ASSERT(handlerThis.isObject());
  VmHeap& heap = vm.getHeap();
  const PoolReference pr = heap.allocate(2);
  // Type and payload must be set before getOffset, which finds the block through this value.
  mType = VMHANDLER;
  mInt = static_cast<int32_t>(pr);
  const int32_t offset = heap.getOffset(*this);
  try {
    // The assignment takes a reference to the target, so the object lives at least as long as the
    // handler.
    heap.getItem(offset) = handlerThis;
  } catch (...) {
    releaseFields(detach());
    throw;
  }
  VmData& method = heap.getItem(offset + 1);
  method.mType = VMINT;
  method.mInt = methodID;
}

void VmData::copyReference() {
  try {
    addReference();
  } catch (...) {
    // The count could not be taken: this copy must not give one back.
    detach();
    throw;
  }
}

VmData& VmData::assignReference(const VmData& other) {
  // Assigning the reference already held would add a count and give one back, so it is skipped.
  if (holdsHeapReference() && mVMID == other.mVMID && mType == other.mType && mInt == other.mInt) return *this;
  // The fields go over by value, because other may be an item of the block this value is about to
  // release, as in a = a[0].
  replace(other.mVMID, other.mType, other.mInt);
  return *this;
}

// A destructor must not let an exception out, so failures are only logged. The fields are detached
// first, so the value no longer holds the reference even when its release fails.
void VmData::releaseOnDestroy() {
  const Fields old = detach();
  try {
    releaseFields(old);
  } catch (const PlumtrexException& error) {
    ErrorLog::printError("VmData::~VmData: %s\n", error.getMessage());
  } catch (...) {
    ErrorLog::printError("VmData::~VmData: release failed.\n");
  }
}

void VmData::addReference() const {
  if (!holdsHeapReference()) return;
  VirtualMachine* vm = getVM();
  if (vm != nullptr) vm->getHeap().addRef(*this);
}

// Works on saved fields rather than on the value, which may already hold something else. When the
// machine is gone there is no heap left to give the reference back to.
void VmData::releaseFields(const Fields& fields) {
  if (!isReference(fields.type, fields.payload)) return;
  VirtualMachine* vm = VirtualMachine::findByID(fields.vmID);
  if (vm == nullptr) return;
  VmHeap& heap = vm->getHeap();
  // A block that keeps other references just loses a count, as the heap's
  // release gives it back.
  if (heap.mItems && !heap.mLogging && heap.mPool.releaseShared(static_cast<PoolReference>(fields.payload))) return;
  const VmDataView view(fields.vmID, fields.type, fields.payload);
  heap.releaseBlock(view.get());
}

// The new reference is counted before the old one is released: if both name one block with a count
// of 1, the other order would free it in between. An exception from addReference leaves the value
// unchanged.
void VmData::replace(int16_t vmID, VmType type, int32_t payload) {
  const Fields old{mVMID, mType, mInt};
  if (isReference(type, payload)) {
    // The view must not give back a reference when it ends, or it would undo the count taken
    // through it.
    const VmDataView incoming(vmID, type, payload);
    incoming.get().addReference();
  }
  mVMID = vmID;
  mType = type;
  mInt = payload;
  // Last, so that the value already has its new content if the release throws.
  releaseFields(old);
}

// Changes the meaning of the number and not the number itself: an integer 7 becomes class
// reference 7.
void VmData::makeClassRef(VirtualMachine& vm) {
  QV_ASSERT(mInt > 0);
  convertInPlace(vm.getID(), VMCLASS);
}

void VmData::makePoolIndex(VirtualMachine& vm) { convertInPlace(vm.getID(), VMPOOLINDEX); }

// Takes no reference for the new type, so it may be used only for types that hold no heap block.
void VmData::convertInPlace(int16_t vmID, VmType type) {
  // The payload is kept; a reference this value held is given back.
  const Fields old{mVMID, mType, mInt};
  mVMID = vmID;
  mType = type;
  releaseFields(old);
}

// Numbers carry VM ID 0. operator== compares the VM IDs first, so equal numbers match whichever
// machine they came from.
void VmData::setInt(int32_t value) { replace(0, VMINT, value); }

void VmData::setFloat(float value) { replace(0, VMFLOAT, bitsFromFloat(value)); }

void VmData::setString(VirtualMachine& vm, const std::string& text) {
  // Allocated before the value is touched, so a full heap leaves the old string in place.
  const PoolReference pr = vm.getHeap().allocate(text);
  const Fields old{mVMID, mType, mInt};
  mVMID = vm.getID();
  mType = VMSTRING;
  mInt = static_cast<int32_t>(pr);
  releaseFields(old);
}

// Null text gives an empty string. The copy into a std::string also allows text to point into the
// string this value is about to release.
void VmData::setString(VirtualMachine& vm, const char* text) { setString(vm, std::string(text ? text : "")); }

// Writes into the block itself and leaves the payload alone, so other values with the same
// reference see the new character. With a capacity of 4, indexes 0 to 3 are accepted.
bool VmData::setChar(int32_t index, char character) {
  QV_ASSERT(index >= 0);
  (void)c_str();
  const int32_t capacity = getStringCapacity();
  if (index < 0) return false;
  if (index >= capacity) {
    ErrorLog::printError("VmData::setChar(%d, %c): index is too large for string.\n", index, character);
    return false;
  }
  // The machine exists at this point: a null string, a non-string or a dead machine has capacity
  // 0, so every index was refused above.
  findVM()->getHeap().setChar(getReference(), index, character);
  return true;
}

// A wrong type is logged, but the raw payload is still returned: the float 1.0 read this way gives
// 1065353216, its bit pattern.
VmData::operator int32_t() const {
  if (mType != VMINT) ErrorLog::printError("Bad operator cast to integer in VmData.cpp\n");
  return mInt;
}

VmData::operator float() const {
  if (mType != VMFLOAT) ErrorLog::printError("Bad operator cast to float in VmData.cpp\n");
  return floatFromBits(mInt);
}

VirtualMachine* VmData::getVM() const { return VirtualMachine::getByID(mVMID); }

VirtualMachine* VmData::findVM() const { return VirtualMachine::findByID(mVMID); }

// Const, yet it returns a writable item, because the item lives in the heap and not in this value.
// For a block of 3 items at offset 100, index 2 is heap item 102 and index 3 throws.
VmData& VmData::item(int32_t index) const {
  QV_ASSERT(index >= 0);
  QV_ASSERT((mType == VMARRAY) || (mType == VMHANDLER) || (mType.isObject()));
  if (index < 0 || !holdsHeapReference() || mType == VMSTRING) {
    QV_THROW(VmInternalError, "(index >= 0) && (mType == VMARRAY || mType == VMHANDLER || mType.isObject())");
  }
  VirtualMachine* vm = getVM();
  if (vm == nullptr) QV_THROW(VmInternalError, "getVM() != NULL");
  VmHeap& heap = vm->getHeap();
  const PoolReference pr = getReference();
  if (index >= heap.getPool().getLength(pr)) QV_THROW(VmInternalError, "index < getItemCount()");
  return heap.getItem(heap.getPool().getOffset(pr) + index);
}

VmData& VmData::operator[](int32_t index) { return item(index); }

const VmData& VmData::operator[](int32_t index) const { return item(index); }

// Null references, plain numbers and values of a dead machine count as empty, so a loop up to this
// number does nothing for them.
int32_t VmData::getItemCount() const {
  if (!holdsHeapReference()) return 0;
  VirtualMachine* vm = findVM();
  if (vm == nullptr) return 0;
  return vm->getHeap().getPool().getLength(getReference());
}

// Checks nothing: the caller must have made sure of a non-null string and a living machine, as
// c_str does.
char* VmData::stringBytes() const {
  VmHeap& heap = findVM()->getHeap();
  return heap.bytesAt(heap.getOffset(*this));
}

// Never returns null. A null string reads as empty without an error, while a wrong type or a dead
// machine is logged and gives a substitute text.
const char* VmData::c_str() const {
  if (mType == VMSTRING && mInt == 0) return "";
  if (mType != VMSTRING || findVM() == nullptr) {
    ErrorLog::printError("Bad attempt to retrieve a c_str from VmData.cpp\n");
    return "Bad String";
  }
  return stringBytes();
}

int32_t VmData::getStringCapacity() const {
  if (mType == VMSTRING && mInt == 0) return 0;
  VirtualMachine* vm = mType == VMSTRING ? findVM() : nullptr;
  if (vm == nullptr) {
    ErrorLog::printError("Bad attempt to getStringCapacity from a nonstring in VmData.cpp\n");
    return 0;
  }
  return vm->getHeap().getStringCapacity(getReference());
}

// Turns a reference into the absolute offset of the block's first item, the kind of number
// poolItem expects. A value without a block is logged and then throws.
int32_t VmData::getPoolIndex() const {
  if (!holdsHeapReference()) ErrorLog::printError("Bad attempt to retrieve a poolIndex from VmData.cpp\n");
  VirtualMachine* vm = holdsHeapReference() ? getVM() : nullptr;
  if (vm == nullptr) QV_THROW(VmInternalError, PoolManager::kInvalidReference);
  return vm->getHeap().getOffset(*this);
}

namespace {

// The payload of a pool index is itself the heap offset, so no block is looked up.
VmData& poolItem(const VmData& poolIndex) {
  if (!poolIndex.isa(VMPOOLINDEX)) QV_THROW(VmInternalError, "poolIndex.isa(VMPOOLINDEX)");
  VirtualMachine* vm = poolIndex.getVM();
  if (vm == nullptr) QV_THROW(VmInternalError, "poolIndex.getVM() != NULL");
  return vm->getHeap().getItem(poolIndex.getPayload());
}

}  // namespace

// An ordinary assignment, so a reference in the slot is counted for this value too and the old
// content is released.
void VmData::loadFromPool(const VmData& poolIndex) { *this = poolItem(poolIndex); }

void VmData::storeToPool(const VmData& poolIndex) const { poolItem(poolIndex) = *this; }

VmClass* VmData::getClass() const { return VmCodeManager::classOf(*this); }

std::string VmData::getClassName() const {
  const VmClass* cls = getClass();
  return cls != nullptr ? cls->getName() : std::string();
}

// Compares payloads, so two strings with the same text in different blocks are unequal, and floats
// compare by bits: 0.0 and -0.0 differ. Handlers are the exception, since two made separately for
// one object and method must match; their two items are compared instead.
bool VmData::operator==(const VmData& other) const {
  if (mVMID != other.mVMID || mType != other.mType) return false;
  if (mInt == other.mInt) return true;
  if (mType != VMHANDLER || !holdsHeapReference() || !other.holdsHeapReference() || findVM() == nullptr) return false;
  return item(0) == other.item(0) && item(1) == other.item(1);
}

namespace {

void printClassPart(std::ostream& out, const VmData& value) {
  out << " Class=" << value.getClassName() << "(" << value.getType().getTypeID() << ") Ref=" << value.getPayload();
}

void printHandler(std::ostream& out, const VmData& value) {
  // Tested first because value[0] throws for a null handler or a dead machine, and such values
  // must still be printable.
  if (!value.holdsHeapReference() || value.findVM() == nullptr) {
    out << "Handler: (VM=" << value.getVMID() << "(DEAD))";
    return;
  }
  const VmData& target = value[0];
  const int32_t methodID = static_cast<int32_t>(value[1]);
  out << "Handler: (" << target << ").";
  const VmClass* objClass = target.getClass();
  QV_ASSERT(objClass);
  // An unknown method prints without a name. The table's range error is not
  // asked for: it dumps the trace stack, and printing is part of that dump.
  if (objClass != nullptr && methodID >= 0 && methodID < objClass->getMethods().count()) {
    out << objClass->getMethodName(methodID);
  }
  out << "(" << methodID << ")";
}

}  // namespace

std::ostream& VmData::print(std::ostream& out) const {
  // Objects cannot be cases of the switch, because their type ID varies with their class.
  if (mType.isObject()) {
    const VirtualMachine* vm = findVM();
    if (vm != nullptr) {
      out << "Object: VM=" << vm->getName() << "(" << mVMID << ")";
    } else {
      out << "Object: VM=" << mVMID << "(DEAD)";
    }
    printClassPart(out, *this);
    return out;
  }
  switch (mType.getTypeID()) {
    case VMINT:
      out << mInt;
      break;
    case VMFLOAT:
      // The suffix tells floats from integers: 2.0 prints as "2f" and the integer as "2".
      out << static_cast<double>(floatFromBits(mInt)) << "f";
      break;
    case VMSTRING:
      out << "String: " << mInt << " = '" << c_str() << "'";
      break;
    case VMARRAY:
      out << "ArrayRef:" << mInt;
      break;
    case VMHANDLER:
      printHandler(out, *this);
      break;
    case VMPOOLINDEX:
      out << "PoolNdx: " << mInt;
      break;
    case VMCLASS:
      out << "ClsRef: " << mInt;
      break;
    default:
      // Only the untyped value with payload 0 is the plain null. Any other type that gets here is
      // printed raw and logged.
      if (mType == VMUNKNOWN && mInt == 0) {
        out << "NULL object";
      } else {
        out << "UNK (t=" << mType.getTypeID() << ", v=" << mInt << ")";
        ErrorLog::printError("operator<<(ostream, VmData): Unknown VmData type encountered: %d\n", mType.getTypeID());
      }
      break;
  }
  return out;
}

std::string VmData::toString() const {
  std::ostringstream out;
  print(out);
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const VmData& value) { return value.print(out); }
