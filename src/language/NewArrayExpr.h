/*
 * Declares the node for a new array, which keeps its size expression and element type for code
 * generation.
 */
#ifndef QV_LANGUAGE_NEWARRAYEXPR_H
#define QV_LANGUAGE_NEWARRAYEXPR_H

#include "language/ExprNode.h"

// A new array of the given size and element type.
class NewArrayExpr : public ExprNode {
public:
  NewArrayExpr(TypeInfo* elementType, ExprNode* size);
  ~NewArrayExpr() override;

  TypeInfo* getElementType() const { return mElementType; }
  ExprNode* getSize() const { return mSize; }
  // As a later operand of a NaryCondExpr, this makes the whole chain be evaluated instead of
  // short-circuited.
  bool hasSideEffects() const override { return true; }

  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  // The defaulted destructor does not delete these.
  ExprNode* mSize;
  TypeInfo* mElementType;
};

#endif
