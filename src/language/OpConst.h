#ifndef QV_LANGUAGE_OPCONST_H
#define QV_LANGUAGE_OPCONST_H

#include "assets/ChuffField.h"
#include "language/ConstantPool.h"
#include "language/OpCode.h"
#include "language/OperandChecks.h"

// A load from the constant pool. Short is the number of the form with a
// one-byte index, used while the entry's index is below 256; the
// instruction's own number (Short + 2) takes a two-byte index.
template <uint8_t Short>
class OpConst : public OpCode {
public:
  static constexpr uint32_t kShortIndexes = 256;

  OpConst(uint8_t number, const char* mnemonic, ConstantPool::handle constant = ConstantPool::handle())
      : OpCode(number, mnemonic), mConstant(constant) {}
  ~OpConst() override = default;

  std::unique_ptr<OpCode> make(Operand* arg1, Operand* arg2) const override {
    auto* arg = checkedOperand<ConstantPool::handle>(arg1, arg2);
    return std::make_unique<OpConst>(getNumber(), getMnemonic(), arg ? *arg : ConstantPool::handle());
  }
  bool VMF(ChuffOStream& out) const override {
    if (!mConstant.entry()) return false;
    if (size() == 2) {
      ChuffU8(Short).write(out);
      ChuffU8(static_cast<uint8_t>(mConstant.index())).write(out);
    } else {
      ChuffU8(getNumber()).write(out);
      ChuffU16(mConstant.index()).write(out);
    }
    return out.good();
  }
  std::string text() const override { return paddedMnemonic() + mConstant.text(); }
  uint32_t size() const override { return mConstant.index() < kShortIndexes ? 2 : 3; }
  virtual const char* mnemonic() const { return getMnemonic(); }

  uint8_t shortNumber() const { return Short; }
  const ConstantPool::handle& getConstant() const { return mConstant; }

private:
  ConstantPool::handle mConstant;
};

#endif
