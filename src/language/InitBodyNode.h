#ifndef QV_LANGUAGE_INITBODYNODE_H
#define QV_LANGUAGE_INITBODYNODE_H

#include "language/BodyNode.h"

// The body of a class's Init procedure: only the first statement after the
// prolog may call the superclass's Init.
class InitBodyNode : public BodyNode {
public:
  InitBodyNode() = default;
  ~InitBodyNode() override;

  bool noteSuperInitCall() override;
  bool hasSuperInitCall() const override { return mSuperInit; }

  void dump(int level) override;

private:
  bool mSuperInit = false;
};

#endif
