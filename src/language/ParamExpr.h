#ifndef QV_LANGUAGE_PARAMEXPR_H
#define QV_LANGUAGE_PARAMEXPR_H

#include "language/ExprNode.h"

// An argument as the call left it on the stack: the prolog's parameter
// copies store it into the frame.
class ParamExpr : public ExprNode {
public:
  explicit ParamExpr(TypeInfo* type) : ExprNode(type) {}
  ~ParamExpr() override;

  // The argument is on the stack already: nothing.
  void xgen(CodeStream& code) override;
  void dump(int level) override;
};

#endif
