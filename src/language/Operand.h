#ifndef QV_LANGUAGE_OPERAND_H
#define QV_LANGUAGE_OPERAND_H

#include <string>

// Anything an instruction can be made with: an immediate value, a comment
// text, a jump target, a member or class symbol, a constant-pool handle.
class Operand {
public:
  Operand() = default;
  virtual ~Operand();
  // The operand as the listing shows it.
  virtual std::string text() const = 0;

protected:
  Operand(const Operand&) = default;
  Operand& operator=(const Operand&) = default;
};

// An immediate value handed to an instruction prototype: a number for the
// byte-operand instructions, the text of a comment line.
template <class T>
class OperandConst : public Operand {
public:
  explicit OperandConst(T value) : mValue(std::move(value)) {}
  std::string text() const override { return std::string(); }
  const T& value() const { return mValue; }

private:
  T mValue;
};

#endif
