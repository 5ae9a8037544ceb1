#include "language/BinCondExpr.h"

#include "language/TypeInfo.h"
#include "language/TypeList.h"

BinCondExpr::BinCondExpr(TypeInfo* compareType, ExprNode* left, ExprNode* right)
    : CondExpr(TypeList::getBoolean()), mCompareType(compareType), mLeft(left), mRight(right) {}

BinCondExpr::~BinCondExpr() = default;

void BinCondExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "BinCondExpr " << opName() << " (type "
            << (mCompareType ? mCompareType->getName() : std::string()) << ")" << std::endl;
  mLeft->dump(level + 1);
  mRight->dump(level + 1);
}
