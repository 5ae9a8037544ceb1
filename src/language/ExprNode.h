#ifndef QV_LANGUAGE_EXPRNODE_H
#define QV_LANGUAGE_EXPRNODE_H

#include "language/TreeNode.h"

class TypeInfo;

// An expression: its result type is fixed when it is made.
class ExprNode : public TreeNode {
public:
  explicit ExprNode(TypeInfo* type) : mType(type) {}
  ~ExprNode() override;

  virtual TypeInfo* getType() const { return mType; }

private:
  TypeInfo* mType;
};

#endif
