#ifndef QV_LANGUAGE_DONODE_H
#define QV_LANGUAGE_DONODE_H

#include "language/BodyNode.h"
#include "language/StmtNode.h"

class ExprNode;

// A DO ... LOOP: a condition tested before each pass, one tested after it,
// either or both missing. An UNTIL condition arrives negated.
class DoNode : public StmtNode {
public:
  DoNode() = default;
  ~DoNode() override;

  void setConditions(ExprNode* top, ExprNode* bottom);
  ExprNode* getTopCondition() const { return mTop; }
  ExprNode* getBottomCondition() const { return mBottom; }
  BodyNode* getBody() override { return &mBody; }

  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  ExprNode* mTop = nullptr;
  ExprNode* mBottom = nullptr;
  BodyNode mBody;
};

#endif
