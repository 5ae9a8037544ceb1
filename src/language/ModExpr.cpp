#include "language/ModExpr.h"

#include "language/TypeList.h"

ModExpr::ModExpr(ExprNode* left, ExprNode* right) : BinOpExpr(TypeList::getInteger(), left, right) {}

ModExpr::~ModExpr() = default;
