#ifndef QV_LANGUAGE_INITBODYNODE_H
#define QV_LANGUAGE_INITBODYNODE_H

#include "language/BodyNode.h"

// The body of a class's init procedure.
class InitBodyNode : public BodyNode {
public:
  InitBodyNode() = default;
  ~InitBodyNode() override;
};

#endif
