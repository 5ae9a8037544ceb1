#ifndef QV_TEMPLATE_BUILTINTABLE_H
#define QV_TEMPLATE_BUILTINTABLE_H

#include "template/OpcodeNode.h"

#include <cstddef>

namespace kint {

// A built-in function: its name, matched without regard to letter case, and
// its handler, which takes the call's argument list from the value stack and
// leaves exactly one result there.
struct BuiltinFunction {
  const char* mName;
  Handler mHandler;
};

// The table, in alphabetical order of name.
extern const BuiltinFunction kBuiltinTable[];
extern const size_t kBuiltinCount;

const BuiltinFunction* findBuiltin(const char* name);
const char* builtinName(Handler handler);  // null when not a built-in

// The list built-ins that FOR loops call.
void builtinFirst();
void builtinRest();
void builtinTag();

}  // namespace kint

#endif
