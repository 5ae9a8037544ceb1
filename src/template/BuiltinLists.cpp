// The list and value built-ins.
#include "template/BuiltinTable.h"

#include "template/BlockAllocator.h"
#include "template/BuiltinArguments.h"
#include "template/ErrorReport.h"
#include "template/ListBuilder.h"
#include "template/ObjectCompare.h"
#include "template/ValueStack.h"

#include <algorithm>
#include <vector>

namespace kint {

namespace {

const char* const kListParameter[] = {"list", nullptr};
const char* const kDotParameters[] = {"list", "tag", nullptr};
const char* const kElParameters[] = {"tag", "obj", nullptr};
const char* const kConsParameters[] = {"first", "rest", nullptr};
const char* const kTconsParameters[] = {"tag", "first", "rest", nullptr};
const char* const kObjectParameter[] = {"object", nullptr};
const char* const kValueParameter[] = {"value", nullptr};

Ref listArgument() {
  BuiltinArguments arguments(kListParameter);
  return Ref(arguments.value("list"));
}

// rest as the tail of a new first term: nil stays nil, a list is shared,
// any other value becomes a one-term list.
Ref restList(Object* rest) {
  if (rest == nullptr || isList(rest)) return Ref(rest);
  return Ref(get_list(nullptr, rest, nullptr));
}

void pushCons(Object* tag, Object* first, Object* rest) {
  Ref tail = restList(rest);
  push(get_list(tag, first, tail.get()));
}

// A new list of the same terms (tags and values), new cells.
void copyTerms(ListBuilder& copy, Object* list) {
  for (Object* cell = list; isList(cell); cell = cell->mC) copy.append(cell->mB.mObject, cell->mA.mObject);
}

Object* typeLetter(const char* letter) {
  Object* value = makeCString(letter);
  addRef(value);  // made once and kept
  return value;
}

}  // namespace

// first(list): the value of the first term of a list; any other value itself.
void builtinFirst() {
  Ref list = listArgument();
  push(isList(list.get()) ? list.get()->mB.mObject : list.get());
}

// rest(list): the cells after the first term (shared, not copied); nil for
// anything that is not a list.
void builtinRest() {
  Ref list = listArgument();
  push(isList(list.get()) ? list.get()->mC : nullptr);
}

// tag(list): the tag of the first term of a list; nil for anything else.
void builtinTag() {
  Ref list = listArgument();
  push(isList(list.get()) ? list.get()->mA.mObject : nullptr);
}

void builtinTaglist() {
  Ref list = listArgument();
  if (!isList(list.get())) {
    push(nullptr);
    return;
  }
  ListBuilder tags;
  for (Object* cell = list.get(); isList(cell); cell = cell->mC) tags.append(cell->mA.mObject, nullptr);
  push(tags.take().get());
}

void builtinDot() {
  BuiltinArguments arguments(kDotParameters);
  Object* tag = arguments.value("tag");
  Object* found = nullptr;
  for (Object* cell = arguments.value("list"); isList(cell); cell = cell->mC) {
    if (compareObjects(cell->mA.mObject, tag, false) == 0) {
      found = cell->mB.mObject;
      break;
    }
  }
  push(found);
}

void builtinEl() {
  BuiltinArguments arguments(kElParameters);
  push(get_list(arguments.value("tag"), arguments.value("obj"), nullptr));
}

void builtinCons() {
  BuiltinArguments arguments(kConsParameters);
  pushCons(nullptr, arguments.value("first"), arguments.value("rest"));
}

void builtinTcons() {
  BuiltinArguments arguments(kTconsParameters);
  pushCons(arguments.value("tag"), arguments.value("first"), arguments.value("rest"));
}

// As tcons, but a variable passed as first is kept as the variable.
void builtinVcons() {
  BuiltinArguments arguments(kTconsParameters);
  pushCons(arguments.value("tag"), arguments.raw("first"), arguments.value("rest"));
}

void builtinListcat() {
  Ref arguments = popval();
  Object* value = arguments.get();
  if (!isList(value)) {
    push(value != nullptr ? get_list(nullptr, value, nullptr) : nullptr);
    return;
  }
  ListBuilder result;
  for (Object* cell = value; isList(cell); cell = cell->mC) {
    Object* argument = dereference(cell->mB.mObject);
    if (isList(argument)) {
      copyTerms(result, argument);
    } else if (argument != nullptr) {
      result.append(argument, cell->mA.mObject);
    }
  }
  push(result.take().get());
}

void builtinSort() {
  Ref list = listArgument();
  if (!isList(list.get())) {
    push(list.get());
    return;
  }
  std::vector<Object*, TaggedAllocator<Object*>> terms{TaggedAllocator<Object*>("array of OBJPTR")};
  for (Object* cell = list.get(); isList(cell); cell = cell->mC) terms.push_back(cell);
  // A merge sort stays safe even where two tags are not ordered.
  std::stable_sort(terms.begin(), terms.end(), [](Object* a, Object* b) {
    return compareObjects(a->mA.mObject, b->mA.mObject, false) == -1;
  });
  ListBuilder sorted;
  for (Object* cell : terms) sorted.append(cell->mB.mObject, cell->mA.mObject);
  push(sorted.take().get());
}

void builtinLength() {
  BuiltinArguments arguments(kObjectParameter);
  Object* object = arguments.value("object");
  int32_t length = 0;
  switch (kindOf(object)) {
    case KindNil:
      break;
    case KindInteger:
      length = 1;
      break;
    case KindString:
      length = static_cast<int32_t>(object->mA.mLength);
      break;
    case KindRange:
      length = 2;
      break;
    case KindList:
      for (Object* cell = object; isList(cell); cell = cell->mC) ++length;
      break;
    default:
      executeError("length() was passed bad object %O", object);
  }
  push(makeInteger(length));
}

void builtinType() {
  static Object* const kInteger = typeLetter("I");
  static Object* const kString = typeLetter("S");
  static Object* const kRange = typeLetter("R");
  static Object* const kList = typeLetter("L");
  BuiltinArguments arguments(kObjectParameter);
  Object* object = arguments.value("object");
  switch (kindOf(object)) {
    case KindNil:
      push(nullptr);
      return;
    case KindInteger:
      push(kInteger);
      return;
    case KindString:
      push(kString);
      return;
    case KindRange:
      push(kRange);
      return;
    case KindList:
      push(kList);
      return;
    default:
      executeError("type() passed a bad object %O", object);
  }
}

void builtinIsnil() {
  BuiltinArguments arguments(kValueParameter);
  pushTruth(arguments.value("value") == nullptr);
}

}  // namespace kint
