#ifndef QV_LANGUAGE_DUPEXPR_H
#define QV_LANGUAGE_DUPEXPR_H

#include "language/ExprNode.h"

#include <cstdint>

// A copy of the value that lies depth places below the top of the stack.
class DupExpr : public ExprNode {
public:
  DupExpr(TypeInfo* type, uint8_t depth) : ExprNode(type), mDepth(depth) {}
  ~DupExpr() override;

  uint8_t getDepth() const { return mDepth; }

  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  uint8_t mDepth;
};

#endif
