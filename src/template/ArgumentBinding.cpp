/*
 * Turns a call's argument value into a list of tagged terms and looks terms up in such lists. Both
 * public binders wrap their form of parameter names in ParameterNames and go through bind(), which
 * pops the argument, so each call uses up one stack value. Defaults come last, once the names
 * already taken are known.
 */
#include "template/ArgumentBinding.h"

#include "template/ListBuilder.h"
#include "template/Object.h"
#include "template/ObjectCompare.h"
#include "template/ValueStack.h"

namespace kint {

namespace {

// The names of the parameters by position, from either form of parameters.
class ParameterNames {
public:
  explicit ParameterNames(Object* chain) : mChain(chain), mNames(nullptr) {}
  explicit ParameterNames(const char* const* names) : mChain(nullptr), mNames(names) {}

  // The name at the current position, then moves on; null past the end.
  const char* next() {
    // The pointer stays on the terminator, so further calls keep giving null.
    if (mNames != nullptr) return *mNames != nullptr ? *mNames++ : nullptr;
    if (mChain == nullptr) return nullptr;
    const char* name = mChain->mA.mName;
    mChain = mChain->mC;
    return name;
  }

private:
  Object* mChain;
  const char* const* mNames;
};

Ref bind(ParameterNames names, Object* defaults) {
  Ref argument = popval();
  ListBuilder bound;
  Object* value = argument.get();
  if (isList(value)) {
    for (Object* cell = value; isList(cell); cell = cell->mC) {
      const char* name = names.next();  // a tagged term uses up its position too
      if (cell->mA.mObject != nullptr) {
        // With parameters a and b, the arguments (b:7, 5) give two terms tagged b, and findTerm()
        // returns the first, 7.
        bound.append(cell->mB.mObject, cell->mA.mObject);
      } else {
        bound.appendNamed(cell->mB.mObject, name);
      }
    }
  } else if (value != nullptr) {
    bound.appendNamed(value, names.next());
  }
  for (Object* parameter = defaults; parameter != nullptr; parameter = parameter->mC) {
    Object* fallback = parameter->mB.mObject;
    // A nil default adds no term, since termValue() gives nil for a missing one anyway.
    if (fallback == nullptr || findTerm(bound.head(), parameter->mA.mName) != nullptr) continue;
    bound.appendNamed(fallback, parameter->mA.mName);
  }
  return bound.take();
}

}  // namespace

Ref bindArguments(Object* parameters) {
  return bind(ParameterNames(parameters), parameters);
}

Ref bindBuiltinArguments(const char* const* names) {
  return bind(ParameterNames(names), nullptr);
}

Object* findTerm(Object* list, const char* name) {
  for (Object* cell = list; isList(cell); cell = cell->mC) {
    if (cell->mA.mObject != nullptr && compareWithText(cell->mA.mObject, name) == 0) return cell;
  }
  return nullptr;
}

Object* termValue(Object* list, const char* name) {
  Object* cell = findTerm(list, name);
  // Nil can mean a missing term or a term whose value is nil.
  return cell != nullptr ? cell->mB.mObject : nullptr;
}

}  // namespace kint
