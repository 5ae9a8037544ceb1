/*
 * Emits no code and appears in the tree dump as one line.
 */
#include "language/ParamExpr.h"

ParamExpr::~ParamExpr() = default;

void ParamExpr::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "ParamExpr" << std::endl;
}

void ParamExpr::xgen(CodeStream&) {}
