#ifndef QV_VM_VMDATA_H
#define QV_VM_VMDATA_H

#include "vm/PoolReference.h"
#include "vm/VmInline.h"
#include "vm/VmType.h"

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>

class VirtualMachine;
class VmClass;

// The one value type of the ICE virtual machine: every operand-stack slot,
// local variable, object field, array element and heap item is a VmData.
// Eight bytes: the ID of the machine whose heap holds the payload, a type
// code and a 32-bit payload.
//
//   VMINT, VMFLOAT     the number itself (a float as its bits); machine 0
//   VMARRAY, VMSTRING, VMHANDLER, objects (type > 0)
//                      a PoolReference into the owner's heap
//   VMPOOLINDEX        an absolute item index into the owner's heap
//   VMCLASS            a class ID
//   0                  the null object (all fields 0)
//
// A value "holds a heap reference" when its type is a reference type and its
// payload is not 0. Copying, assigning and destroying such a value keeps the
// block's reference count equal to the number of values holding it. Counts
// are added through getVM (which asserts that the machine exists) and
// released through findVM, so a value that outlives its machine is simply
// dropped.
//
// Heap blocks: an object holds one item per field of its class, an array one
// per element, a handler two (item 0 the target object, item 1 the method ID
// as an integer), a string its text with the terminating zero, eight
// characters per item.
class VmData {
public:
  // The null object.
  VmData() : mVMID(0), mType(VMUNKNOWN), mInt(0) {}
  // An empty slot of that type: machine 0, payload 0.
  explicit VmData(VmType type) : mVMID(0), mType(type), mInt(0) {}
  explicit VmData(int32_t value) : mVMID(0), mType(VMINT), mInt(value) {}
  explicit VmData(float value);
  // An object or array of count null items in the machine's heap.
  VmData(VirtualMachine& vm, VmType type, int32_t count);
  // An array whose items are integer 0, float 0.0, a new empty string each,
  // or null, by element type.
  VmData(VirtualMachine& vm, VmType type, int32_t count, VmType elementType);
  // A new string in the machine's heap.
  VmData(VirtualMachine& vm, const std::string& text);
  VmData(VirtualMachine& vm, const char* text);
  // The same for the length bytes from text on (which hold no zero).
  VmData(VirtualMachine& vm, const char* text, size_t length);
  // A string with room for n characters, as VmHeap::allocateBuffer fills it.
  static VmData makeBuffer(VirtualMachine& vm, int32_t n, const char* text);
  // A handler calling the method on the target object.
  VmData(VirtualMachine& vm, const VmData& target, int32_t methodID);

  // Copies of values without a heap reference are plain copies.
  VmData(const VmData& other) : mVMID(other.mVMID), mType(other.mType), mInt(other.mInt) {
    if (holdsHeapReference()) copyReference();
  }
  VmData& operator=(const VmData& other) {
    if (!holdsHeapReference() && !other.holdsHeapReference()) {
      mVMID = other.mVMID;
      mType = other.mType;
      mInt = other.mInt;
      return *this;
    }
    return assignReference(other);
  }
  // Values without a heap reference (numbers, null, class references) go
  // without a call: the interpreter makes and drops them all the time.
  ~VmData() {
    if (holdsHeapReference()) releaseOnDestroy();
  }

  // Exchanges the two values; no reference count changes.
  void swap(VmData& other) {
    const VmData::Fields mine{mVMID, mType, mInt};
    mVMID = other.mVMID;
    mType = other.mType;
    mInt = other.mInt;
    other.mVMID = mine.vmID;
    other.mType = mine.type;
    other.mInt = mine.payload;
  }

  // In-place conversions of an integer value (the interpreter builds the
  // integer, then converts it).
  void makeClassRef(VirtualMachine& vm);
  void makePoolIndex(VirtualMachine& vm);

  void setInt(int32_t value);
  void setFloat(float value);
  void setString(VirtualMachine& vm, const std::string& text);
  void setString(VirtualMachine& vm, const char* text);
  // Writes one character of a string value in place; every value sharing
  // the block sees it. False (with an error line) past the capacity.
  bool setChar(int32_t index, char character);

  bool isa(VmType type) const { return mType == type; }
  bool isObject() const { return mType.isObject(); }
  bool isNull() const { return mType == VMUNKNOWN && mInt == 0; }
  QV_VM_ALWAYS_INLINE bool holdsHeapReference() const { return mInt != 0 && mType.isReferenceType(); }

  // The payload as a number. A value of another type is reported and its
  // raw payload returned.
  explicit operator int32_t() const;
  explicit operator float() const;

  // Raw fields, for the interpreter's and the stack's typed operations.
  int16_t getVMID() const { return mVMID; }
  VmType getType() const { return mType; }
  int32_t getPayload() const { return mInt; }
  PoolReference getReference() const { return static_cast<PoolReference>(mInt); }

  // The owning machine; asserts that it exists (null after the report).
  VirtualMachine* getVM() const;
  // The owning machine, or null when it is gone.
  VirtualMachine* findVM() const;

  // Item index of an array, handler or object block (element, item or
  // field). Raises VmInternalError for an index outside the block or a value
  // of another type, after reporting the failed condition.
  VmData& operator[](int32_t index);
  const VmData& operator[](int32_t index) const;
  // Items in the block of a value holding a heap reference, else 0.
  int32_t getItemCount() const;

  // The text of a string value; "Bad String" (with an error line) otherwise.
  const char* c_str() const;
  // Block length times 8, minus 1, for a string value; 0 otherwise.
  int32_t getStringCapacity() const;

  // The absolute item index of the value's block.
  int32_t getPoolIndex() const;
  // This value becomes the heap item that the pool-index value designates,
  // or that item becomes this value.
  void loadFromPool(const VmData& poolIndex);
  void storeToPool(const VmData& poolIndex) const;

  // The loaded class of an object value; null for every other value.
  VmClass* getClass() const;
  // Its name, or an empty string.
  std::string getClassName() const;

  // Same machine and type code, then: handlers compare their target and
  // method, every other type its payload bit for bit.
  bool operator==(const VmData& other) const;
  bool operator!=(const VmData& other) const { return !(*this == other); }

  std::ostream& print(std::ostream& out) const;
  std::string toString() const;

private:
  struct Raw {};
  VmData(Raw, int16_t vmID, VmType type, int32_t payload) : mVMID(vmID), mType(type), mInt(payload) {}

  struct Fields {
    int16_t vmID;
    VmType type;
    int32_t payload;
  };
  // The integer's bits written over a slot that holds no count, in one
  // store and without the release check a temporary's end would make.
  static void writeInteger(VmData& slot, int32_t value) { writeNumber(slot, VMINT, value); }
  // The same for a number of that type (its payload's bits).
  static void writeNumber(VmData& slot, VmType type, int32_t payload) {
    static_assert(sizeof(Fields) == 8, "a value's fields are its 8 bytes");
    const Fields bits{0, type, payload};
    std::memcpy(static_cast<void*>(&slot), &bits, sizeof bits);
  }
  // The fields as they were; this value is left null without a release.
  Fields detach() {
    const Fields fields{mVMID, mType, mInt};
    mVMID = 0;
    mType = VMUNKNOWN;
    mInt = 0;
    return fields;
  }
  void releaseOnDestroy();
  // The copy constructor's and assignment's work when a count changes.
  void copyReference();
  VmData& assignReference(const VmData& other);
  // Releases the reference described by the fields, if any, through the
  // owning heap while the machine exists.
  static void releaseFields(const Fields& fields);
  void addReference() const;
  // Replaces the fields; the new reference is taken before the old one is
  // released, so the source may live inside the block being released.
  void replace(int16_t vmID, VmType type, int32_t payload);
  void convertInPlace(int16_t vmID, VmType type);
  VmData& item(int32_t index) const;
  char* stringBytes() const;
  void fillArray(VirtualMachine& vm, int32_t count, VmType elementType);

  int16_t mVMID;
  VmType mType;
  int32_t mInt;

  friend class VmHeap;
  friend class OperandStack;
  friend class Interpreter;
  friend class VmDataView;
};

// Shows raw fields as a value without holding their count: it neither adds
// nor releases a reference, whichever way its scope is left. The heap and
// the value's own counting use it to pass fields to code that takes a value.
class VmDataView {
public:
  VmDataView(int16_t vmID, VmType type, int32_t payload) : mValue(VmData::Raw{}, vmID, type, payload) {}
  VmDataView(const VmDataView&) = delete;
  VmDataView& operator=(const VmDataView&) = delete;
  ~VmDataView() { mValue.mInt = 0; }
  const VmData& get() const { return mValue; }

private:
  VmData mValue;
};

static_assert(sizeof(VmData) == 8, "VmData is exactly eight bytes");

std::ostream& operator<<(std::ostream& out, const VmData& value);

#endif
