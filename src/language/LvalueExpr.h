#ifndef QV_LANGUAGE_LVALUEEXPR_H
#define QV_LANGUAGE_LVALUEEXPR_H

#include "language/ExprNode.h"

// An expression that names a storage place: its value is loaded through
// the place, and the place can be referenced and stored into.
class LvalueExpr : public ExprNode {
public:
  explicit LvalueExpr(TypeInfo* type) : ExprNode(type) {}
  ~LvalueExpr() override;

  // Loads through the reference.
  void xgen(CodeStream& code) override;
  // The reference to the place (through the driver genl). The default
  // appends a comment line naming the class and "::genl not yet implemented".
  virtual void xgenl(CodeStream& code);
  // The store of the value on the stack into the place (through genset);
  // by default through the reference.
  virtual void xgenset(CodeStream& code);
};

#endif
