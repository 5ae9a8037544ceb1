#ifndef QV_LANGUAGE_INITPROCNODE_H
#define QV_LANGUAGE_INITPROCNODE_H

#include "language/BodyNode.h"
#include "language/ProcNode.h"

class VarSymbol;

// The root of a class's Init procedure: an Init body, the variable that
// holds the object under construction, and the statements that initialise
// the data members, generated at the end of the prolog.
class InitProcNode : public ProcNode {
public:
  explicit InitProcNode(ProcSymbol* procedure);
  ~InitProcNode() override;

  BodyNode* getPrivateInit() { return &mPrivateInit; }
  void setThisVar(VarSymbol* thisVar) { mThis = thisVar; }
  VarSymbol* getThisVar() const { return mThis; }
  bool hasThisVar() const { return mThis != nullptr; }

  void dump(int level) override;

private:
  VarSymbol* mThis = nullptr;
  BodyNode mPrivateInit;
};

#endif
