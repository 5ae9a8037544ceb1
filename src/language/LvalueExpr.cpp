/*
 * Builds loads and stores from the same two steps: genl generates the reference, then the type
 * appends the access through it.
 */
#include "language/LvalueExpr.h"

#include "language/CodeStream.h"
#include "language/TypeInfo.h"

LvalueExpr::~LvalueExpr() = default;

void LvalueExpr::xgenl(CodeStream& code) { code.commentLine(std::string(className()) + "::genl not yet implemented"); }

void LvalueExpr::xgen(CodeStream& code) {
  genl(code);
  getType()->emitLoadRef(code);
}

void LvalueExpr::xgenset(CodeStream& code) {
  // The value is on the stack already, so the reference is generated after it.
  genl(code);
  getType()->emitStoreRef(code);
}
