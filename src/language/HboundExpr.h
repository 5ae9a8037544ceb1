#ifndef QV_LANGUAGE_HBOUNDEXPR_H
#define QV_LANGUAGE_HBOUNDEXPR_H

#include "language/ExprNode.h"

// HBOUND: the highest index of an array. It counts as free of side effects
// whatever the array expression.
class HboundExpr : public ExprNode {
public:
  explicit HboundExpr(ExprNode* array);
  ~HboundExpr() override;

  ExprNode* getArray() const { return mArray; }

  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  ExprNode* mArray;
};

#endif
