#include "vm/CallStack.h"

#include "util/ErrorLog.h"

#include <new>

CallStack::CallStack() : mTop(nullptr), mBase(nullptr), mLimit(nullptr) {
  // One slot more, below the lowest frame: the free slot that the top of
  // an empty stack is, so that the top frame's fields are looked up
  // without asking for the depth first (it has none).
  CallFrame* slots = new (std::nothrow) CallFrame[kCapacity + 1];
  if (slots == nullptr) {
    ErrorLog::printError("util:Stack memory allocation failed (this is a major error).\n");
    // A stack that holds nothing (it is full and empty at once) still has
    // a free slot below its top.
    static CallFrame noFrames[1];
    mTop = noFrames + 1;
    mBase = mTop;
    mLimit = mTop;
    return;
  }
  mBase = slots + 1;
  mTop = mBase;
  mLimit = mBase + kCapacity;
}

CallStack::~CallStack() {
  clear();
  if (isAllocated()) delete[] (mBase - 1);
}

bool CallStack::reportOverflow() {
  ErrorLog::printError("Stack: Stack overflow!\n");
  return false;
}

bool CallStack::reportUnderflow() {
  ErrorLog::printError("Stack: Stack underflow!\n");
  return false;
}

CallFrame* CallStack::top() {
  if (isEmpty()) {
    ErrorLog::printError("Stack: Stack underflow in top().\n");
    return nullptr;
  }
  return mTop - 1;
}

void CallStack::dropHeldTop() {
  CallFrame& slot = *--mTop;
  VmData object;
  object.swap(slot.object);
  RCPtr<VmCode> code;
  code.swap(slot.code);
  slot.forgetPlace();
}

void CallStack::clear() {
  while (!isEmpty()) dropTop();
}
