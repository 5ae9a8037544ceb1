/*
 * Holds a Float constant, folds arithmetic on constants and loads the value. A fold stores its
 * result in this node and returns it. Both operands are read before mValue is written, so the node
 * may itself be one of them.
 */
#include "language/FloatConst.h"

#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/IntConst.h"
#include "language/TypeList.h"
#include "util/Assert.h"

FloatConst::FloatConst(float value) : ConstExpr(TypeList::getFloat()), mValue(value) {}

FloatConst::~FloatConst() = default;

namespace {

// Lets a fold mix Float and Integer operands: 7 divided by 2 gives 3.5. The operand must be one of
// these two kinds.
float valueOf(ConstExpr* operand) {
  if (auto real = dynamic_cast<FloatConst*>(operand)) return real->getValue();
  auto integer = dynamic_cast<IntConst*>(operand);
  QV_ASSERT(integer);
  return integer ? static_cast<float>(integer->getValue()) : 0.0f;
}

}  // namespace

bool FloatConst::negate() {
  mValue = -mValue;
  return true;
}

ConstExpr* FloatConst::add(ConstExpr* left, ConstExpr* right) {
  mValue = valueOf(left) + valueOf(right);
  return this;
}

ConstExpr* FloatConst::multiply(ConstExpr* left, ConstExpr* right) {
  mValue = valueOf(left) * valueOf(right);
  return this;
}

ConstExpr* FloatConst::divide(ConstExpr* left, ConstExpr* right) {
  mValue = valueOf(left) / valueOf(right);
  return this;
}

void FloatConst::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "FloatConst (" << static_cast<double>(mValue) << ")" << std::endl;
}

void FloatConst::xgen(CodeStream& code) {
  if (mValue == 0.0f) {
    code.append(OPCODE_LDFCONST_0->make(nullptr, nullptr));
  } else if (mValue == 1.0f) {
    code.append(OPCODE_LDFCONST_1->make(nullptr, nullptr));
  } else if (mValue == -1.0f) {
    code.append(OPCODE_LDFCONST_M1->make(nullptr, nullptr));
  } else {
    // Values without an instruction of their own come from the constant pool. Not-a-number also
    // ends here, since it equals none of the three constants above.
    ConstantPool::handle constant = code.getPool().add(mValue);
    code.append(OPCODE_LDFC2->make(&constant, nullptr));
  }
}
