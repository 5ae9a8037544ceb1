#ifndef QV_TEMPLATE_VALUESTACK_H
#define QV_TEMPLATE_VALUESTACK_H

#include "template/Ref.h"


namespace kint {

struct Object;

// The interpreter's one value stack: a chain of list cells whose first cell
// holds the top value. Every entry holds a counted reference.
void push(Object* value);
// Pushes a truth value: the integer 1 for true, nil for false.
void pushTruth(bool truth);
// The top value as it is (a variable stays a variable), removed.
Ref popo();
// The top value dereferenced, removed.
Ref popval();
// The top value as it is, left in place; no reference is added.
Object* peeko();
bool stackHasValues();
// Drops every entry; done after each run so that a failed run leaves
// nothing behind for the next.
void clearValueStack();

}  // namespace kint

#endif
