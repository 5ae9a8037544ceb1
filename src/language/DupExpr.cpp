#include "language/DupExpr.h"

DupExpr::~DupExpr() = default;

void DupExpr::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "dup " << static_cast<unsigned>(mDepth) << std::endl;
}
