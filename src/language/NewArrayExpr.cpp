/*
 * Generates an array allocation: first the size as an integer, then the instruction that the
 * element type chooses.
 */
#include "language/NewArrayExpr.h"

#include "language/GenCoerced.h"
#include "language/TypeInfo.h"
#include "language/TypeList.h"

// The node's type is the general array type, so the element type is kept apart for xgen and the
// listing.
NewArrayExpr::NewArrayExpr(TypeInfo* elementType, ExprNode* size)
    : ExprNode(TypeList::getArray()), mSize(size), mElementType(elementType) {}

NewArrayExpr::~NewArrayExpr() = default;

void NewArrayExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "new array(" << std::endl;
  mSize->dump(level + 1);
  // The element type may be null; the listing then leaves its name blank.
  listing() << scope.entryIndent() << ") as " << (mElementType ? mElementType->getName() : std::string()) << std::endl;
}

void NewArrayExpr::xgen(CodeStream& code) {
  genCoerced(code, TypeList::getInteger(), mSize);
  if (mElementType) mElementType->emitNewArray(code);
}
