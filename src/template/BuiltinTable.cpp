#include "template/BuiltinTable.h"

#include "template/ArgumentBinding.h"
#include "template/Object.h"
#include "template/Ref.h"
#include "template/ValueStack.h"

#include <strings.h>

namespace kint {

const BuiltinFunction kBuiltinTable[] = {
    {"first", &builtinFirst},
    {"rest", &builtinRest},
    {"tag", &builtinTag},
};
const size_t kBuiltinCount = sizeof kBuiltinTable / sizeof kBuiltinTable[0];

const BuiltinFunction* findBuiltin(const char* name) {
  for (const BuiltinFunction& builtin : kBuiltinTable) {
    if (strcasecmp(builtin.mName, name) == 0) return &builtin;
  }
  return nullptr;
}

const char* builtinName(Handler handler) {
  for (const BuiltinFunction& builtin : kBuiltinTable) {
    if (builtin.mHandler == handler) return builtin.mName;
  }
  return nullptr;
}

namespace {

const char* const kListParameter[] = {"list", nullptr};

// The value of the one parameter "list", followed through variables.
Ref listArgument() {
  Ref arguments = bindBuiltinArguments(kListParameter);
  return Ref(dereference(termValue(arguments.get(), "list")));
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

}  // namespace kint
