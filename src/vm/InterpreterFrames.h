#ifndef QV_VM_INTERPRETERFRAMES_H
#define QV_VM_INTERPRETERFRAMES_H

// The frame work of calls and returns within one code, compiled into the
// interpreter's loop.

#include "util/ErrorLog.h"
#include "vm/CallStack.h"
#include "vm/CodePlan.h"
#include "vm/InterpreterBlocks.h"
#include "vm/Interpreter.h"
#include "vm/Opcode.h"
#include "vm/OperandStack.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmHeap.h"

#include <cstdint>
#include <cstring>

#if defined(__GNUC__)
#define QV_VM_FRAME_INLINE inline __attribute__((always_inline))
#else
#define QV_VM_FRAME_INLINE inline
#endif

QV_VM_FRAME_INLINE bool Interpreter::newFrameInParkedBlock(VirtualMachine& vm, const VmClass& cls, VmClassID classID) {
  // What makeObject and SETFRAME do when the fields start as numbers' zeros
  // or null, nothing traces them and the heap can hand out a block at once
  // (most often the one the frame released last): nothing can fail, so it
  // is done in one pass.
  VmHeap& heap = vm.mHeap;
  const VmType type(classID);
  CallFrame& frame = vm.mCallStack.mTop[-1];
  if (heap.mLogging || !heap.mItems || !type.isObject() || frame.object.holdsHeapReference()) return false;
  const std::vector<VmData>* fields = cls.initialFields();
  if (fields == nullptr) return false;
  const int32_t count = static_cast<int32_t>(fields->size());
  if (count >= heap.mItemCount || mLogLetters[static_cast<unsigned char>('N')]) return false;
  PoolReference pr = kNoPoolReference;
  int32_t offset = 0;
  if (!heap.mPool.allocateFrame(count, pr, offset)) return false;
  // Free items hold no references: the image is written over them.
  VmData* const items = &heap.mItems[offset];
  const VmData* const image = fields->data();
  for (int32_t i = 0; i < count; ++i) copyBits(items[i], image[i]);
  frame.object.mVMID = vm.mID;
  frame.object.mType = type;
  frame.object.mInt = static_cast<int32_t>(pr);
  frame.fieldsOffset = offset;
  frame.fieldsLength = count;
  frame.fields = items;
  frame.quietRelease = cls.getDestroyMethod() == -1 && frame.returnIP != CallFrame::kNativeReturn;
  return true;
}

QV_VM_FRAME_INLINE int32_t Interpreter::enterFrame(VirtualMachine& vm, const CodeStep* plan, int32_t entry,
                                                   int32_t pairs, int32_t room, int32_t site) {
  OperandStack& stack = vm.mStackOps.getOperandStack();
  if (room < 1 + codeplan::kNewFrameInstructions || stack.isFull()) return 0;
  const uint8_t* const code = vm.mCodeSpace;
  // The call site's INVOKE was just run by invokeWithinCode, which left
  // its entry current.
  VmCode::CallSite* const found = site >= 0 ? &vm.mCode->getCallSites()[static_cast<size_t>(site)] : nullptr;
  VmClassID classID = kNoClassID;
  const VmClass* cls = nullptr;
  if (found != nullptr && found->frameClass != nullptr) {
    cls = found->frameClass;
    classID = found->frameClassID;
  } else {
    cls = frameClassOf(vm, static_cast<uint32_t>(code[entry + 1]) | (static_cast<uint32_t>(code[entry + 2]) << 8), classID);
    if (found != nullptr && cls != nullptr) {
      found->frameClass = cls;
      found->frameClassID = classID;
    }
  }
  if (cls == nullptr || !newFrameInParkedBlock(vm, *cls, classID)) return 0;
  const CallFrame& frame = vm.mCallStack.mTop[-1];
  VmData* const fields = &vm.mHeap.mItems[frame.fieldsOffset];
  const uint32_t length = static_cast<uint32_t>(frame.fieldsLength);
  // The stores that follow, each of a value on the stack into a field that
  // still holds its first number or null (the plan's pairs store into
  // distinct fields), with room for all in the countdown: the value's bits
  // (and count) move into the field, and the stack drops them all at once.
  int32_t at = entry + codeplan::kNewFrameBytes;
  int32_t stores = (room - 1 - codeplan::kNewFrameInstructions) / codeplan::kFrameStoreInstructions;
  if (stores > pairs) stores = pairs;
  if (stores > stack.depth()) stores = stack.depth();
  VmData* const top = stack.mTop;
  int32_t stored = 0;
  for (; stored < stores; ++stored) {
    const uint32_t field = codeplan::frameStoreField(code + at);
    if (field >= length) break;
    VmData& value = top[-1 - stored];
    // A value of a machine that is gone is stored by the instruction, for
    // its report.
    if (!isPlain(value) && value.mVMID != vm.mID && VirtualMachine::findByID(value.mVMID) == nullptr) break;
    copyBits(fields[field], value);
    value.detach();
    at += codeplan::kFrameStoreBytes;
  }
  stack.mTop = top - stored;
  vm.mIP = at;
  if (found != nullptr && pairs <= VmCode::CallSite::kQuickStores && stored == pairs) {
    // What callQuickly needs to make the same frame at this site again.
    found->quickFrame = true;
    found->quietFrame = frame.quietRelease;
    found->stores = static_cast<uint8_t>(stored);
    found->frameType = frame.object.mType;
    found->frameItems = frame.fieldsLength;
    found->frameImage = cls->initialFields()->data();
    for (int32_t i = 0; i < stored; ++i) {
      found->storeFields[i] = static_cast<uint16_t>(codeplan::frameStoreField(code + entry + codeplan::kNewFrameBytes + i * codeplan::kFrameStoreBytes));
    }
    found->afterStores = at;
    bool leading = true;
    for (int32_t i = 0; i < stored; ++i) leading = leading && found->storeFields[i] < stored;
    found->imageFrom = leading ? stored : 0;
    found->quickInstructions = codeplan::kNewFrameInstructions + stored * codeplan::kFrameStoreInstructions;
    // The object and one argument stored, and a base case on the
    // argument whose assignment goes into a field that keeps its image.
    codeplan::BaseCase base;
    found->baseCase = stored == 2 && frame.quietRelease &&
                      codeplan::findBaseCase(code, vm.mCodeSize, plan, at, found->storeFields[1], base) &&
                      base.assigned < length && base.assigned != found->storeFields[0] &&
                      base.assigned != found->storeFields[1] && isPlain(fields[base.assigned]);
    const codeplan::TakenRange taken = codeplan::takenRange(base.test, base.onJump, base.constant);
    found->baseFrom = taken.from;
    found->baseSpan = taken.span;
    found->baseRoom = found->quickInstructions + base.instructions;
    found->baseAnswersConstant = base.answersConstant;
    found->baseAnswer = base.answer;
  }
  return codeplan::kNewFrameInstructions + stored * codeplan::kFrameStoreInstructions;
}

template <bool withBaseCase>
QV_VM_FRAME_INLINE int32_t Interpreter::callQuickly(VirtualMachine& vm, VmCode& code, int32_t site, int32_t room,
                                                    const VmData* receiver, const VmData* argument) {
  const VmCode::CallSite& found = code.getCallSites()[static_cast<size_t>(site)];
  if (!found.quickFrame) return 0;
  OperandStack& stack = vm.mStackOps.getOperandStack();
  CallStack& calls = vm.mCallStack;
  VmHeap& heap = vm.mHeap;
  const int32_t stores = found.stores;
  // A receiver read from a local is the first value stored, as it would
  // be from the top of the stack, an argument not pushed the second; the
  // stack holds the others.
  const int32_t aside = (receiver != nullptr ? 1 : 0) + (argument != nullptr ? 1 : 0);
  // The checks of invokeWithinCode and enterFrame, for what may differ
  // from the last time: the receiver, the classes, tracing and logging
  // (the site's count against VmClass::callGuard), the room on both
  // stacks and in the countdown, the heap and its parked block;
  // the values the frame takes from the stack after the base case, which
  // takes none.
  if ((aside == 0 && stack.isEmpty()) || !stack.holds(stores - aside) || !stack.hasRoom(aside + 1) ||
      calls.isFull()) {
    return 0;
  }
  if (room <= found.quickInstructions || stores < aside) return 0;
  VmData* const top = stack.mTop;
  const VmData& target = receiver != nullptr ? *receiver : top[-1];
  if (target.mType != found.receiver || target.mInt == 0 || found.changes != VmClass::callGuard()) return 0;
  const int32_t count = found.frameItems;
  // A heap without items (cleared) counts none, so the frame's count is
  // never below it.
  if (count >= heap.mItemCount) return 0;
  // The local keeps its count: the frame takes one more, in place.
  int32_t* receiverCount = nullptr;
  if (receiver != nullptr) {
    if (receiver->mVMID != vm.mID) return 0;
    receiverCount = heap.mPool.countSlot(receiver->getReference());
    if (receiverCount == nullptr) return 0;
  }
  // The base case taken: the frame would be made in the parked block,
  // the argument compared and assigned to a plain field, returned, and the
  // frame given back quietly, leaving the heap, the counts and both stacks
  // as they were but for the result, which is the argument or the
  // branch's constant. The argument was made in the slot above the top
  // and is pushed as it is, or as the constant.
  if (withBaseCase && argument != nullptr && receiver != nullptr && found.baseCase && argument == top &&
      argument->mType == VMINT &&
      // room for each of the steps, as each of them checks it
      room > found.baseRoom && codeplan::bits(argument->mInt) - found.baseFrom <= found.baseSpan &&
      heap.mPool.takesParked(count)) {
    if (found.baseAnswersConstant) VmData::writeInteger(*top, found.baseAnswer);
    stack.mTop = top + 1;
    return -found.baseRoom;
  }
  // Values of this machine or without a count move as they are.
  for (int32_t i = aside; i < stores; ++i) {
    const VmData& value = top[-1 - (i - aside)];
    if (!isPlain(value) && value.mVMID != vm.mID) return 0;
  }
  PoolReference pr = kNoPoolReference;
  int32_t offset = 0;
  if (!heap.mPool.allocateFrame(count, pr, offset)) return 0;
  CallFrame& frame = *calls.mTop;
  frame.returnIP = vm.mIP;
  // A slot above the top holds no code.
  frame.code.adopt(&code);
  ++calls.mTop;
  VmData* const items = &heap.mItems[offset];
  const VmData* const image = found.frameImage;
  for (int32_t i = found.imageFrom; i < count; ++i) copyBits(items[i], image[i]);
  frame.object.mVMID = vm.mID;
  frame.object.mType = found.frameType;
  frame.object.mInt = static_cast<int32_t>(pr);
  frame.fieldsOffset = offset;
  frame.fieldsLength = count;
  frame.fields = items;
  frame.quietRelease = found.quietFrame;
  if (receiver != nullptr) {
    copyBits(items[found.storeFields[0]], *receiver);
    ++*receiverCount;
  }
  if (argument != nullptr) copyBits(items[found.storeFields[1]], *argument);
  for (int32_t i = aside; i < stores; ++i) {
    VmData& value = top[-1 - (i - aside)];
    copyBits(items[found.storeFields[i]], value);
    value.detach();
  }
  stack.mTop = top - (stores - aside);
  vm.mIP = found.afterStores;
  // At least the frame's making: the callers' test of a call not made
  // folds.
  const int32_t entered = found.quickInstructions;
#if defined(__GNUC__)
  if (entered <= 0) __builtin_unreachable();
#endif
  return entered;
}

QV_VM_FRAME_INLINE bool Interpreter::returnQuietly(VirtualMachine& vm) {
  // As returnWithinCode where the frame's release is quiet: the object's
  // count is its last, its class has no destroy method and its fields hold
  // numbers or counts of blocks that keep others. A frame of a quiet
  // release has a known block, so the heap has its items. Neither tracing
  // nor heap logging is on.
  if ((VmClass::callGuard() & VmClass::kMachineTracing) != 0) return false;
  CallStack& calls = vm.mCallStack;
  CallFrame& top = calls.mTop[-1];
  VmHeap& heap = vm.mHeap;
  const PoolReference pr = top.object.getReference();
  const int32_t block = heap.mPool.soleBlock(pr);
  if (block < 0) return false;
  const int32_t length = top.fieldsLength;
  // Fields cleared before one that needs the whole release stay cleared:
  // that release finds nothing in them.
  if (heap.releaseCountsInPlace(vm.mID, true, top.fieldsOffset, length) != length) return false;
  top.object.detach();
  heap.mPool.releaseSole(block, pr);
  vm.mIP = top.returnIP;
  // The caller's code is the code that runs: the frame holds it, and its
  // count of it is not its last.
  RCPtr<VmCode> code;
  code.swap(top.code);
#if defined(__GNUC__)
  if (code.get() == nullptr) __builtin_unreachable();
#endif
  // The rest of the slot's place is written when it is pushed again.
  --calls.mTop;
  return true;
}

#undef QV_VM_FRAME_INLINE

#endif
