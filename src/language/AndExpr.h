#ifndef QV_LANGUAGE_ANDEXPR_H
#define QV_LANGUAGE_ANDEXPR_H

#include "language/NaryCondExpr.h"

// AND of a chain of operands.
class AndExpr : public NaryCondExpr {
public:
  explicit AndExpr(TypeInfo* type) : NaryCondExpr(type) {}
  ~AndExpr() override;

  const char* opName() const override { return "AND"; }
};

#endif
