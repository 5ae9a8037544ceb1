/*
 * Builds a division node typed Integer and leaves the instruction to that type's emitDivide.
 */
#include "language/IDivExpr.h"

#include "language/TypeInfo.h"
#include "language/TypeList.h"

IDivExpr::IDivExpr(ExprNode* left, ExprNode* right) : BinOpExpr(TypeList::getInteger(), left, right) {}

IDivExpr::~IDivExpr() = default;

void IDivExpr::genOperator(CodeStream& code) { getType()->emitDivide(code); }
