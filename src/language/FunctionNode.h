#ifndef QV_LANGUAGE_FUNCTIONNODE_H
#define QV_LANGUAGE_FUNCTIONNODE_H

#include "language/ProcNode.h"

class VarSymbol;

// The root of a function's tree: its result is the value of the result
// variable at the exit.
class FunctionNode : public ProcNode {
public:
  explicit FunctionNode(ProcSymbol* procedure) : ProcNode(procedure) {}
  ~FunctionNode() override;

  void setResultVar(VarSymbol* result) { mResult = result; }
  VarSymbol* getResultVar() const { return mResult; }
  // The result variable's type.
  TypeInfo* getResultType() const override;

  // Loads the result variable and returns it.
  void xgenexit(CodeStream& code) override;
  void dump(int level) override;

private:
  VarSymbol* mResult = nullptr;
};

#endif
