#include "language/HboundExpr.h"

#include "language/TypeList.h"

HboundExpr::HboundExpr(ExprNode* array) : ExprNode(TypeList::getInteger()), mArray(array) {}

HboundExpr::~HboundExpr() = default;

void HboundExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "HboundExpr" << std::endl;
  mArray->dump(level + 1);
}
