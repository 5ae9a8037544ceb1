#include "vm/CallStack.h"

#include "util/ErrorLog.h"

#include <new>

CallStack::CallStack() : mTop(nullptr), mBase(nullptr), mCapacity(kCapacity), mDepth(0) {
  mBase = new (std::nothrow) CallFrame[kCapacity];
  if (mBase == nullptr) {
    ErrorLog::printError("util:Stack memory allocation failed (this is a major error).\n");
    mCapacity = 0;
  }
  mTop = mBase;
}

CallStack::~CallStack() {
  clear();
  delete[] mBase;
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
  if (mDepth == 0) {
    ErrorLog::printError("Stack: Stack underflow in top().\n");
    return nullptr;
  }
  return mTop - 1;
}

void CallStack::dropHeldTop() {
  CallFrame& slot = *--mTop;
  --mDepth;
  VmData object;
  object.swap(slot.object);
  RCPtr<VmCode> code;
  code.swap(slot.code);
  slot.forgetPlace();
}

void CallStack::clear() {
  while (mDepth > 0) dropTop();
}
