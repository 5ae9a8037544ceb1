#include "language/BinCondExpr.h"

#include "language/CodeStream.h"
#include "language/GenCoerced.h"
#include "language/IntConst.h"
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

void BinCondExpr::xgen(CodeStream& code) {
  genCompare(code);
  genOperator(code);
}

void BinCondExpr::genCompare(CodeStream& code) {
  auto zero = dynamic_cast<IntConst*>(mRight);
  if (mCompareType && mCompareType->isInteger() && zero && zero->getValue() == 0) {
    genCoerced(code, mCompareType, mLeft);
    code.commentLine("comparison to zero optimized away");
    return;
  }
  genCoerced(code, mCompareType, mLeft);
  genCoerced(code, mCompareType, mRight);
  if (mCompareType) mCompareType->emitCompare(code);
}
