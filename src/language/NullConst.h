/*
 * Declares the null constant, whose constructor needs no argument because its type is fixed.
 */
#ifndef QV_LANGUAGE_NULLCONST_H
#define QV_LANGUAGE_NULLCONST_H

#include "language/ConstExpr.h"

// NULL.
class NullConst : public ConstExpr {
public:
  NullConst();
  ~NullConst() override;

  void xgen(CodeStream& code) override;
  void dump(int level) override;
};

#endif
