/*
 * Generates the array expression and then ARRAYLENGTH, which takes the array just generated; the
 * node's type is Integer whatever the array holds.
 */
#include "language/HboundExpr.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/TypeList.h"

HboundExpr::HboundExpr(ExprNode* array) : ExprNode(TypeList::getInteger()), mArray(array) {}

HboundExpr::~HboundExpr() = default;

void HboundExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "HboundExpr" << std::endl;
  mArray->dump(level + 1);
}

void HboundExpr::xgen(CodeStream& code) {
  mArray->gen(code);
  code.append(OPCODE_ARRAYLENGTH->make(nullptr, nullptr));
  code.comment("hbound()");
}
