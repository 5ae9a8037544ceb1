#ifndef QV_LANGUAGE_OPLABEL_H
#define QV_LANGUAGE_OPLABEL_H

#include "language/OpCode.h"
#include "language/Operand.h"

// A jump target: appended like an instruction but of no bytes, named "$L"
// and the next label number, or by its creator.
class OpLabel : public OpCode, public Operand {
public:
  OpLabel();
  explicit OpLabel(std::string name);
  ~OpLabel() override;

  // Ignores its operands: a new label with the next number.
  std::unique_ptr<OpCode> make(Operand* arg1, Operand* arg2) const override;
  bool VMF(ChuffOStream&) const override { return true; }
  // The offset, ':', the name, ':'; the comment is not shown.
  void print(std::ostream& out) const override;
  // The name and the offset in parentheses, also as a jump's operand.
  std::string text() const override;
  uint32_t size() const override { return 0; }
  const std::string& getName() const { return mName; }

private:
  std::string mName;
};

#endif
