/*
 * Emits string constants by adding the text to the stream's constant pool and loading it through
 * the returned handle.
 */
#include "language/StringConst.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/TypeList.h"

// A null pointer is replaced by an empty text, since std::string cannot be built from null.
StringConst::StringConst(const char* text) : StringConst(std::string(text ? text : "")) {}

StringConst::StringConst(std::string text) : ConstExpr(TypeList::getString()), mText(std::move(text)) {}

StringConst::~StringConst() = default;

void StringConst::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "StringConst (" << mText << ")" << std::endl;
}

void StringConst::xgen(CodeStream& code) {
  ConstantPool::handle constant = code.getPool().add(mText);
  code.append(OPCODE_LDSC2->make(&constant, nullptr));
}
