/*
 * Hands generation to the exponent node, so that its kind decides how the power is computed.
 */
#include "language/ExpExpr.h"

ExpExpr::ExpExpr(ExprNode* left, ExprNode* right)
    : BinOpExpr(ArithmeticOp::Exp, fixedResultType(ArithmeticOp::Exp), left, right) {}

ExpExpr::~ExpExpr() = default;

void ExpExpr::xgen(CodeStream& code) { getRight()->genAsExponent(code, getLeft()); }
