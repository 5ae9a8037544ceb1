#ifndef QV_LANGUAGE_BOOLEANTYPE_H
#define QV_LANGUAGE_BOOLEANTYPE_H

#include "language/TypeInfo.h"

// The type of truth values. Its code is -8: the virtual machine holds
// booleans as integers and uses -6 and -7 for other things.
class BooleanType : public TypeInfo {
public:
  BooleanType() : TypeInfo("Boolean") {}
  ~BooleanType() override;

  int getVmType() const override { return -8; }
  const char* getTypeCode() const override { return "@b"; }
  bool isIntegral() const override { return true; }
  bool isBoolean() const override { return true; }

  TypeInfo* arithmeticType(TypeInfo* other) override;
  TypeInfo* assignType(TypeInfo* source) override;
  TypeInfo* logicalType(TypeInfo* other) override;

  // An Integer becomes 0 or 1; a Float cannot become a Boolean.
  void emitCoerce(CodeStream& code, TypeInfo* source) override;
  void emitCompare(CodeStream& code) override;
  void emitStoreRef(CodeStream& code) override;
  void emitLoadRef(CodeStream& code) override;
  void emitStoreField(CodeStream& code, Symbol* field) override;
  void emitLoadField(CodeStream& code, Symbol* field) override;
  // 1 for 0, else 0.
  void emitNot(CodeStream& code) override;
  void emitNewArray(CodeStream& code) override;
  void emitBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel) override;
  // The condition's own branch code.
  void genBranchOn(CodeStream& code, ExprNode* expression, bool jumpIfTrue, OpLabel* trueLabel,
                   OpLabel* falseLabel) override;
};

#endif
