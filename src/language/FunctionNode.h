#ifndef QV_LANGUAGE_FUNCTIONNODE_H
#define QV_LANGUAGE_FUNCTIONNODE_H

#include "language/ProcNode.h"

// The root of a function's tree.
class FunctionNode : public ProcNode {
public:
  explicit FunctionNode(ProcSymbol* procedure) : ProcNode(procedure) {}
  ~FunctionNode() override;
};

#endif
