#include "language/CaseClause.h"

#include "language/ExprList.h"

// The node is tracked before its list is made, so both are entered.
CaseClause::CaseClause() : mValues(nullptr) { mValues = new ExprList; }

CaseClause::~CaseClause() = default;

void CaseClause::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "CaseClause" << std::endl;
}
