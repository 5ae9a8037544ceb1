#ifndef QV_VM_INTERPRETERSTEPS_H
#define QV_VM_INTERPRETERSTEPS_H

// The helpers of the loop's fast paths (the plan's fused steps and the
// calls within one code), compiled into the loop: each answers false (or
// null, or -1), having changed nothing, where the instructions must run one
// by one.

#include "util/NameTable.h"
#include "vm/CallStack.h"
#include "vm/CodePlan.h"
#include "vm/Interpreter.h"
#include "vm/InterpreterBlocks.h"
#include "vm/OperandStack.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"
#include "vm/VmHeap.h"

#include <cstdint>
#include <vector>

#if defined(__GNUC__)
#define QV_VM_STEP_INLINE inline __attribute__((always_inline))
#else
#define QV_VM_STEP_INLINE inline
#endif

QV_VM_STEP_INLINE bool Interpreter::isPlain(const VmData& value) {
  // Integers first: most values the loop moves are.
  return value.mType == VMINT || value.mInt == 0 || !value.mType.isReferenceType();
}

QV_VM_STEP_INLINE VmData* Interpreter::poolItemOf(const VirtualMachine& vm, const VmData& poolIndex) const {
  if (poolIndex.mType != VMPOOLINDEX) return nullptr;
  // Most references a loop runs by are into its own machine's heap (a
  // machine without an ID is not found by it).
  const VirtualMachine* owner = poolIndex.mVMID == vm.mID && vm.mID != VirtualMachine::kNullID
                                    ? &vm
                                    : VirtualMachine::findByID(poolIndex.mVMID);
  if (owner == nullptr || !owner->mHeap.mItems) return nullptr;
  const int32_t offset = poolIndex.mInt;
  if (offset < 0 || offset >= owner->mHeap.mItemCount) return nullptr;
  return &owner->mHeap.mItems[offset];
}

QV_VM_STEP_INLINE int32_t Interpreter::jump(int32_t displacement) {
  // The end of the code is a target like any fall-through: the run then
  // ends as having run off its code.
  const int64_t target = static_cast<int64_t>(mVM.mIP) + displacement;
  if (target < 0 || target > mVM.mCodeSize) jumpOutside();
  mVM.mIP = static_cast<int32_t>(target);
  return mVM.mIP;
}

QV_VM_STEP_INLINE bool Interpreter::runsOwnBytes(const VirtualMachine& vm) const {
  const VmCode* code = vm.mCode.get();
  return code != nullptr && vm.mCodeSpace == code->getCodeBytes().data() && vm.mCodeSize == code->getCodeSize();
}

QV_VM_STEP_INLINE int32_t Interpreter::invokeWithinCode(VirtualMachine& vm, uint32_t methodID, int32_t site) {
  CallStack& calls = vm.mCallStack;
  const OperandStack& stack = vm.mStackOps.getOperandStack();
  // As invoke and enterMethod find the method, silently: a value that is
  // no object is left to invoke, which warns about it once.
  if (calls.isFull() || stack.isEmpty()) return -1;
  const VmData& target = stack.mTop[-1];
  if (!target.mType.isObject() || target.mInt == 0) return -1;
  VmCode* code = vm.mCode.get();
  // A site numbered in the plan is one of the machine's code, which runs
  // its own bytes: what the site found last still holds while no class
  // came or went and no method table changed since.
  VmCode::CallSite* found = nullptr;
  int32_t entry = -1;
  if (site >= 0) {
    found = &code->getCallSites()[static_cast<size_t>(site)];
    if (found->filled && found->receiver == target.mType && found->changes == VmClass::callTargetChanges()) {
      entry = found->entry;
    }
  }
  if (entry < 0) {
    const VmClass* cls = VmCodeManager::getInstance().findClass(static_cast<VmClassID>(target.mType));
    if (cls == nullptr) return -1;
    const NameTable<VmMethod>& methods = cls->getMethods();
    if (methodID >= static_cast<uint32_t>(methods.count())) return -1;
    const VmCodeAddress& address = (methods.begin() + methodID)->second.getCodeAddress();
    if (code == nullptr || address.code != static_cast<VmCodeBase*>(code) || address.offset < 0 ||
        address.offset >= vm.mCodeSize || !runsOwnBytes(vm)) {
      return -1;
    }
    entry = address.offset;
    if (found != nullptr) {
      found->filled = true;
      found->receiver = target.mType;
      found->changes = VmClass::callTargetChanges();
      found->entry = entry;
      found->frameClass = nullptr;
      found->quickFrame = false;
    }
  }
  // The frame pushed as CallStack::push pushes it, its room checked above.
  CallFrame& frame = *calls.mTop;
  frame.enter(vm.mIP);
  frame.code.adopt(code);
  ++calls.mTop;
  vm.mIP = entry;
  return entry;
}

QV_VM_STEP_INLINE VmData* Interpreter::frameLocal(const VirtualMachine& vm, uint32_t fieldID) const {
  // The call stack reached from the machine itself.
  return localIn(topFields(vm), fieldID);
}

inline VmData* Interpreter::localOutside(uint32_t fieldID) const {
  // No frame, a field past the end of a known block, or a frame whose
  // block is not known.
  if (mCalls.isEmpty()) return nullptr;
  const CallFrame& frame = mCalls.mTop[-1];
  if (frame.fieldsOffset >= 0 && mVM.mHeap.mItems) return nullptr;
  return frameLocalElsewhere(fieldID);
}

QV_VM_STEP_INLINE Interpreter::TopFields Interpreter::topFields(const VirtualMachine& vm) const {
  // A frame whose block is not known has no fields here: its length is 0;
  // so has the free slot below an empty stack's top.
  const CallFrame& frame = vm.mCallStack.mTop[-1];
  return TopFields{frame.fields, static_cast<uint32_t>(frame.fieldsLength)};
}

QV_VM_STEP_INLINE VmData* Interpreter::localIn(const TopFields& fields, uint32_t fieldID) const {
  if (fieldID < fields.count) {
    // A frame with fields has their block: the callers' null checks fold.
    VmData* const local = fields.base + fieldID;
#if defined(__GNUC__)
    if (local == nullptr) __builtin_unreachable();
#endif
    return local;
  }
  return localOutside(fieldID);
}

inline VmData* Interpreter::frameLocalElsewhere(uint32_t fieldID) const {
  const CallFrame& frame = mCalls.mTop[-1];
  int32_t length = 0;
  VmData* fields = frame.object.isObject() ? blockOf(frame.object, length) : nullptr;
  return fields != nullptr && fieldID < static_cast<uint32_t>(length) ? fields + fieldID : nullptr;
}

QV_VM_STEP_INLINE bool Interpreter::getFrameField(VirtualMachine& vm, uint32_t fieldID) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  if (stack.isFull()) return false;
  const VmData* value = frameLocal(vm, fieldID);
  if (value == nullptr) return false;
  // The frame object stays where it is: no count changes but the field's.
  if (isPlain(*value)) {
    copyBits(*stack.mTop, *value);
  } else {
    copyInto(vm, *stack.mTop, *value);
  }
  ++stack.mTop;
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::getFrameNumbers(VirtualMachine& vm, uint32_t first, uint32_t second) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  if (!stack.hasRoom(2)) return false;
  const TopFields fields = topFields(vm);
  const VmData* a = localIn(fields, first);
  const VmData* b = localIn(fields, second);
  if (a == nullptr || b == nullptr || !isPlain(*a) || !isPlain(*b)) return false;
  // Two pushes of values without a count: the slots above the top are null.
  copyBits(stack.mTop[0], *a);
  copyBits(stack.mTop[1], *b);
  stack.mTop += 2;
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::copyFrameNumber(VirtualMachine& vm, uint32_t from, uint32_t to) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  // Room for the frame object the second GETFRAME pushes above the read,
  // as the instructions need it.
  if (!stack.hasRoom(2)) return false;
  const TopFields fields = topFields(vm);
  const VmData* source = localIn(fields, from);
  VmData* target = localIn(fields, to);
  if (source == nullptr || target == nullptr || !isPlain(*source) || !isPlain(*target)) return false;
  copyBits(*target, *source);
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::setFrameField(VirtualMachine& vm, uint32_t fieldID, bool* quiet) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  // GETFRAME's push needs room, as it would as an instruction.
  if (stack.isEmpty() || stack.isFull()) return false;
  VmData* item = frameLocal(vm, fieldID);
  if (item == nullptr) return false;
  // As SETxFIELD does it: the value taken off (its count with it),
  // assigned, then dropped.
  VmData& top = stack.mTop[-1];
  if (isPlain(top) && isPlain(*item)) {
    copyBits(*item, top);
    top.detach();
    --stack.mTop;
    if (quiet != nullptr) *quiet = true;
    return true;
  }
  VmData value = stack.takeTop();
  storeTaken(*item, value);
  return true;
}


QV_VM_STEP_INLINE bool Interpreter::localWithConstant(VirtualMachine& vm, uint32_t fieldID, uint8_t opcode,
                                                     int32_t constant, VmData& result) {
  const VmData* value = frameLocal(vm, fieldID);
  if (value == nullptr || value->mType != VMINT) return false;
  copyBits(result, *value);
  return iceop::integerOperation(opcode, result.mInt, constant, result.mInt);
}

QV_VM_STEP_INLINE bool Interpreter::localConstant(VirtualMachine& vm, uint32_t fieldID, uint8_t opcode, int32_t constant) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  // Room for the local and for the constant's push, as the instructions
  // need it.
  if (!stack.hasRoom(2)) return false;
  VmData& top = *stack.mTop;
  // The slot above the top is null: it takes the result's bits.
  if (!localWithConstant(vm, fieldID, opcode, constant, top)) {
    top.detach();
    return false;
  }
  ++stack.mTop;
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::updateLocal(VirtualMachine& vm, uint32_t firstID, uint32_t secondID, uint8_t opcode,
                                               int32_t constant, int32_t sign, uint32_t targetID) {
  // The instructions push three values at most, above the stack as it is.
  const OperandStack& stack = vm.mStackOps.getOperandStack();
  if (!stack.hasRoom(3)) return false;
  const TopFields fields = topFields(vm);
  const VmData* first = nullptr;
  const VmData* second = nullptr;
  VmData* target = nullptr;
  if (firstID < fields.count && secondID < fields.count && targetID < fields.count) {
    // Locals of the top frame's known block, as nearly always.
    first = fields.base + firstID;
    second = fields.base + secondID;
    target = fields.base + targetID;
  } else {
    first = localIn(fields, firstID);
    second = localIn(fields, secondID);
    target = localIn(fields, targetID);
    if (first == nullptr || second == nullptr || target == nullptr) return false;
  }
  if (first->mType != VMINT || second->mType != VMINT || !isPlain(*target)) return false;
  int32_t result = second->mInt;
  if (!iceop::integerOperation(opcode, result, constant, result)) return false;
  // As the sum leaves it in the first value's slot, then stored.
  const int32_t sum = iceop::addSigned(first->mInt, sign, result);
  copyBits(*target, *first);
  target->mInt = sum;
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::addRemainderToLocal(VirtualMachine& vm, uint32_t firstID, uint32_t secondID,
                                                       int32_t divisor, uint32_t targetID) {
  const OperandStack& stack = vm.mStackOps.getOperandStack();
  if (!stack.hasRoom(3)) return false;
  const TopFields fields = topFields(vm);
  if (firstID >= fields.count || secondID >= fields.count || targetID >= fields.count) return false;
  const VmData& first = fields.base[firstID];
  const VmData& second = fields.base[secondID];
  VmData& target = fields.base[targetID];
  if (first.mType != VMINT || second.mType != VMINT || !isPlain(target)) return false;
  const int32_t sum = iceop::add(first.mInt, iceop::remainder(second.mInt, divisor));
  copyBits(target, first);
  target.mInt = sum;
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::localsConstant(VirtualMachine& vm, uint32_t firstID, uint32_t secondID, uint8_t opcode,
                                                  int32_t constant) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  // Room for both locals and for the constant's push, as the instructions
  // need it.
  if (!stack.hasRoom(3)) return false;
  const TopFields fields = topFields(vm);
  const VmData* first = localIn(fields, firstID);
  const VmData* second = localIn(fields, secondID);
  if (first == nullptr || second == nullptr || !isPlain(*first) || second->mType != VMINT) return false;
  int32_t result = second->mInt;
  if (!iceop::integerOperation(opcode, result, constant, result)) return false;
  // Two pushes of values without a count: the slots above the top are null.
  VmData* const top = stack.mTop;
  copyBits(top[0], *first);
  copyBits(top[1], *second);
  top[1].mInt = result;
  stack.mTop = top + 2;
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::localDifference(const VirtualMachine& vm, uint32_t fieldID, int32_t constant, int32_t& difference) const {
  const OperandStack& stack = vm.mStackOps.getOperandStack();
  // Room for the local and for the constant's push, as the instructions
  // need it.
  if (!stack.hasRoom(2)) return false;
  const VmData* value = frameLocal(vm, fieldID);
  if (value == nullptr || value->mType != VMINT) return false;
  difference = iceop::sub(value->mInt, constant);
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::storeSum(VirtualMachine& vm, uint32_t fieldID, int32_t sign) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  if (!stack.holds(2)) return false;
  VmData* const top = stack.mTop;
  VmData& left = top[-2];
  const VmData& right = top[-1];
  if (left.mType != VMINT || right.mType != VMINT) return false;
  VmData* item = frameLocal(vm, fieldID);
  if (item == nullptr || !isPlain(*item)) return false;
  // As the operation leaves it in the left operand's slot, then stored.
  copyBits(*item, left);
  item->mInt = iceop::addSigned(left.mInt, sign, right.mInt);
  top[-1].detach();
  top[-2].detach();
  stack.mTop = top - 2;
  return true;
}

template <typename Operation>
QV_VM_STEP_INLINE bool Interpreter::storeFloat(VirtualMachine& vm, uint32_t fieldID, Operation operation) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  // The guard slots below the bottom hold no float.
  VmData* const top = stack.mTop;
  VmData& left = top[-2];
  const VmData& right = top[-1];
  if (left.mType != VMFLOAT || right.mType != VMFLOAT) return false;
  const float divisor = floatFromBits(right.mInt);
  if (Operation::reports(divisor)) return false;
  VmData* item = frameLocal(vm, fieldID);
  if (item == nullptr || !isPlain(*item)) return false;
  // As the operation leaves it in the left operand's slot, then stored.
  copyBits(*item, left);
  item->mInt = bitsFromFloat(operation(floatFromBits(left.mInt), divisor));
  top[-1].detach();
  top[-2].detach();
  stack.mTop = top - 2;
  return true;
}

template <typename Operation>
QV_VM_STEP_INLINE bool Interpreter::pushFloatOfLocals(VirtualMachine& vm, uint32_t first, uint32_t second,
                                                     Operation operation) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  if (!stack.hasRoom(2)) return false;
  const TopFields fields = topFields(vm);
  const VmData* a = localIn(fields, first);
  const VmData* b = localIn(fields, second);
  if (a == nullptr || b == nullptr || a->mType != VMFLOAT || b->mType != VMFLOAT) return false;
  const float divisor = floatFromBits(b->mInt);
  if (Operation::reports(divisor)) return false;
  // The slot above the top is null: the result takes the first read's.
  copyBits(*stack.mTop, *a);
  stack.mTop->mInt = bitsFromFloat(operation(floatFromBits(a->mInt), divisor));
  ++stack.mTop;
  return true;
}

QV_VM_STEP_INLINE VmData* Interpreter::memberFields(VirtualMachine& vm, uint32_t localID, int32_t& length) const {
  const VmData* member = frameLocal(vm, localID);
  return member != nullptr && member->isObject() ? blockOf(*member, length) : nullptr;
}

QV_VM_STEP_INLINE bool Interpreter::getMemberField(VirtualMachine& vm, uint32_t localID, uint32_t fieldID) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  if (stack.isFull()) return false;
  int32_t length = 0;
  VmData* fields = memberFields(vm, localID, length);
  if (fields == nullptr || fieldID >= static_cast<uint32_t>(length)) return false;
  const VmData& value = fields[fieldID];
  if (isPlain(value)) {
    // A number (or null): its bits, without a count to take.
    stack.mTop->mVMID = value.mVMID;
    stack.mTop->mType = value.mType;
    stack.mTop->mInt = value.mInt;
  } else {
    copyInto(vm, *stack.mTop, value);
  }
  ++stack.mTop;
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::updateMember(VirtualMachine& vm, uint32_t localID, uint32_t fieldID, uint32_t termID,
                                                int32_t sign) {
  // The instructions push two values at most, above the stack as it is.
  const OperandStack& stack = vm.mStackOps.getOperandStack();
  if (!stack.hasRoom(2)) return false;
  const TopFields locals = topFields(vm);
  const VmData* member = localIn(locals, localID);
  // An object of this machine: its heap's counts, which the instructions
  // take and give back, are not logged.
  if (member == nullptr || !member->isObject() || member->mVMID != vm.mID) return false;
  // Its block, in this machine's own heap, as blockOf finds it (a machine
  // without an ID is not found by it).
  int32_t offset = 0;
  int32_t length = 0;
  if (member->mInt == 0 || vm.mID == VirtualMachine::kNullID || !vm.mHeap.mItems ||
      !vm.mHeap.mPool.find(member->getReference(), offset, length)) {
    return false;
  }
  VmData* fields = &vm.mHeap.mItems[offset];
  if (fieldID >= static_cast<uint32_t>(length) || fields[fieldID].mType != VMINT) return false;
  const VmData* term = localIn(locals, termID);
  if (term == nullptr || term->mType != VMINT) return false;
  // An integer over an integer: nothing is released.
  int32_t& value = fields[fieldID].mInt;
  value = iceop::addSigned(value, sign, term->mInt);
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::setMemberField(VirtualMachine& vm, uint32_t localID, uint32_t fieldID) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  // GETFRAME's push needs room, as it would as an instruction.
  if (stack.isEmpty() || stack.isFull()) return false;
  int32_t length = 0;
  VmData* fields = memberFields(vm, localID, length);
  if (fields == nullptr || fieldID >= static_cast<uint32_t>(length)) return false;
  VmData& item = fields[fieldID];
  VmData& top = stack.mTop[-1];
  if (isPlain(top) && isPlain(item)) {
    // A number over a number: no count moves or goes.
    moveTopInto(item);
    return true;
  }
  VmData value = stack.takeTop();
  storeTaken(item, value);
  return true;
}

QV_VM_STEP_INLINE VmData* Interpreter::sharedObjectFields(VirtualMachine& vm, const VmData& object, uint32_t fieldID,
                                                        int32_t*& count) const {
  // Its block in this machine's own heap, as blockOf finds it (a machine
  // without an ID is not found by it); the heap's counts are not logged.
  if (!object.mType.isObject() || object.mInt == 0 || object.mVMID != vm.mID || vm.mID == VirtualMachine::kNullID ||
      !vm.mHeap.mItems || vm.mHeap.mLogging) {
    return nullptr;
  }
  int32_t offset = 0;
  int32_t length = 0;
  count = vm.mHeap.mPool.findShared(object.getReference(), offset, length);
  if (count == nullptr || fieldID >= static_cast<uint32_t>(length)) return nullptr;
  return &vm.mHeap.mItems[offset + static_cast<int32_t>(fieldID)];
}

QV_VM_STEP_INLINE bool Interpreter::getSharedField(VirtualMachine& vm, uint32_t fieldID) {
  if (mStack.isEmpty()) return false;
  VmData& top = mStack.mTop[-1];
  int32_t* count = nullptr;
  const VmData* field = sharedObjectFields(vm, top, fieldID, count);
  if (field == nullptr) return false;
  // The field's count is taken as copyInto takes it; a value of another
  // machine is left to the instruction.
  if (!isPlain(*field)) {
    if (!field->holdsHeapReference() || field->mVMID != vm.mID) return false;
    vm.mHeap.mPool.addRef(field->getReference());
  }
  // As the instruction leaves it: the field's value in the object's slot,
  // and one count of the object fewer, not its last.
  --*count;
  copyBits(top, *field);
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::setSharedField(VirtualMachine& vm, uint32_t fieldID) {
  if (!mStack.holds(2)) return false;
  VmData* const top = mStack.mTop;
  int32_t* count = nullptr;
  VmData* field = sharedObjectFields(vm, top[-1], fieldID, count);
  // An old value with a count is released by the instruction, before the
  // object's count is given back, as it orders the two.
  if (field == nullptr || !isPlain(*field)) return false;
  const VmData& value = top[-2];
  // A value of a machine that is gone is stored by the instruction, for
  // its report.
  if (!isPlain(value) && value.mVMID != vm.mID && VirtualMachine::findByID(value.mVMID) == nullptr) return false;
  // Both taken off, the object's count given back (not its last), the
  // value's count moved into the field.
  --*count;
  top[-1].detach();
  mStack.mTop = top - 1;
  moveTopInto(*field);
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::fieldRefInPlace(VirtualMachine& vm, uint32_t fieldID) {
  if (mStack.isEmpty()) return false;
  VmData& top = mStack.mTop[-1];
  int32_t* count = nullptr;
  const VmData* field = sharedObjectFields(vm, top, fieldID, count);
  if (field == nullptr) return false;
  // The index of the field's item in this machine's heap, which holds no
  // count; the object's goes back.
  --*count;
  top.mVMID = vm.mID;
  top.mType = VMPOOLINDEX;
  top.mInt = static_cast<int32_t>(field - vm.mHeap.mItems.get());
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::pushFrameObject(VirtualMachine& vm) {
  const CallStack& calls = vm.mCallStack;
  if (calls.isEmpty() || mStack.isFull()) return false;
  // The slot above the top is null.
  copyInto(vm, *mStack.mTop, calls.mTop[-1].object);
  ++mStack.mTop;
  return true;
}

QV_VM_STEP_INLINE VmData* Interpreter::ownPoolItem(VirtualMachine& vm, const VmData& poolIndex) const {
  VmHeap& heap = vm.mHeap;
  if (poolIndex.mType != VMPOOLINDEX || poolIndex.mVMID != vm.mID || vm.mID == VirtualMachine::kNullID ||
      !heap.mItems || heap.mLogging) {
    return nullptr;
  }
  const int32_t offset = poolIndex.mInt;
  if (offset < 0 || offset >= heap.mItemCount || heap.holdsStringBytes(offset)) return nullptr;
  return &heap.mItems[offset];
}

QV_VM_STEP_INLINE bool Interpreter::getRefInPlace(VirtualMachine& vm) {
  if (mStack.isEmpty()) return false;
  VmData& top = mStack.mTop[-1];
  const VmData* item = ownPoolItem(vm, top);
  if (item == nullptr) return false;
  // The index holds no count; the value's is taken as copyInto takes it.
  if (!isPlain(*item)) {
    if (!item->holdsHeapReference() || item->mVMID != vm.mID) return false;
    vm.mHeap.mPool.addRef(item->getReference());
  }
  copyBits(top, *item);
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::setRefInPlace(VirtualMachine& vm) {
  if (!mStack.holds(2)) return false;
  VmData* const top = mStack.mTop;
  VmData* item = ownPoolItem(vm, top[-1]);
  // An old value with a count is released by the instruction.
  if (item == nullptr || !isPlain(*item)) return false;
  // A value of another machine is stored by the instruction (for the
  // report of one that is gone).
  const VmData& value = top[-2];
  if (!isPlain(value) && value.mVMID != vm.mID) return false;
  top[-1].detach();
  mStack.mTop = top - 1;
  moveTopInto(*item);
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::compareObjectsInPlace(VirtualMachine& vm) {
  if (!mStack.holds(2)) return false;
  VmData* const top = mStack.mTop;
  VmData& left = top[-2];
  const VmData& right = top[-1];
  const bool leftNull = left.mType == VMUNKNOWN;
  const bool rightNull = right.mType == VMUNKNOWN;
  int32_t* leftCount = nullptr;
  int32_t* rightCount = nullptr;
  if (!leftNull || !rightNull) {
    // Blocks of this machine's own heap (a machine without an ID is not
    // found by it), whose counts are not logged.
    VmHeap& heap = vm.mHeap;
    if (vm.mID == VirtualMachine::kNullID || !heap.mItems || heap.mLogging) return false;
    int32_t offset = 0;
    int32_t length = 0;
    if (!leftNull) {
      if (!left.holdsHeapReference() || left.mVMID != vm.mID) return false;
      leftCount = heap.mPool.findShared(left.getReference(), offset, length);
      if (leftCount == nullptr) return false;
    }
    if (!rightNull) {
      if (!right.holdsHeapReference() || right.mVMID != vm.mID) return false;
      rightCount = heap.mPool.findShared(right.getReference(), offset, length);
      // Both counts of one block are given back: it must keep a third.
      if (rightCount == nullptr || (rightCount == leftCount && *rightCount < 3)) return false;
    }
  }
  // As the instruction computes it: the same block is the same payload in
  // the same machine's heap.
  const int32_t result =
      leftNull || rightNull ? (leftNull && rightNull ? 0 : 1) : (left.mInt == right.mInt ? 0 : 1);
  if (leftCount != nullptr) --*leftCount;
  if (rightCount != nullptr) --*rightCount;
  top[-1].detach();
  VmData::writeInteger(left, result);
  mStack.mTop = top - 1;
  return true;
}

QV_VM_STEP_INLINE VmData* Interpreter::forVariable(const VirtualMachine& vm, const VmData*& top, int32_t pushed) const {
  // Room for the values the test pushes, as its instructions would need it.
  const OperandStack& stack = vm.mStackOps.getOperandStack();
  if (!stack.holds(codeplan::kForVariableSlot) || !stack.hasRoom(pushed)) return nullptr;
  top = stack.mTop;
  VmData* variable = poolItemOf(vm, top[-codeplan::kForVariableSlot]);
  return variable != nullptr && variable->mType == VMINT ? variable : nullptr;
}

QV_VM_STEP_INLINE const VmClass* Interpreter::frameClassOf(const VirtualMachine& vm, uint32_t index, VmClassID& classID) const {
  // A class found before for the entry: one of the code's own, which lives
  // and keeps its ID while the code and its class table stay as they are.
  VmCode* const code = vm.mCode.get();
  std::vector<const VmClass*>& known = code->getFrameClasses();
  if (index < known.size() && known[index] != nullptr) {
    classID = known[index]->getID();
    return known[index];
  }
  // The class table read as VmCode::getClassAt reads it, but silently: the
  // single steps make the reports. Read through the code as const: the
  // table taken for change would forget every class found here, and every
  // call target the methods keep.
  const NameTable<VmClassID>& table = static_cast<const VmCode*>(code)->getClassTable();
  if (index >= static_cast<uint32_t>(table.count())) return nullptr;
  // Inside the table: its entry read without the table's own check.
  const VmClassID entry = (table.begin() + static_cast<std::ptrdiff_t>(index))->second;
  if (entry == kNoClassID) return nullptr;
  const VmCodeManager& manager = VmCodeManager::getInstance();
  const VmClass* cl = manager.findClass(entry);
  if (cl == nullptr) return nullptr;
  classID = cl->getID();
  if (classID < kFirstClassID || classID > kLastClassID) return nullptr;
  if (classID != entry) return manager.findClass(classID);
  if (cl->getCode() == code) {
    if (known.size() < static_cast<size_t>(table.count())) known.resize(static_cast<size_t>(table.count()), nullptr);
    known[index] = cl;
  }
  return cl;
}

QV_VM_STEP_INLINE VmData* Interpreter::arrayEntry(VirtualMachine& vm, int32_t*& arrayCount) const {
  const VmData* const top = mStack.mTop;
  const VmData& array = top[-1];
  const VmData& index = top[-2];
  // The array's block in this machine's own heap, as blockOf finds it (a
  // machine without an ID is not found by it).
  if (array.mType != VMARRAY || index.mType != VMINT || array.mInt == 0 || array.mVMID != vm.mID ||
      vm.mID == VirtualMachine::kNullID || !vm.mHeap.mItems) {
    return nullptr;
  }
  int32_t offset = 0;
  int32_t length = 0;
  arrayCount = vm.mHeap.mPool.findShared(array.getReference(), offset, length);
  // Elements are numbered from 1.
  if (arrayCount == nullptr || index.mInt < 1 || index.mInt > length) return nullptr;
  return &vm.mHeap.mItems[offset + index.mInt - 1];
}

QV_VM_STEP_INLINE bool Interpreter::getEntry(VirtualMachine& vm) {
  if (!mStack.holds(2)) return false;
  int32_t* arrayCount = nullptr;
  const VmData* element = arrayEntry(vm, arrayCount);
  if (element == nullptr) return false;
  // As LDRENTRY leaves it, the array's count given back, then the element
  // read into the index's slot, which holds no count.
  --*arrayCount;
  VmData* const top = mStack.mTop;
  top[-1].detach();
  if (isPlain(*element)) {
    copyBits(top[-2], *element);
  } else {
    copyInto(vm, top[-2], *element);
  }
  mStack.mTop = top - 1;
  return true;
}

QV_VM_STEP_INLINE bool Interpreter::setEntry(VirtualMachine& vm) {
  if (!mStack.holds(3)) return false;
  int32_t* arrayCount = nullptr;
  VmData* element = arrayEntry(vm, arrayCount);
  if (element == nullptr) return false;
  --*arrayCount;
  VmData* const top = mStack.mTop;
  top[-1].detach();
  top[-2].detach();
  mStack.mTop = top - 2;
  // As SET?REF does it: the value taken off (its count with it), stored,
  // the element's old value released.
  if (isPlain(mStack.mTop[-1]) && isPlain(*element)) {
    moveTopInto(*element);
    return true;
  }
  VmData value = mStack.takeTop();
  storeTaken(*element, value);
  return true;
}

#undef QV_VM_STEP_INLINE

#endif
