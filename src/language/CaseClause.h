#ifndef QV_LANGUAGE_CASECLAUSE_H
#define QV_LANGUAGE_CASECLAUSE_H

#include "language/BodyNode.h"
#include "language/StmtNode.h"

class ExprList;

// One CASE line with its statements; CASE ELSE has an empty value list.
class CaseClause : public StmtNode {
public:
  explicit CaseClause(ExprList* values) : mValues(values) {}
  // CASE ELSE.
  CaseClause();
  ~CaseClause() override;

  ExprList* getValues() const { return mValues; }
  BodyNode* getBody() override { return &mBody; }

  // Only the header: the select statement lists values and body.
  void dump(int level) override;

private:
  ExprList* mValues;
  BodyNode mBody;
};

#endif
