#ifndef QV_LANGUAGE_OPJUMP_H
#define QV_LANGUAGE_OPJUMP_H

#include "language/OpCode.h"

class OpLabel;

// A jump to a label: the number and a signed 16-bit displacement from the
// end of the jump to the label.
class OpJump : public OpCode {
public:
  OpJump(uint8_t number, const char* mnemonic, OpLabel* target = nullptr) : OpCode(number, mnemonic), mTarget(target) {}
  ~OpJump() override;
  std::unique_ptr<OpCode> make(Operand* arg1, Operand* arg2) const override;
  // False, with an error logged, without a target or when the displacement
  // does not fit 16 bits: the code cannot be written then.
  bool VMF(ChuffOStream& out) const override;
  std::string text() const override;
  uint32_t size() const override { return 3; }
  OpLabel* getTarget() const { return mTarget; }

private:
  OpLabel* mTarget;
};

#endif
