#include "language/SelectNode.h"

#include "language/CaseClause.h"
#include "language/ExprList.h"
#include "language/ExprNode.h"

SelectNode::~SelectNode() = default;

void SelectNode::dump(int level) {
  IndentScope scope;
  const std::string& indent = scope.entryIndent();
  listing() << indent << "SelectNode" << std::endl;
  mSelector->dump(level + 1);
  for (CaseClause* clause : mClauses) {
    listing() << indent;
    bool first = true;
    for (ExprNode* value : *clause->getValues()) {
      listing() << (first ? "case" : ",") << " ";
      first = false;
      value->dump(level + 1);
    }
    listing() << ":" << std::endl;
    clause->getBody()->BodyNode::dump(level + 1);
  }
}
