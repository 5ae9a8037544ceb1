/*
 * Generates two-operand arithmetic from one table row per operator. xgen converts both operands to
 * the node's type, left first, and genOperator then emits the instruction for that type. The
 * node's type therefore decides the kind of arithmetic, not the operands' own types.
 */
#include "language/BinOpExpr.h"

#include "language/CodeStream.h"
#include "language/GenCoerced.h"
#include "language/InstructionPrototypes.h"
#include "language/TypeInfo.h"
#include "language/TypeList.h"

namespace {

struct ArithmeticRow {
  const char* node;
  const char* name;
  TypeInfo* (*resultType)();                 // null: the operands' arithmetic type
  void (TypeInfo::*emit)(CodeStream& code);  // the result type's instruction, or
  const OpCode* instruction;                 // one instruction, whatever the type
};

const ArithmeticRow& rowOf(ArithmeticOp op) {
  // Made on first use: the prototypes are other units' statics.
  static const ArithmeticRow rows[] = {
      {"PlusExpr", "+", nullptr, &TypeInfo::emitAdd, nullptr},
      {"MinusExpr", "-", nullptr, &TypeInfo::emitSubtract, nullptr},
      {"TimesExpr", "*", nullptr, &TypeInfo::emitMultiply, nullptr},
      {"DivExpr", "/", TypeList::getFloat, &TypeInfo::emitDivide, nullptr},
      {"IDivExpr", "\\", TypeList::getInteger, &TypeInfo::emitDivide, nullptr},
      {"ModExpr", "mod", TypeList::getInteger, nullptr, OPCODE_IREM},
      {"ExpExpr", "^", TypeList::getFloat, nullptr, nullptr},  // generated through the exponent
  };
  // Indexed by the enum value, so the row order must match ArithmeticOp.
  return rows[static_cast<int>(op)];
}

}  // namespace

BinOpExpr::~BinOpExpr() = default;

const char* BinOpExpr::opName() const { return rowOf(mOp).name; }

const char* BinOpExpr::className() const { return rowOf(mOp).node; }

TypeInfo* BinOpExpr::fixedResultType(ArithmeticOp op) {
  const ArithmeticRow& row = rowOf(op);
  // A null function in the row means that the caller has to supply the result type.
  return row.resultType ? row.resultType() : nullptr;
}

void BinOpExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "BinOpExpr " << opName() << std::endl;
  mLeft->dump(level + 1);
  mRight->dump(level + 1);
}

void BinOpExpr::xgen(CodeStream& code) {
  genCoerced(code, getType(), mLeft);
  genCoerced(code, getType(), mRight);
  genOperator(code);
}

void BinOpExpr::genOperator(CodeStream& code) {
  const ArithmeticRow& row = rowOf(mOp);
  // The type's own method goes first, then the fixed instruction. The ^ row has neither, so
  // nothing is emitted for it here.
  if (row.emit) {
    (getType()->*row.emit)(code);
  } else if (row.instruction) {
    code.append(row.instruction->make(nullptr, nullptr));
  }
}
