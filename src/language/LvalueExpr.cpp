#include "language/LvalueExpr.h"

#include "language/CodeStream.h"

LvalueExpr::~LvalueExpr() = default;

void LvalueExpr::xgenl(CodeStream& code) { code.commentLine(std::string(className()) + "::genl not yet implemented"); }

void LvalueExpr::xgenset(CodeStream& code) {
  code.commentLine(std::string(className()) + "::genset not yet implemented");
}
