#include "language/IntConst.h"

#include "language/TypeList.h"
#include "util/Assert.h"

IntConst::IntConst(int32_t value) : ConstExpr(TypeList::getInteger()), mValue(value) {}

IntConst::IntConst(int kind, int32_t value)
    : ConstExpr(kind == kBooleanKind ? TypeList::getBoolean() : TypeList::getInteger()), mValue(value) {}

IntConst::~IntConst() = default;

namespace {

int32_t valueOf(ConstExpr* operand) {
  auto integer = dynamic_cast<IntConst*>(operand);
  QV_ASSERT(integer);
  return integer ? integer->getValue() : 0;
}

int32_t wrapped(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

bool IntConst::negate() {
  mValue = wrapped(0u - static_cast<uint32_t>(mValue));
  return true;
}

ConstExpr* IntConst::add(ConstExpr* left, ConstExpr* right) {
  mValue = wrapped(static_cast<uint32_t>(valueOf(left)) + static_cast<uint32_t>(valueOf(right)));
  return this;
}

ConstExpr* IntConst::multiply(ConstExpr* left, ConstExpr* right) {
  mValue = wrapped(static_cast<uint32_t>(valueOf(left)) * static_cast<uint32_t>(valueOf(right)));
  return this;
}

void IntConst::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "IntConst (" << mValue << ")" << std::endl;
}
