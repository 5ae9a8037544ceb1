/*
 * Implements operators of the template language as functions without parameters that work on the
 * value stack. Popped operands are held in Refs, which keep them alive until the result has been
 * pushed. popval is used where a value is wanted, and popo where the variable itself must be kept,
 * as for assigning and stepping. Shared helpers do the stack work for arithmetic, comparison,
 * stepping and assignment, so those handlers only choose the operation.
 */
#include "template/Handlers.h"

#include "template/BlockAllocator.h"
#include "template/CallFrame.h"
#include "template/ErrorReport.h"
#include "template/ListBuilder.h"
#include "template/Object.h"
#include "template/ObjectCompare.h"
#include "template/OutputArea.h"
#include "template/Ref.h"
#include "template/TemplateHost.h"
#include "template/ValueStack.h"

#include <climits>
#include <cstdint>

namespace kint {

namespace {

// Pops the two operands of a binary opcode: b is the top, a the one below.
struct Operands {
  Ref b;
  Ref a;
};

Operands popTwo() {
  // The right operand was pushed last, so it has to come off first: for 7 - 2 the stack holds 7
  // below 2, giving a = 7 and b = 2.
  Ref b = popval();
  Ref a = popval();
  return Operands{std::move(b), std::move(a)};
}

template <typename Operation>
void arithmetic(Operation operation) {
  Operands operands = popTwo();
  int32_t a = toInteger(operands.a.get());
  int32_t b = toInteger(operands.b.get());
  push(makeInteger(operation(a, b)));
}

template <typename Test>
void comparison(Test test) {
  Operands operands = popTwo();
  pushTruth(test(compareObjects(operands.a.get(), operands.b.get(), true)));
}

// The target (not dereferenced) steps by one; pushes the new or old value.
void step(int32_t delta, bool pushOld) {
  Ref target = popo();
  if (pushOld) {
    push(dereference(target.get()));
    // A plain value can be read but not stepped, so the opcode ends here with that value pushed.
    if (!isVariable(target.get())) return;
  }
  // For a variable holding 5, step(1, true) has already pushed 5 and now stores 6, while step(1,
  // false) stores 6 and then pushes 6.
  Ref next(makeInteger(wrapAdd(toInteger(target.get()), delta)));
  assignVariable(target.get(), next.get());
  if (!pushOld) push(next.get());
}

void assign(bool pushValue) {
  Ref value = popval();
  Ref target = popo();
  assignVariable(target.get(), value.get());
  if (pushValue) push(value.get());
}

}  // namespace

void handleEnter() {
  Ref value = popval();
  BlockString name(get_cstrval(value.get()), kCStrvalTag);
  if (name.get()[0] == '\0') executeError("can't ENTER file \"\"");
  TemplateHost* host = TemplateHost::installed();
  if (host == nullptr) executeError("can't ENTER file \"%s\"", name.get());
  host->enterTemplate(name.get());
}

void handleDiscard() {
  popo();
}

void handleDuplicate() {
  push(peeko());
}

void handleSwap() {
  Ref b = popo();
  Ref a = popo();
  // Pushing b first leaves a on top.
  push(b.get());
  push(a.get());
}

void handleGetArglist() {
  push(currentArgList());
}

// Indexes count from 1, and an index outside the operand yields nil. A range has its low end at 1
// and its high end at 2, and a single integer or string acts as a list of one.
void handleSubscript() {
  Operands operands = popTwo();
  int32_t n = toInteger(operands.b.get());
  Object* a = operands.a.get();
  Object* result = nullptr;
  if (n >= 1 && a != nullptr) {
    switch (kindOf(a)) {
      case KindRange:
        if (n == 1) result = a->mA.mObject;
        if (n == 2) result = a->mB.mObject;
        break;
      case KindList: {
        Object* cell = a;
        // Makes n - 1 steps: for n = 3 it moves from the first cell to the third, stopping early
        // if the list ends.
        for (int32_t i = 1; i < n && isList(cell); ++i) cell = cell->mC;
        if (isList(cell)) result = cell->mB.mObject;
        break;
      }
      case KindInteger:
      case KindString:
        if (n == 1) result = a;
        break;
      default:
        break;
    }
  }
  push(result);
}

// Copies the cells of a, with their tags, and hangs b on the end of the copy, so a list still held
// elsewhere keeps its own end. If a is not a list, the result is b alone.
void handleCatList() {
  Operands operands = popTwo();
  if (!isList(operands.a.get())) {
    push(operands.b.get());
    return;
  }
  ListBuilder copy;
  for (Object* cell = operands.a.get(); isList(cell); cell = cell->mC) {
    copy.append(cell->mB.mObject, cell->mA.mObject);
  }
  // The one place a list takes a tail that may be any value.
  addRef(operands.b.get());
  *copy.tail() = operands.b.get();
  Ref result = copy.take();
  push(result.get());
}

void handleNot() {
  Ref a = popval();
  pushTruth(isFalse(a.get()));
}

void handleRange() {
  Operands operands = popTwo();
  push(makeRange(operands.a.get(), operands.b.get()));
}

void handleCatString() {
  Operands operands = popTwo();
  char bufferA[kTextBufferSize];
  char bufferB[kTextBufferSize];
  size_t lengthA = 0;
  size_t lengthB = 0;
  const char* textA = toText(operands.a.get(), &lengthA, bufferA);
  const char* textB = toText(operands.b.get(), &lengthB, bufferB);
  // An empty side returns the other operand itself, not its text, so an empty string joined with
  // the integer 5 stays an integer.
  if (lengthA == 0) {
    push(operands.b.get());
  } else if (lengthB == 0) {
    push(operands.a.get());
  } else {
    push(makeConcatenation(textA, lengthA, textB, lengthB));
  }
}

void handleAdd() {
  arithmetic(wrapAdd);
}

void handleSubtract() {
  arithmetic(wrapSubtract);
}

void handleMultiply() {
  arithmetic(wrapMultiply);
}

void handleDivide() {
  arithmetic([](int32_t a, int32_t b) {
    if (b == 0) executeError("attempted division by zero");
    if (a == INT32_MIN && b == -1) return INT32_MIN;  // the one quotient that does not fit wraps
    return a / b;
  });
}

void handleModulo() {
  arithmetic([](int32_t a, int32_t b) {
    if (b == 0) executeError("attempted modulus by zero");
    // INT32_MIN % -1 overflows in C++, and a remainder by -1 is 0 for every dividend.
    if (b == -1) return 0;
    return a % b;
  });
}

void handleNegate() {
  Ref a = popval();
  push(makeInteger(wrapSubtract(0, toInteger(a.get()))));
}

void handleDereference() {
  Ref a = popval();
  push(a.get());
}

void handleAssign() {
  assign(true);
}

void handlePopAssign() {
  assign(false);
}

void handleIncrement() {
  step(1, false);
}

void handleDecrement() {
  step(-1, false);
}

void handleLookInc() {
  step(1, true);
}

void handleLookDec() {
  step(-1, true);
}

void handleReverse() {
  Ref a = popval();
  if (!isList(a.get())) {
    push(a.get());
    return;
  }
  Ref reversed;
  for (Object* cell = a.get(); isList(cell); cell = cell->mC) {
    // Each cell goes in front of the earlier ones: (1 2 3) grows as (1), (2 1), (3 2 1). The cells
    // are new, so the operand stays as it was.
    reversed = Ref(get_list(cell->mA.mObject, cell->mB.mObject, reversed.get()));
  }
  push(reversed.get());
}

void handleTestEq() {
  comparison([](int r) { return r == 0; });
}

void handleTestNe() {
  comparison([](int r) { return r != 0; });
}

void handleTestLt() {
  // Tests for exactly -1, so a compareObjects result outside -1, 0 and 1 would make all four
  // ordering tests false.
  comparison([](int r) { return r == -1; });
}

void handleTestLe() {
  comparison([](int r) { return r == -1 || r == 0; });
}

void handleTestGt() {
  comparison([](int r) { return r == 1; });
}

void handleTestGe() {
  comparison([](int r) { return r == 1 || r == 0; });
}

void handleGen() {
  Ref value = popval();
  if (isList(value.get())) {
    for (Object* cell = value.get(); isList(cell); cell = cell->mC) writeValue(cell->mB.mObject);
  } else {
    writeValue(value.get());
  }
}

}  // namespace kint
