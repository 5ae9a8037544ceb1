/*
 * Leaves the choice of the subtract instruction to the expression's type.
 */
#include "language/MinusExpr.h"

#include "language/TypeInfo.h"

MinusExpr::~MinusExpr() = default;

void MinusExpr::genOperator(CodeStream& code) { getType()->emitSubtract(code); }
