#ifndef QV_LANGUAGE_INITPROCNODE_H
#define QV_LANGUAGE_INITPROCNODE_H

#include "language/ProcNode.h"

// The root of a class's init procedure; its body is an init body.
class InitProcNode : public ProcNode {
public:
  explicit InitProcNode(ProcSymbol* procedure);
  ~InitProcNode() override;
};

#endif
