#include "language/DoNode.h"

#include "language/ExprNode.h"

DoNode::~DoNode() = default;

void DoNode::setConditions(ExprNode* top, ExprNode* bottom) {
  mTop = top;
  mBottom = bottom;
}

namespace {

void dumpCondition(const std::string& indent, const char* which, ExprNode* condition, int level) {
  std::ostream& out = dumpStream.getStream();
  out << indent << "  " << which;
  if (!condition) {
    out << " NULL" << std::endl;
    return;
  }
  out << std::endl;
  condition->dump(level);
}

}  // namespace

void DoNode::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "DoNode" << std::endl;
  dumpCondition(scope.entryIndent(), "top", mTop, level + 1);
  dumpCondition(scope.entryIndent(), "end", mBottom, level + 1);
  mBody.BodyNode::dump(level + 1);
}
