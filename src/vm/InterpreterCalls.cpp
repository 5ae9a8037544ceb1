// The call, return, frame and handler opcodes of the interpreter.

#include "util/ErrorLog.h"
#include "vm/CallStack.h"
#include "vm/ExitState.h"
#include "vm/Interpreter.h"
#include "vm/InterpreterBlocks.h"
#include "vm/NativeFunction.h"
#include "vm/OperandStack.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCheck.h"
#include "vm/VmClass.h"
#include "vm/VmCodeManager.h"

namespace {

const char* const kCheaterAlert =
    "VirtualMachine::run(): CHEATER ALERT! (are you sure this invoke is on a valid system object?)\n";

}  // namespace

// The return position and the code current now are saved as a pair, because returnFromMethod
// restores both from the frame. Push before calling enter, while mCode is still the caller's.
inline void Interpreter::pushFrame(int32_t returnIP) {
  QV_VM_CHECK(mCalls.push(returnIP, mVM.mCode.get()), "call stack below its capacity");
}

inline void Interpreter::enter(const VmClass& cls, uint32_t methodID) {
  QV_VM_CHECK(mVM.enterMethod(cls, static_cast<int32_t>(methodID)), "method number of a method with code");
}

// The receiver is only looked at and stays on the stack for the method entered to take, for
// instance with setFrame. The method number is looked up in the receiver's own class, so the same
// instruction can enter different code for different objects.
int32_t Interpreter::invoke(uint32_t methodID) {
  pushFrame(mVM.mIP);
  const VmClass* cls = VmCodeManager::classOf(!mStack.isEmpty() ? mStack.mTop[-1] : mStack.top());
  if (cls == nullptr) {
    ErrorLog::printError("VirtualMachine::run(): OPCODE_INVOKE: Method called on invalid object (%s).\n",
                         mVM.getName().c_str());
    ErrorLog::printError("%s", kCheaterAlert);
    ErrorLog::printTraceStack();
    return EXIT_ABORT;
  }
  enter(*cls, methodID);
  if (mVM.mRecord) {
    ErrorLog::printError("    invoke %s.%s\n", cls->getName().c_str(),
                         cls->getMethods().getName(static_cast<int32_t>(methodID)).c_str());
  }
  return EXIT_CONTINUE;
}

// Here the stack holds a class value whose payload is the class ID. Unlike the receiver of invoke
// it is popped, so the method entered does not find it on the stack.
int32_t Interpreter::invokeStatic(uint32_t methodID) {
  pushFrame(mVM.mIP);
  const VmData theClass = mStack.pop();
  QV_VM_CHECK(theClass.isa(VMCLASS), "theClass.isa(VMCLASS)");
  const VmClass* cls = VmCodeManager::getInstance().findClass(static_cast<VmClassID>(theClass.getPayload()));
  // The class found must also carry the ID asked for; a lookup that answers with another class
  // ends the run like one that finds none.
  if (cls == nullptr || theClass.getPayload() != cls->getID()) {
    ErrorLog::printError("VirtualMachine::run(): OPCODE_INVOKESTATIC: Method called on invalid object (%s).\n",
                         mVM.getName().c_str());
    ErrorLog::printError("%s", kCheaterAlert);
    return EXIT_ABORT;
  }
  enter(*cls, methodID);
  if (mVM.mRecord) {
    ErrorLog::printError("    invokestatic %s.%s\n", cls->getName().c_str(),
                         cls->getMethods().getName(static_cast<int32_t>(methodID)).c_str());
  }
  return EXIT_CONTINUE;
}

// A handler is a block of two items, as buildHandler makes it: item 0 is the object, item 1 the
// method number. With object A and number 3, A is pushed and method 3 of A's class is entered, so
// the method starts as if invoke had called it on A.
void Interpreter::invokeIndirect() {
  const VmData handler = mStack.pop();
  QV_VM_CHECK(handler.isa(VMHANDLER), "handler.isa(VMHANDLER)");
  // The items are read out of the heap of the machine that owns the handler, so that machine must
  // still exist before indexing.
  QV_VM_CHECK(handler.findVM() != nullptr, "handler of a live machine");
  const VmData temp1 = handler[0];
  QV_VM_CHECK(temp1.isObject(), "temp1.isObject()");
  const VmData temp2 = handler[1];
  QV_VM_CHECK(temp2.isa(VMINT), "temp2.isa(VMINT)");
  const int32_t methodIndex = temp2.getPayload();
  QV_VM_CHECK(methodIndex >= 0, "methodIndex >= 0");
  pushFrame(mVM.mIP);
  mStack.push(temp1);
  const VmClass* cl = temp1.getClass();
  // No class to enter: the run ends rather than guessing one.
  QV_VM_CHECK(cl != nullptr, "cl");
  enter(*cl, static_cast<uint32_t>(methodIndex));
  if (mVM.mRecord) {
    ErrorLog::printError("    invokeindirect %s.%s\n", cl->getName().c_str(), cl->getMethods().getName(methodIndex).c_str());
  }
}

// A native call pushes no call frame and leaves mIP alone. The receiver is copied, not popped, so
// the function still finds it on the machine's stack. The number selects both the table entry and
// the name in the trace.
void Interpreter::invokeNative(uint32_t number) {
  const VmData thisObj = mStack.top();
  QV_VM_CHECK(thisObj.isObject(), "thisObj.isObject()");
  const VmClass* originalClass = thisObj.getClass();
  QV_VM_CHECK(originalClass, "originalClass");
  const NativeFunctionTable* vft = originalClass->getVTable();
  QV_VM_CHECK(vft, "vft");
  const int32_t funcOffset = static_cast<int32_t>(number);
  QV_VM_CHECK(funcOffset < int(vft->size()), "funcOffset < int(vft->size())");
  const NativeFunction& entry = (*vft)[static_cast<size_t>(funcOffset)];
  QV_VM_CHECK(entry.function != nullptr, "native function");
  if (mVM.mRecord) {
    ErrorLog::printError("    invokenative %s.%s\n", originalClass->getName().c_str(),
                         originalClass->getMethods().getName(funcOffset).c_str());
  }
  entry.function(mVM);
}

// With no frame left the run itself is over. Otherwise one frame is popped and the run goes on in
// the caller, unless the frame was marked kNativeReturn: then a second frame is popped and control
// goes back to the native caller.
int32_t Interpreter::returnFromMethod() {
  if (mCalls.isEmpty()) {
    if (mVM.mRecord) ErrorLog::printError("    return EXIT_NORMAL to C++\n");
    return EXIT_NORMAL;
  }
  int32_t returnIP = CallFrame::kNativeReturn;
  RCPtr<VmCode> code;
  const CallFrame& top = mCalls.mTop[-1];
  if (top.fieldsOffset >= 0) {
    // The frame's object is one of this machine's, its block known: given
    // back once the stack is consistent again, as popping releases it.
    const int32_t offset = top.fieldsOffset;
    // Offset and length are copied out first, since top refers to the slot that the pop gives up.
    const int32_t length = top.fieldsLength;
    VmData object;
    mCalls.pop(returnIP, code, object);
    mVM.mHeap.releaseFrame(object, offset, length);
  } else {
    mCalls.pop(returnIP, code);
  }
  // Code and position are set only after the object's release, which can run code that moves the
  // machine.
  mVM.setCode(code.get());
  mVM.mIP = returnIP;
  if (returnIP == CallFrame::kNativeReturn) {
    // The native caller's own frame below restores where the machine was
    // before the call.
    if (mCalls.pop(returnIP, code)) {
      mVM.setCode(code.get());
      mVM.mIP = returnIP;
    }
    if (mVM.mRecord) ErrorLog::printError("    return EXIT_RANUNTILRETURN to C++\n");
    return EXIT_RANUNTILRETURN;
  }
  if (mVM.mRecord) reportReturn();
  return EXIT_CONTINUE;
}

// Called after the pop, so the frame on top is already that of the method returned to.
void Interpreter::reportReturn() const {
  if (mCalls.isEmpty()) {
    ErrorLog::printError("    return to -- empty CallStack?!?\n");
  } else if (!mCalls.frame(mCalls.depth() - 1).object.isObject()) {
    ErrorLog::printError("    return to -- non-object stack frame?!?\n");
  } else {
    ErrorLog::printError("    return to %s\n", mCalls.frame(mCalls.depth() - 1).object.getClassName().c_str());
  }
}

// The caller guarantees a frame whose block is known: neither an empty call stack nor a negative
// offset is tested here. True means the release ran no code, so the current code still stands and
// only mIP has to change.
bool Interpreter::returnWithinCode() {
  const CallFrame& top = mCalls.mTop[-1];
  const int32_t offset = top.fieldsOffset;
  const int32_t length = top.fieldsLength;
  int32_t returnIP = CallFrame::kNativeReturn;
  RCPtr<VmCode> code;
  VmData object;
  mCalls.pop(returnIP, code, object);
  const bool quiet = mVM.mHeap.releaseFrame(object, offset, length);
  // Code that ran may have moved the machine; the caller's code is set
  // again, as any return sets it.
  if (!quiet) mVM.setCode(code.get());
  mVM.mIP = returnIP;
  if (!quiet && mVM.mRecord) reportReturn();
  return quiet;
}

void Interpreter::setFrame() {
  VmData value = !mStack.isEmpty() ? mStack.takeTop() : mStack.pop();
  setFrameObject(value);
}

void Interpreter::setFrameObject(VmData& value) {
  CallFrame* frame = mCalls.top();
  QV_VM_CHECK(frame, "a call frame to set");
  // The value moves into the frame; the frame's old object goes with value.
  frame->object.swap(value);
  // These fields describe the previous object's block. They are reset before the lookup, so that
  // an object without a known block is released by the plain pop and not through a stale offset.
  frame->fieldsOffset = -1;
  frame->fieldsLength = 0;
  frame->fields = nullptr;
  frame->quietRelease = false;
  // The offset counts items of this machine's heap, so an object of another machine keeps -1.
  if (frame->object.isObject() && frame->object.mVMID == mVM.mID) {
    int32_t length = 0;
    const VmData* fields = blockOf(frame->object, length);
    if (fields != nullptr) {
      // The block's address becomes an index: a block starting at item 40 gives fieldsOffset 40.
      frame->fieldsOffset = static_cast<int32_t>(fields - mVM.mHeap.mItems.get());
      frame->fieldsLength = length;
      frame->fields = const_cast<VmData*>(fields);
    }
  }
}

// For a caller that already knows the block: offset and length must be those of value's block in
// this machine's heap, as they are stored without a lookup. A negative offset means unknown and
// takes the searching overload. The frame's old object is handed back in value here too.
void Interpreter::setFrameObject(VmData& value, int32_t offset, int32_t length, bool quiet) {
  if (offset < 0 || mCalls.isEmpty()) {
    setFrameObject(value);
    return;
  }
  CallFrame& frame = mCalls.mTop[-1];
  frame.object.swap(value);
  frame.fieldsOffset = offset;
  frame.fieldsLength = length;
  frame.fields = &mVM.mHeap.mItems[offset];
  // A return to native code has a second frame to pop and must leave the run, so such a frame is
  // not marked quiet even when its object would allow it.
  frame.quietRelease = quiet && frame.returnIP != CallFrame::kNativeReturn;
}

void Interpreter::getFrame() {
  const CallFrame* frame = mCalls.top();
  QV_VM_CHECK(frame, "a call frame to get");
  mStack.push(frame->object);
}

// The object on the stack is replaced by a handler pairing it with the method number, which
// invokeIndirect later takes apart; the stack's depth stays the same.
void Interpreter::buildHandler(uint32_t methodID) {
  const VmData object = mStack.pop();
  QV_VM_CHECK(object.isObject(), "handlerThis.isObject()");
  mStack.push(VmData(mVM, object, static_cast<int32_t>(methodID)));
}
