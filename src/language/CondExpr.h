#ifndef QV_LANGUAGE_CONDEXPR_H
#define QV_LANGUAGE_CONDEXPR_H

#include "language/ExprNode.h"

// Base of the conditions: logical operators, comparisons and NOT.
class CondExpr : public ExprNode {
public:
  explicit CondExpr(TypeInfo* type) : ExprNode(type) {}
  ~CondExpr() override;
};

#endif
