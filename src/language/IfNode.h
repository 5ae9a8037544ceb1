/*
 * Declares the statement node that keeps pointers to the clauses of an IF and generates and lists
 * them in order.
 */
#ifndef QV_LANGUAGE_IFNODE_H
#define QV_LANGUAGE_IFNODE_H

#include "language/StmtNode.h"

#include <vector>

class IfClause;

// An IF statement: its clauses in source order.
class IfNode : public StmtNode {
public:
  IfNode() = default;
  ~IfNode() override;

  void add(IfClause* clause) { mClauses.push_back(clause); }
  // Shifts the clauses added so far, so that this one is tested first.
  void addFirst(IfClause* clause) { mClauses.insert(mClauses.begin(), clause); }
  const std::vector<IfClause*>& clauses() const { return mClauses; }

  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  std::vector<IfClause*> mClauses;
};

#endif
