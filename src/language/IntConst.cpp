/*
 * Folds and generates integer and Boolean constants. Folding overwrites this node's own value, and
 * code generation picks the load by the value's range. The exponent and branch forms use the known
 * value to leave out calls and tests where they can.
 */
#include "language/IntConst.h"

#include "language/BuiltInProc.h"
#include "language/CodeStream.h"
#include "language/ExponentBuiltins.h"
#include "language/GenCoerced.h"
#include "language/InstructionPrototypes.h"
#include "language/OpLabel.h"
#include "language/TypeInfo.h"
#include "language/TypeList.h"
#include "util/Assert.h"

IntConst::IntConst(int32_t value) : ConstExpr(TypeList::getInteger()), mValue(value) {}

// A kind other than kBooleanKind gives an Integer constant.
IntConst::IntConst(int kind, int32_t value)
    : ConstExpr(kind == kBooleanKind ? TypeList::getBoolean() : TypeList::getInteger()), mValue(value) {}

IntConst::~IntConst() = default;

namespace {

// An operand of another class fails the assertion and then counts as 0.
int32_t valueOf(ConstExpr* operand) {
  auto integer = dynamic_cast<IntConst*>(operand);
  QV_ASSERT(integer);
  return integer ? integer->getValue() : 0;
}

// The folding is done in uint32_t because signed overflow is undefined in C++: 2147483647 + 1
// becomes -2147483648.
int32_t wrapped(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

bool IntConst::negate() {
  // The lowest value, -2147483648, has no positive counterpart and negates to itself.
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

void IntConst::xgen(CodeStream& code) {
  switch (mValue) {
    case 0:
      code.append(OPCODE_LDICONST_0->make(nullptr, nullptr));
      return;
    case 1:
      code.append(OPCODE_LDICONST_1->make(nullptr, nullptr));
      return;
    case -1:
      code.append(OPCODE_LDICONST_M1->make(nullptr, nullptr));
      return;
    default:
      break;
  }
  OperandConst<long> value(mValue);
  // 100 fits in one byte and 300 in two, while 40000 is above INT16_MAX and is loaded from the
  // constant pool.
  if (mValue >= INT8_MIN && mValue <= INT8_MAX) {
    code.append(OPCODE_BIPUSH->make(&value, nullptr));
  } else if (mValue >= INT16_MIN && mValue <= INT16_MAX) {
    code.append(OPCODE_B2IPUSH->make(&value, nullptr));
  } else {
    ConstantPool::handle constant = code.getPool().add(mValue);
    code.append(OPCODE_LDIC2->make(&constant, nullptr));
  }
}

void IntConst::genAsExponent(CodeStream& code, ExprNode* base) {
  TypeInfo* real = TypeList::getFloat();
  if (mValue == 0) {
    // Returns before the base is generated, so the constant 1 is the only thing loaded.
    code.append(OPCODE_LDFCONST_1->make(nullptr, nullptr));
    code.comment("x^0 == 1; left operand irrelevant!");
    return;
  }
  genCoerced(code, real, base);
  if (mValue == 1) {
    code.comment("x^1 == x");
  } else if (mValue == 2) {
    // Duplicating the value means the base is generated and evaluated once.
    code.append(OPCODE_DUP->make(nullptr, nullptr));
    code.append(OPCODE_FMUL->make(nullptr, nullptr));
    code.comment("x^2 == x * x");
  } else {
    // The exponent is pushed after the base. Since 0 was handled above, floatExpInt is called here
    // for negative exponents only.
    gen(code);
    code.append(OPCODE_INVOKEBUILTIN->make(mValue > 0 ? floatExpPosInt() : floatExpInt(), nullptr));
  }
}

void IntConst::genBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) {
  const bool holds = mValue != 0;
  // With jumpIfTrue false, the value 0 jumps to falseLabel and any other value falls through.
  if (jumpIfTrue == holds) {
    code.append(OPCODE_GOTO->make(jumpIfTrue ? trueLabel : falseLabel, nullptr));
    code.comment("boolean const -- unconditional jump");
  } else {
    code.commentLine("boolean const -- never jump");
  }
}
