#ifndef QV_LANGUAGE_XOREXPR_H
#define QV_LANGUAGE_XOREXPR_H

#include "language/NaryCondExpr.h"

// XOR of a chain of operands.
class XorExpr : public NaryCondExpr {
public:
  explicit XorExpr(TypeInfo* type) : NaryCondExpr(type) {}
  ~XorExpr() override;

  const char* opName() const override { return "XOR"; }
};

#endif
