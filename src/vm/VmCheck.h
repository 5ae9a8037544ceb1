#ifndef QV_VM_VMCHECK_H
#define QV_VM_VMCHECK_H

#include "util/PlumtrexException.h"

// The operand and byte-code checks of the interpreter: a false condition
// writes the trace stack and raises VmInternalError naming the condition,
// which aborts the run.
#define QV_VM_CHECK(cond, text)                  \
  do {                                           \
    if (!(cond)) QV_THROW(VmInternalError, text); \
  } while (0)

#endif
