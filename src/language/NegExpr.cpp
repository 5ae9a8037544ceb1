/*
 * Generates the operand, then lets the expression's type append the negation.
 */
#include "language/NegExpr.h"

#include "language/TypeInfo.h"

NegExpr::~NegExpr() = default;

void NegExpr::xgen(CodeStream& code) {
  getOperand()->gen(code);
  getType()->emitNegate(code);
}
