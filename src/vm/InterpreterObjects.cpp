// The object, array, string, field and reference opcodes of the
// interpreter.

#include "util/ErrorLog.h"
#include "vm/CallStack.h"
#include "vm/ExitState.h"
#include "vm/Interpreter.h"
#include "vm/InterpreterBlocks.h"
#include "vm/OperandStack.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "vm/VmBuiltins.h"
#include "vm/VmCheck.h"
#include "vm/VmClass.h"
#include "vm/VmHeap.h"

#include <cstring>
#include <string_view>

// The class comes off the stack as a value, and its payload is range checked before the cast to
// VmClassID. Nothing is pushed here: the object is left to allocateObject, and a false result from
// it fails the same check as a bad ID.
void Interpreter::newObject() {
  const VmData v = mStack.pop();
  QV_VM_CHECK(v.isa(VMCLASS), "v.isa(VMCLASS)");
  const int32_t classID = v.getPayload();
  QV_VM_CHECK(classID >= kFirstClassID && classID <= kLastClassID, "class ID of a loaded class");
  QV_VM_CHECK(mVM.allocateObject(static_cast<VmClassID>(classID)), "class ID of a loaded class");
}

// The value is looked at through a copy of the top and stays on the stack whether the cast passes
// or not. Null passes for every class, even where the index names none.
int32_t Interpreter::downcast(uint32_t index) {
  const VmData value = mStack.top();
  const VmClass* cl = classAtIndex(index);
  if (value.isNull()) return EXIT_CONTINUE;
  bool passed = false;
  if (!value.isObject()) {
    ErrorLog::printError("OPCODE_DOWNCAST: VmData is not an object!\n");
  } else {
    // A class index that names no class fails the cast.
    passed = cl != nullptr && mVM.isInstanceOf(value, cl->getID());
  }
  if (passed) return EXIT_CONTINUE;
  // Without a loaded class, the name for the message comes from the class table of the running
  // code.
  const std::string className = cl != nullptr ? cl->getName() : mVM.mCode->getClassTable().getName(int(index));
  ErrorLog::printError("VirtualMachine::run: OPCODE_DOWNCAST (to class %s) failed for %s\n", className.c_str(),
                       value.toString().c_str());
  ErrorLog::printTraceStack();
  return EXIT_ABORT;
}

// A count of zero passes the check; only a negative one fails it.
void Interpreter::newArray(VmType elementType) {
  const int32_t count = mVM.mStackOps.popInt();
  QV_VM_CHECK(count >= 0, "count >= 0");
  mStack.push(VmData(mVM, VMARRAY, count, elementType));
}

void Interpreter::arrayLength() {
  const VmData temp1 = mStack.pop();
  QV_VM_CHECK(temp1.isa(VMARRAY), "temp1.isa(VMARRAY)");
  const int32_t arraySize = temp1.getItemCount();
  QV_VM_CHECK(arraySize >= 0, "arraySize >= 0");
  mStack.push(VmData(arraySize));
}

// The array lies on top with the offset below it. Offsets count from 1, so an array of 5 entries
// takes 1 to 5 and an empty one takes none. With the array's pool index at 40, offset 3 gives 40 +
// 3 - 1 = 42.
void Interpreter::loadEntryRef() {
  const VmData objref = mStack.pop();
  QV_VM_CHECK(objref.isa(VMARRAY), "objref.isa(VMARRAY)");
  const int32_t arraySize = objref.getItemCount();
  QV_VM_CHECK(arraySize >= 0, "arraySize >= 0");
  const int32_t offset = static_cast<int32_t>(mStack.pop());
  QV_VM_CHECK((offset >= 1) && (offset <= arraySize), "(offset >= 1) && (offset <= arraySize)");
  VmData ref(objref.getPoolIndex() + offset - 1);
  // The sum is a plain integer until this call makes it a reference into the array's own machine,
  // the type that getRef and setRef demand.
  ref.makePoolIndex(*objref.getVM());
  mStack.push(ref);
}

// Unlike array offsets, field numbers count from 0: field 0 is the object's own pool index.
void Interpreter::loadFieldRef(uint32_t fieldID) {
  const VmData objref = mStack.pop();
  QV_VM_CHECK(objref.isObject(), "objref.isObject()");
  QV_VM_CHECK(fieldID < static_cast<uint32_t>(objref.getItemCount()), "field number inside the object");
  VmData ref(objref.getPoolIndex() + static_cast<int32_t>(fieldID));
  ref.makePoolIndex(*objref.getVM());
  mStack.push(ref);
}

// The object on top is replaced by its field in place, so the stack's depth does not change.
void Interpreter::getField(uint32_t fieldID) {
  VmData& top = mStack.top();
  int32_t length = 0;
  // A value that is no object leaves fields null, so it falls through to the checks below, which
  // tell null from other wrong values.
  VmData* fields = top.isObject() ? blockOf(top, length) : nullptr;
  if (fields != nullptr && fieldID < static_cast<uint32_t>(length)) {
    const VmData field = fields[fieldID];
    top = field;
    return;
  }
  QV_VM_CHECK(!top.isNull(), "! TheStack.top().isNull()");
  QV_VM_CHECK(top.isObject() && top.findVM() != nullptr, "object of a live machine");
  // The object's slot becomes the field's value; the copy keeps the value
  // alive should that release the object.
  const VmData field = top[static_cast<int32_t>(fieldID)];
  top = field;
}

// The object lies on top and the value below it. The quick path looks at the object before popping
// anything, so that where it does not apply both operands are still there for the pops further
// down.
void Interpreter::setField(uint32_t fieldID) {
  if (mStack.holds(2)) {
    int32_t length = 0;
    const VmData& object = mStack.mTop[-1];
    VmData* fields = object.isObject() ? blockOf(object, length) : nullptr;
    if (fields != nullptr && fieldID < static_cast<uint32_t>(length)) {
      // Not read again, but it must live until the store is done: it holds the object whose block
      // fields points into, and the stack no longer does.
      const VmData dest = mStack.pop();
      VmData value = mStack.pop();
      storeTaken(fields[fieldID], value);
      return;
    }
  }
  VmData dest = mStack.pop();
  QV_VM_CHECK(!dest.isNull(), "! dest.isNull()");
  QV_VM_CHECK(dest.isObject() && dest.findVM() != nullptr, "object of a live machine");
  const VmData value = mStack.pop();
  dest[static_cast<int32_t>(fieldID)] = value;
}

void Interpreter::getRef() {
  const VmData poolIdx = mStack.pop();
  // The type is checked first, then that the machine the reference belongs to can still be found,
  // before its pool is read.
  QV_VM_CHECK(poolIdx.isa(VMPOOLINDEX), "poolIdx.isa(VMPOOLINDEX)");
  QV_VM_CHECK(poolIdx.findVM() != nullptr, "reference into a live machine");
  VmData value;
  value.loadFromPool(poolIdx);
  mStack.push(value);
}

// The reference lies on top and the value to store below it; nothing is pushed back.
void Interpreter::setRef() {
  const VmData poolIdx = mStack.pop();
  QV_VM_CHECK(poolIdx.isa(VMPOOLINDEX), "poolIdx.isa(VMPOOLINDEX)");
  QV_VM_CHECK(poolIdx.findVM() != nullptr, "reference into a live machine");
  const VmData value = mStack.pop();
  value.storeToPool(poolIdx);
}

void Interpreter::newString() {
  const int32_t capacity = static_cast<int32_t>(mStack.pop());
  QV_VM_CHECK(capacity >= 0, "capacity >= 0");
  mStack.push(mVM.makeStringBuffer(capacity, nullptr));
}

// The length runs to the first zero byte and is independent of the capacity: "ab" in a buffer of
// capacity 10 gives 2 here and 10 from getCapacity.
void Interpreter::stringLength() {
  const VmData temp1 = mStack.pop();
  QV_VM_CHECK(temp1.isa(VMSTRING), "temp1.isa(VMSTRING)");
  mStack.push(VmData(static_cast<int32_t>(std::strlen(temp1.c_str()))));
}

void Interpreter::getCapacity() {
  const VmData s = mStack.pop();
  QV_VM_CHECK(s.isa(VMSTRING), "s.isa(VMSTRING)");
  mStack.push(VmData(s.getStringCapacity()));
}

void Interpreter::getChar() {
  const VmData ndx = mStack.pop();
  QV_VM_CHECK(ndx.isa(VMINT), "ndx.isa(VMINT)");
  const VmData str = mStack.pop();
  QV_VM_CHECK(str.isa(VMSTRING), "str.isa(VMSTRING)");
  const int32_t index = ndx.getPayload();
  const int32_t capacity = str.getStringCapacity();
  // The compiler never reads a character by position: only damaged code
  // does, and it ends its run rather than the game.
  QV_VM_CHECK(index >= 0, "index >= 0");
  // The bound is the capacity, not the text's length, so positions behind the terminating zero can
  // be read too.
  QV_VM_CHECK(index < capacity, "index < getStringCapacity()");
  // The byte is widened with its sign: 0xE9 is pushed as -23, not 233.
  mStack.push(VmData(static_cast<int32_t>(static_cast<signed char>(str.c_str()[index]))));
}

void Interpreter::setChar() {
  const VmData theChar = mStack.pop();
  QV_VM_CHECK(theChar.isa(VMINT), "theChar.isa(VMINT)");
  const VmData thePos = mStack.pop();
  QV_VM_CHECK(thePos.isa(VMINT), "thePos.isa(VMINT)");
  VmData theStr = mStack.pop();
  QV_VM_CHECK(theStr.isa(VMSTRING), "theStr.isa(VMSTRING)");
  QV_VM_CHECK(thePos.getPayload() >= 0, "index >= 0");
  // Only the low eight bits of the integer are stored: 321 is written as 65.
  theStr.setChar(thePos.getPayload(), static_cast<char>(theChar.getPayload() & 0xFF));
}

void Interpreter::appendString() {
  const VmData src = mStack.pop();
  QV_VM_CHECK(src.isa(VMSTRING), "src.isa(VMSTRING)");
  VmData dest = mStack.pop();
  QV_VM_CHECK(dest.isa(VMSTRING), "dest.isa(VMSTRING)");
  // Both lengths are taken before the first write. Where source and destination are one string,
  // that write replaces its terminating zero, and measuring afterwards would run past the old
  // text.
  const int32_t sLen = static_cast<int32_t>(std::strlen(src.c_str()));
  const int32_t dLen = static_cast<int32_t>(std::strlen(dest.c_str()));
  const int32_t capacity = dest.getStringCapacity();
  // An exact fit passes: lengths 2 and 3 fill a capacity of 5.
  QV_VM_CHECK(sLen + dLen <= capacity, "sLen+dLen <= dest.getStringCapacity()");
  // Source and destination may be one string: its bytes are read below
  // sLen and written from dLen = sLen on.
  const char* source = src.c_str();
  for (int32_t i = 0; i < sLen; ++i) dest.setChar(dLen + i, source[i]);
  // At full capacity the block's last byte, which is always zero, ends the
  // text.
  if (dLen + sLen < capacity) dest.setChar(dLen + sLen, '\0');
  mStack.push(dest);
}

// Answers a reader built-in applied to a part of a string without making the part as a string of
// its own. On false the stack and the string's count are as they were, so the two can still run
// one after the other.
bool Interpreter::readPartAtOnce(int32_t partNumber, int32_t readerNumber) {
  std::string_view part;
  int32_t integers = 0;
  int32_t answer = 0;
  // This first readText only asks whether the reader can be handled; its answer is overwritten
  // below.
  if (!VmBuiltins::readText(readerNumber, std::string_view(), answer) ||
      !VmBuiltins::partInPlace(mStack, partNumber, part, integers)) {
    return false;
  }
  VmData* const top = mStack.mTop;
  VmData& source = top[-1];
  VmHeap& heap = mVM.mHeap;
  // The part built-in drops a count of its string before it makes the
  // part: one that is not the last, of this heap.
  if (source.mVMID != mVM.mID) return false;
  int32_t* const count = heap.mPool.countSlot(source.getReference());
  // With a count of 2 the string survives at 1; with 1, the drop would take the string that part
  // points into.
  if (count == nullptr || *count < 2) return false;
  VmBuiltins::readText(readerNumber, part, answer);
  if (!heap.stringMadeAndReleased(part.data(), part.size())) return false;
  // Lowered by hand, since detach below empties a slot without giving up a count. It comes after
  // the last step that can refuse.
  --*count;
  // The string and the integers below it go; the reader's answer takes
  // the place of the lowest.
  for (int32_t i = 1; i <= integers; ++i) top[-i].detach();
  // With two integers, top[-1] and top[-2] are emptied, the answer goes to top[-3] and the new top
  // is just above it. With none, the answer overwrites the string's own slot.
  VmData::writeInteger(top[-1 - integers], answer);
  mStack.mTop = top - integers;
  return true;
}
