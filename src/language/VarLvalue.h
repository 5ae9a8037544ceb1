#ifndef QV_LANGUAGE_VARLVALUE_H
#define QV_LANGUAGE_VARLVALUE_H

#include "language/LvalueExpr.h"

class VarSymbol;

// A variable of the procedure's frame: a local, a parameter, the result
// variable or THIS.
class VarLvalue : public LvalueExpr {
public:
  explicit VarLvalue(VarSymbol* variable);
  VarLvalue(VarSymbol* variable, TypeInfo* type);
  ~VarLvalue() override;

  VarSymbol* getVariable() const { return mVariable; }

  // The variable is a field of the procedure's frame.
  void xgen(CodeStream& code) override;
  void xgenl(CodeStream& code) override;
  void xgenset(CodeStream& code) override;
  void dump(int level) override;

private:
  VarSymbol* mVariable;
};

#endif
