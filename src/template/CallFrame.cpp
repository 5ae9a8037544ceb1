/*
 * Runs calls of template functions and keeps the stack of their frames. Variables live in the
 * function's record and not in the frame, so a recursive call has to save their values, run with
 * nil ones and put them back. callFunction checks the target and the depth, then lets an
 * ActiveCall do the setup and the undoing around runChain. When an error passes, that object is
 * destroyed before the handler runs, so the handler adds its traceback line with the caller's
 * state already restored.
 */
#include "template/CallFrame.h"

#include "template/ArgumentBinding.h"
#include "template/BlockAllocator.h"
#include "template/CatchPoint.h"
#include "template/ErrorReport.h"
#include "template/FunctionRecord.h"
#include "template/Interpreter.h"
#include "template/KintError.h"
#include "template/Object.h"
#include "template/Streams.h"

#include <ostream>

namespace kint {

namespace {

CallFrame* gActiveFrame = nullptr;
int gCallDepth = 0;

// Counts the calls in progress for its lifetime.
class CallDepth {
public:
  CallDepth() { ++gCallDepth; }
  ~CallDepth() { --gCallDepth; }
  CallDepth(const CallDepth&) = delete;
  CallDepth& operator=(const CallDepth&) = delete;
};

// One call in progress, undone exactly as far as it got.
class ActiveCall {
public:
  // Changes nothing yet; begin does, and notes each stage so that finish knows what to undo.
  explicit ActiveCall(Object* function) : mSymbol(function), mRecord(function->mB.mFunction) {}
  ~ActiveCall() { finish(); }
  ActiveCall(const ActiveCall&) = delete;
  ActiveCall& operator=(const ActiveCall&) = delete;

  void begin() {
    ++mRecord->mActiveCalls;
    mCounted = true;
    CallFrame* frame = static_cast<CallFrame*>(allocBlock(sizeof(CallFrame), kCallFrameTag));
    frame->mPrevious = gActiveFrame;
    frame->mFunction = mSymbol;
    // Cleared before the frame is linked, since binding the arguments may throw and finish then
    // releases both fields.
    frame->mArgList = nullptr;
    frame->mSavedValues = nullptr;
    gActiveFrame = frame;
    mFrame = frame;
    // The frame takes over the reference that detach gives up, and finish releases it.
    frame->mArgList = bindArguments(mRecord->mParameters).detach();
    // Must run before the reset, while the variables still hold the caller's values.
    takeOwnVariableValues(frame->mArgList);
    resetVariables();
  }

  void finish() {
    // Comes first because it needs both the saved values in the frame and a count that still
    // includes this call.
    if (mVariablesReset) restoreVariables();
    if (mFrame != nullptr) {
      releaseObject(mFrame->mSavedValues);
      releaseObject(mFrame->mArgList);
      gActiveFrame = mFrame->mPrevious;
      freeBlock(mFrame, sizeof(CallFrame), kCallFrameTag);
      mFrame = nullptr;
    }
    if (mCounted) {
      --mRecord->mActiveCalls;
      mCounted = false;
    }
  }

private:
  // The count already includes this call, so 2 or more means an outer call of the same function is
  // waiting.
  bool recursive() const { return mRecord->mActiveCalls > 1; }

  // An argument that is one of this function's own variables (a recursive
  // call passing its local) would read nil once the variables are reset:
  // it is passed by its value instead.
  void takeOwnVariableValues(Object* arguments) {
    for (Object* cell = arguments; isList(cell); cell = cell->mC) {
      Object* value = cell->mB.mObject;
      if (!isVariable(value)) continue;
      for (Object* variable = mRecord->mVariables; variable != nullptr; variable = variable->mC) {
        if (variable != value) continue;
        Object* current = variable->mB.mObject;
        // Counted before the variable is released, as the variable's own reference might be the
        // last one to this value.
        addRef(current);
        cell->mB.mObject = current;
        releaseObject(value);
        break;
      }
    }
  }

  void resetVariables() {
    Object** saved = &mFrame->mSavedValues;
    for (Object* variable = mRecord->mVariables; variable != nullptr; variable = variable->mC) {
      // Saved in the order of the variable list, so that restoring can walk both lists side by
      // side.
      if (recursive()) appendTerm(saved, variable->mB.mObject, nullptr);
      assignVariable(variable, nullptr);
    }
    mVariablesReset = true;
  }

  void restoreVariables() {
    // Cleared first, so that a second finish from the destructor doesn't restore again.
    mVariablesReset = false;
    Object* saved = mFrame->mSavedValues;
    for (Object* variable = mRecord->mVariables; variable != nullptr; variable = variable->mC) {
      if (recursive() && saved != nullptr) {
        assignVariable(variable, saved->mB.mObject);
        saved = saved->mC;
      } else {
        assignVariable(variable, nullptr);
      }
    }
  }

  Object* mSymbol;
  FunctionRecord* mRecord;
  CallFrame* mFrame = nullptr;
  bool mCounted = false;
  bool mVariablesReset = false;
};

}  // namespace

Object* currentArgList() {
  if (gActiveFrame == nullptr) executeError("arglist reference with no function active");
  return gActiveFrame->mArgList;
}

const CallFrame* activeFrame() {
  return gActiveFrame;
}

void callFunction(Object* function) {
  if (!isSymbolOfType(function, SymbolFunction) || function->mB.mFunction == nullptr) {
    executeError("attempt to call non-function object %O", function);
  }
  // With 999 calls in progress the thousandth still runs; the next one is refused.
  if (gCallDepth >= kMaxCallDepth) executeError("function calls nested more than %d deep", kMaxCallDepth);
  CallDepth depth;
  CatchPoint catchPoint;
  try {
    ActiveCall call(function);
    call.begin();
    runChain(function->mB.mFunction->mCode);
    // Undoes the call on the normal path; the destructor then finds its flags and frame cleared
    // and does nothing.
    call.finish();
  } catch (const ErrorUnwind&) {
    if (catchPoint.errorCode() == 0) throw;
    printFormatted(errorStream(), "    in function \"%s\"\n", function->mA.mName);
    raiseError(0);
  }
}

}  // namespace kint
