/*
 * Builds a quotient typed Float whatever its operands' types, so its operator is Float's divide
 * instruction.
 */
#include "language/DivExpr.h"

#include "language/TypeInfo.h"
#include "language/TypeList.h"

DivExpr::DivExpr(ExprNode* left, ExprNode* right) : BinOpExpr(TypeList::getFloat(), left, right) {}

DivExpr::~DivExpr() = default;

void DivExpr::genOperator(CodeStream& code) { getType()->emitDivide(code); }
