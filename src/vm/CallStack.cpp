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

bool CallStack::push(int32_t returnIP, VmCode* code) {
  if (mDepth >= mCapacity) {
    ErrorLog::printError("Stack: Stack overflow!\n");
    return false;
  }
  CallFrame& slot = *mTop;
  slot.returnIP = returnIP;
  slot.code = code;
  ++mTop;
  ++mDepth;
  return true;
}

CallFrame* CallStack::top() {
  if (mDepth == 0) {
    ErrorLog::printError("Stack: Stack underflow in top().\n");
    return nullptr;
  }
  return mTop - 1;
}

bool CallStack::pop(int32_t& returnIP, RCPtr<VmCode>& code) {
  if (mDepth == 0) {
    ErrorLog::printError("Stack: Stack underflow!\n");
    return false;
  }
  CallFrame& slot = mTop[-1];
  returnIP = slot.returnIP;
  // The frame's code moves out; what code held goes with the slot.
  code.swap(slot.code);
  dropTop();
  return true;
}

void CallStack::dropTop() {
  CallFrame& slot = *--mTop;
  --mDepth;
  VmData object;
  object.swap(slot.object);
  RCPtr<VmCode> code;
  code.swap(slot.code);
  slot.returnIP = CallFrame::kNativeReturn;
  slot.fieldsOffset = -1;
  slot.fieldsLength = 0;
}

void CallStack::clear() {
  while (mDepth > 0) dropTop();
}
