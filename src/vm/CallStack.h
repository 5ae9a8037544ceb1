#ifndef QV_VM_CALLSTACK_H
#define QV_VM_CALLSTACK_H

#include "vm/CallFrame.h"

#include <cstdint>

// The call-frame stack of one machine: 1024 frames allocated with it, of
// which the lowest depth() are in use. Pushing, reading and popping never
// touch a slot outside the array: a full or empty stack is logged with the
// stack's fixed messages and the operation reports failure, which the
// interpreter turns into an aborted run.
class CallStack {
public:
  static constexpr int32_t kCapacity = 1024;

  CallStack();
  CallStack(const CallStack&) = delete;
  CallStack& operator=(const CallStack&) = delete;
  ~CallStack();

  // A new top frame {null, returnIP, code}. False with "Stack: Stack
  // overflow!" when all frames are in use.
  bool push(int32_t returnIP, VmCode* code) {
    if (isFull()) return reportOverflow();
    CallFrame& slot = *mTop;
    slot.enter(returnIP);
    slot.code.adopt(code);
    ++mTop;
    return true;
  }
  // The top frame; null with "Stack: Stack underflow in top()." when the
  // stack is empty.
  CallFrame* top();
  // Takes the top frame's return offset and code and frees its slot. False
  // with "Stack: Stack underflow!" when the stack is empty.
  bool pop(int32_t& returnIP, RCPtr<VmCode>& code) {
    if (isEmpty()) return reportUnderflow();
    CallFrame& slot = mTop[-1];
    returnIP = slot.returnIP;
    // The frame's code moves out; what code held goes with the slot.
    code.swap(slot.code);
    dropTop();
    return true;
  }
  // The same, handing out the frame's object too instead of releasing it.
  bool pop(int32_t& returnIP, RCPtr<VmCode>& code, VmData& object) {
    if (isEmpty()) return reportUnderflow();
    CallFrame& slot = mTop[-1];
    returnIP = slot.returnIP;
    code.swap(slot.code);
    object.swap(slot.object);
    dropTop();
    return true;
  }
  // Frees every frame, top first.
  void clear();

  int32_t depth() const { return static_cast<int32_t>(mTop - mBase); }
  bool isEmpty() const { return mTop == mBase; }
  bool isFull() const { return mTop == mLimit; }
  bool isAllocated() const { return mLimit != mBase; }
  // Frame i counted from the bottom (0 is the lowest); no check. Below
  // the lowest lies a free slot that is never used.
  const CallFrame& frame(int32_t i) const { return mBase[i]; }

private:
  // Frees the top slot and lowers the stack; what it held is released only
  // once the stack is consistent again, since releasing an object may run
  // its destroy method on this very machine.
  void dropTop() {
    CallFrame& slot = mTop[-1];
    if (slot.object.holdsHeapReference() || slot.code.get() != nullptr) {
      dropHeldTop();
      return;
    }
    // Nothing to release (the slot's object and code were handed out).
    --mTop;
    slot.object = VmData();
    slot.forgetPlace();
  }
  void dropHeldTop();
  // The fixed messages of a full and of an empty stack; false.
  static bool reportOverflow();
  static bool reportUnderflow();

  friend class Interpreter;

  // The top pointer is the stack's whole state: the depth and the room
  // left are measured from it, so a push or pop changes one word.
  CallFrame* mTop;
  CallFrame* mBase;
  CallFrame* mLimit;
};

#endif
