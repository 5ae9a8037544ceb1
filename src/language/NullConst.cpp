#include "language/NullConst.h"

#include "language/TypeList.h"

NullConst::NullConst() : ConstExpr(TypeList::getNull()) {}

NullConst::~NullConst() = default;

void NullConst::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "null" << std::endl;
}
