#include "language/ExpExpr.h"

#include "language/TypeList.h"

ExpExpr::ExpExpr(ExprNode* left, ExprNode* right) : BinOpExpr(TypeList::getFloat(), left, right) {}

ExpExpr::~ExpExpr() = default;

void ExpExpr::xgen(CodeStream& code) { getRight()->genAsExponent(code, getLeft()); }
