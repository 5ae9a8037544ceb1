/*
 * Writes an instruction that names a member by its ID, and records where that ID lies so that it
 * can be renumbered by owning class. The patch position and the written word must agree on the
 * layout: number first, ID after it.
 */
#include "language/OpSymbol.h"

#include "language/ClassSymbol.h"
#include "language/CodeStream.h"
#include "language/OperandChecks.h"
#include "language/Symbol.h"
#include "language/UserType.h"

OpSymbol::~OpSymbol() = default;

namespace {
constexpr int kVariableKind = 0;
constexpr int kProcedureKind = 1;
}  // namespace

std::unique_ptr<OpCode> OpSymbol::make(Operand* arg1, Operand* arg2) const {
  return std::make_unique<OpSymbol>(getNumber(), getMnemonic(), checkedOperand<Symbol>(arg1, arg2));
}

void OpSymbol::addPatches(CodeStream& code) const {
  if (!mSymbol) return;
  Symbol* owner = mSymbol->getParent();
  // A symbol without a parent belongs to no class, so its ID gets no patch entry.
  if (!owner) return;
  auto* utp = dynamic_cast<UserType*>(owner->getType());
  QV_CODESTREAM_ASSERT(utp);
  if (!utp) return;
  int list;
  switch (mSymbol->getCategory()) {
    case kVariableKind:
      list = CodeStream::kFieldPatches;
      break;
    case kProcedureKind:
      list = CodeStream::kMethodPatches;
      break;
    default:
      return;
  }
  // The ID starts one byte after the instruction's number: for an instruction at offset 10 the
  // patch points at 11.
  code.addPatch(list, static_cast<uint32_t>(getOffset()) + 1, utp->getClassID());
}

bool OpSymbol::VMF(ChuffOStream& out) const {
  if (!mSymbol) return false;
  return writeWithWord(out, mSymbol->getID());
}

std::string OpSymbol::text() const { return paddedMnemonic() + (mSymbol ? mSymbol->text() : std::string()); }
