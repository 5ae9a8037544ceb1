#ifndef QV_LANGUAGE_OPERANDCHECKS_H
#define QV_LANGUAGE_OPERANDCHECKS_H

#include "language/CodeStreamAssert.h"
#include "language/Operand.h"

// The operand checks every instruction kind with an operand makes: no
// second operand, a first one, and that of the kind's class. Answers the
// operand as that class, or null.
template <class Kind>
Kind* checkedOperand(Operand* arg1, Operand* arg2) {
  QV_CODESTREAM_ASSERT(arg2 == NULL);
  QV_CODESTREAM_ASSERT(arg1 != NULL);
  Kind* arg = dynamic_cast<Kind*>(arg1);
  if (arg1) QV_CODESTREAM_ASSERT(arg != NULL);
  return arg;
}

#endif
