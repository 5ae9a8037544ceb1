#ifndef QV_LANGUAGE_EXPRNODE_H
#define QV_LANGUAGE_EXPRNODE_H

#include "language/TreeNode.h"

class OpLabel;
class ProcSymbol;
class TypeInfo;

// An expression: its result type is fixed when it is made. Code generation
// of an expression leaves exactly one value of that type on the stack.
class ExprNode : public TreeNode {
public:
  explicit ExprNode(TypeInfo* type) : mType(type) {}
  ~ExprNode() override;

  virtual TypeInfo* getType() const { return mType; }
  // The instruction of the node's operator, its operands generated.
  virtual void genOperator(CodeStream& code);
  // The call of a method with this expression as the receiver, arguments
  // and receiver on the stack.
  virtual void genInvoke(CodeStream& code, ProcSymbol* method);
  // A handler value for a method of this receiver, the receiver on the stack.
  virtual void genHandlerValue(CodeStream& code, ProcSymbol* method);
  // The power of the base with this node as the exponent.
  virtual void genAsExponent(CodeStream& code, ExprNode* base);
  // A conditional jump on this expression: with jumpIfTrue to the true
  // label when it holds, else to the false label when it fails; otherwise
  // control falls through.
  virtual void genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel);
  virtual bool hasSideEffects() const { return false; }
  virtual bool isConstant() const { return false; }
  virtual bool isNonNegative() const { return false; }
  virtual bool isZero() const { return false; }

protected:
  ExprNode(const ExprNode& other) = default;

private:
  TypeInfo* mType;
};

#endif
