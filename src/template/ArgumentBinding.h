#ifndef QV_TEMPLATE_ARGUMENTBINDING_H
#define QV_TEMPLATE_ARGUMENTBINDING_H

#include "template/Ref.h"

namespace kint {

struct Object;

// Takes a call's argument value from the value stack and names its terms
// after the parameters: a tagged term keeps its tag, an untagged term takes
// the name of the parameter at its position (or stays untagged past the
// last parameter). A value that is not a list is one argument, named after
// the first parameter; nil is no argument. Then every parameter with a
// default that no term names is appended with that default.
//
// parameters is a chain of variable symbols (linked through word C) whose
// values are the defaults.
Ref bindArguments(Object* parameters);
// The same for built-ins: a null-terminated array of names, no defaults.
Ref bindBuiltinArguments(const char* const* names);

// The first cell of a list whose tag equals name, letter case significant,
// trailing blanks ignored; null when there is none or list is not a list.
Object* findTerm(Object* list, const char* name);
// That cell's value, or nil.
Object* termValue(Object* list, const char* name);

}  // namespace kint

#endif
