#ifndef QV_LANGUAGE_IFCLAUSE_H
#define QV_LANGUAGE_IFCLAUSE_H

#include "language/BodyNode.h"
#include "language/StmtNode.h"

class ExprNode;

// One IF, ELSEIF or ELSE line with its statements; an ELSE has no condition.
class IfClause : public StmtNode {
public:
  explicit IfClause(ExprNode* condition);
  ~IfClause() override;

  ExprNode* getCondition() const { return mCondition; }
  BodyNode* getBody() override { return &mBody; }

  void dump(int level) override;

private:
  ExprNode* mCondition;
  BodyNode mBody;
};

#endif
