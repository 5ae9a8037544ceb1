/*
 * Leaves the choice of multiply instruction to the result type.
 */
#include "language/TimesExpr.h"

#include "language/TypeInfo.h"

TimesExpr::~TimesExpr() = default;

void TimesExpr::genOperator(CodeStream& code) { getType()->emitMultiply(code); }
