// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "template/ValueStack.h"

#include "template/Cleanup.h"
#include "template/ErrorReport.h"
#include "template/Object.h"

namespace kint {

namespace {

Object* gStackTop = nullptr;

// Takes the top cell off the stack and gives its value to the caller.
Object* takeTop() {
  Object* cell = gStackTop;
  Object* value = cell->mB.mObject;
  gStackTop = cell->mC;  // the stack's reference to the rest moves over
  cell->mB.mObject = nullptr;
  cell->mC = nullptr;
  releaseObject(cell);
  return value;
}

// After every run, success or failure, the stack starts empty again.
class CleanupValueStack : public Cleanup<kRunCleanups> {
public:
  void run() override { clearValueStack(); }
};

CleanupValueStack gCleanupValueStack;

}  // namespace

void push(Object* value) {
  Object* cell = newObject(KindList);
  addRef(value);
  cell->mB.mObject = value;
  cell->mC = gStackTop;
  cell->mRefCount = 1;
  gStackTop = cell;
}

void pushTruth(bool truth) {
  push(truth ? makeInteger(1) : nullptr);
}

Ref popo() {
  if (gStackTop == nullptr) executeError("stack underflow in popo()!!");
  return Ref::adopt(takeTop());
}

Ref popval() {
  if (gStackTop == nullptr) executeError("stack underflow in popval()!!");
  Ref held = Ref::adopt(takeTop());
  return Ref(dereference(held.get()));
}

Object* peeko() {
  if (gStackTop == nullptr) executeError("stack underflow in peeko()!!");
  return gStackTop->mB.mObject;
}

bool stackHasValues() {
  return gStackTop != nullptr;
}

void clearValueStack() {
  Object* top = gStackTop;
  gStackTop = nullptr;
  releaseObject(top);
}

}  // namespace kint
