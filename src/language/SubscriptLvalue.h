#ifndef QV_LANGUAGE_SUBSCRIPTLVALUE_H
#define QV_LANGUAGE_SUBSCRIPTLVALUE_H

#include "language/LvalueExpr.h"

// An element of an array: array(index). The type is the element type.
class SubscriptLvalue : public LvalueExpr {
public:
  SubscriptLvalue(TypeInfo* type, ExprNode* array, ExprNode* index)
      : LvalueExpr(type), mArray(array), mIndex(index) {}
  ~SubscriptLvalue() override;

  ExprNode* getArray() const { return mArray; }
  ExprNode* getIndex() const { return mIndex; }
  // For an indexed member of another object: the member's DotLvalue
  // becomes the array.
  void setArray(ExprNode* array) { mArray = array; }
  bool hasSideEffects() const override;

  // The index, then the array, then the element's reference.
  void xgenl(CodeStream& code) override;
  void dump(int level) override;

private:
  ExprNode* mArray;
  ExprNode* mIndex;
};

#endif
