#ifndef QV_LANGUAGE_SELECTNODE_H
#define QV_LANGUAGE_SELECTNODE_H

#include "language/StmtNode.h"

#include <vector>

class CaseClause;
class ExprNode;

// SELECT CASE: the selector and the case clauses in source order.
class SelectNode : public StmtNode {
public:
  SelectNode() = default;
  ~SelectNode() override;

  void add(CaseClause* clause) { mClauses.push_back(clause); }
  const std::vector<CaseClause*>& clauses() const { return mClauses; }
  void setSelector(ExprNode* selector) { mSelector = selector; }
  ExprNode* getSelector() const { return mSelector; }

  // Keeps the selector on the stack for the whole statement.
  void xgen(CodeStream& code) override;
  // Removes the selector.
  void xgenexit(CodeStream& code) override;
  void dump(int level) override;

private:
  std::vector<CaseClause*> mClauses;
  ExprNode* mSelector = nullptr;
};

#endif
