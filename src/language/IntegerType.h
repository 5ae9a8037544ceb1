/*
 * Declares the Integer type as the rest of the compiler sees it through TypeInfo: predicates,
 * rules for combining types, and emitters for its instructions. A node asks its type to emit an
 * operation, as integer division does with emitDivide, and so needs no opcode of its own.
 */
#ifndef QV_LANGUAGE_INTEGERTYPE_H
#define QV_LANGUAGE_INTEGERTYPE_H

#include "language/TypeInfo.h"

// The type of 32-bit integers.
class IntegerType : public TypeInfo {
public:
  IntegerType() : TypeInfo("Integer") {}
  ~IntegerType() override;

  int getVmType() const override { return -1; }
  const char* getTypeCode() const override { return "@i"; }
  bool isNumeric() const override { return true; }
  bool isIntegral() const override { return true; }
  bool isInteger() const override { return true; }

  TypeInfo* arithmeticType(TypeInfo* other) override;
  TypeInfo* assignType(TypeInfo* source) override;
  // Stricter than arithmeticType: the other type must be Integer too.
  TypeInfo* logicalType(TypeInfo* other) override;

  // Converts a value already generated in the source type to Integer.
  void emitCoerce(CodeStream& code, TypeInfo* source) override;
  void emitCompare(CodeStream& code) override;
  void emitStoreRef(CodeStream& code) override;
  void emitLoadRef(CodeStream& code) override;
  // The field's symbol becomes the operand of the instruction, as it does for the load.
  void emitStoreField(CodeStream& code, Symbol* field) override;
  void emitLoadField(CodeStream& code, Symbol* field) override;
  void emitAdd(CodeStream& code) override;
  void emitSubtract(CodeStream& code) override;
  void emitMultiply(CodeStream& code) override;
  void emitDivide(CodeStream& code) override;
  void emitExponent(CodeStream& code) override;
  void emitNegate(CodeStream& code) override;
  // Uses the same short load as an IntConst of 1.
  void emitPushOne(CodeStream& code) override;
  void emitNot(CodeStream& code) override;
  void emitNewArray(CodeStream& code) override;
  // Jumps on a value that is not zero.
  void emitBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  // Generates the value, then jumps on it.
  void genBranchOn(CodeStream& code, ExprNode* expression, bool jumpIfTrue, OpLabel* trueLabel,
                   OpLabel* falseLabel) override;
};

#endif
