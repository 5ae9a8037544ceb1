/*
 * Leaves the choice of the add instruction to the result type.
 */
#include "language/PlusExpr.h"

#include "language/TypeInfo.h"

PlusExpr::~PlusExpr() = default;

void PlusExpr::genOperator(CodeStream& code) { getType()->emitAdd(code); }
