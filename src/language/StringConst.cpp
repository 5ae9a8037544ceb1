#include "language/StringConst.h"

#include "language/TypeList.h"

StringConst::StringConst(const char* text) : StringConst(std::string(text ? text : "")) {}

StringConst::StringConst(std::string text) : ConstExpr(TypeList::getString()), mText(std::move(text)) {}

StringConst::~StringConst() = default;

void StringConst::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "StringConst (" << mText << ")" << std::endl;
}
