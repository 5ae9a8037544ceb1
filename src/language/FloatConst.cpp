#include "language/FloatConst.h"

#include "language/IntConst.h"
#include "language/TypeList.h"
#include "util/Assert.h"

FloatConst::FloatConst(float value) : ConstExpr(TypeList::getFloat()), mValue(value) {}

FloatConst::~FloatConst() = default;

namespace {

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
