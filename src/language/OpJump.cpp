/*
 * Writes a jump as its number and a distance to a label, so the offsets of both must be final
 * before VMF runs.
 */
#include "language/OpJump.h"

#include "assets/ChuffField.h"
#include "language/OpLabel.h"
#include "language/OperandChecks.h"

OpJump::~OpJump() = default;

std::unique_ptr<OpCode> OpJump::make(Operand* arg1, Operand* arg2) const {
  return std::make_unique<OpJump>(getNumber(), getMnemonic(), checkedOperand<OpLabel>(arg1, arg2));
}

bool OpJump::VMF(ChuffOStream& out) const {
  ChuffU8(getNumber()).write(out);
  if (!mTarget) {
    ErrorLog::printErrorAndSuspend("OpJump::VMF: target is NULL.\n");
    return false;
  }
  // The distance counts from the byte after the jump: a jump at 10 to a label at 20 stores 20 -
  // (10 + 3) = 7, and to a label at 10 it stores -3. The 64-bit arithmetic keeps a backward jump
  // from wrapping.
  int64_t displacement = int64_t{mTarget->getOffset()} - (int64_t{getOffset()} + size());
  if (displacement < INT16_MIN || displacement > INT16_MAX) {
    ErrorLog::printError("OpJump::VMF: the jump at 0x%x to %s is %lld bytes long, more than 16 bits hold.\n",
                         static_cast<unsigned>(getOffset()), mTarget->getName().c_str(),
                         static_cast<long long>(displacement));
    return false;
  }
  ChuffI16(static_cast<int16_t>(displacement)).write(out);
  return out.good();
}

std::string OpJump::text() const {
  if (!mTarget) codeStreamFailed("target");
  return paddedMnemonic() + (mTarget ? mTarget->text() : std::string());
}
