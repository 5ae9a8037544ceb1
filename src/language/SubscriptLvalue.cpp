/*
 * Generates a reference to an array element and lists the expression.
 */
#include "language/SubscriptLvalue.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"

SubscriptLvalue::~SubscriptLvalue() = default;

// Either part is enough, because xgenl evaluates both.
bool SubscriptLvalue::hasSideEffects() const { return mArray->hasSideEffects() || mIndex->hasSideEffects(); }

void SubscriptLvalue::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "SubscriptLvalue" << std::endl;
  mArray->dump(level + 1);
  IndentScope inner;
  listing() << inner.entryIndent() << "(" << std::endl;
  mIndex->dump(level + 1);
  listing() << inner.entryIndent() << ")" << std::endl;
}

void SubscriptLvalue::xgenl(CodeStream& code) {
  // LDRENTRY finds the array on top of the stack with the index below it, so this order must stay.
  mIndex->gen(code);
  mArray->gen(code);
  code.append(OPCODE_LDRENTRY->make(nullptr, nullptr));
}
