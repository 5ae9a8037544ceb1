#ifndef QV_LANGUAGE_TYPEINFO_H
#define QV_LANGUAGE_TYPEINFO_H

#include "language/HeapTracker.h"

#include <string>

class ClassWalker;
class CodeStream;
class ExprNode;
class OpLabel;
class Symbol;

// An ICE type. There is one object per type in a compilation, handed out by
// the type registry (TypeList), so types are compared by identity. A type
// answers what kind it is, which operations it allows with another type
// and with what result, and how a value of it is handled in code.
//
// The compatibility operations take the left operand's type as receiver
// (for assignments the target's) and answer the result type, or null when
// the combination is not allowed; they never report anything.
class TypeInfo : public HeapTracker {
public:
  explicit TypeInfo(std::string name, TypeInfo* parent = nullptr) : mName(std::move(name)), mParent(parent) {}
  ~TypeInfo() override;
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  // Exact, case-sensitive comparison with the type's name.
  virtual bool hasName(const std::string& name) const;
  virtual const std::string& getName() const;
  // The code the virtual machine and the compiled-class files use for the type.
  virtual int getVmType() const = 0;
  virtual const char* getTypeCode() const = 0;
  // The base type: only class types have one.
  virtual TypeInfo* getParent() const;
  virtual void setParent(TypeInfo* parent);

  virtual bool isClass() const { return false; }
  virtual bool isNumeric() const { return false; }
  virtual bool isIntegral() const { return false; }
  virtual bool isInteger() const { return false; }
  virtual bool isBoolean() const { return false; }
  virtual bool isFloat() const { return false; }
  virtual bool isString() const { return false; }
  virtual bool isHandler() const { return false; }
  virtual bool isArray() const { return false; }
  virtual bool isNull() const { return false; }

  // + - * / and string concatenation.
  virtual TypeInfo* arithmeticType(TypeInfo* other) = 0;
  // Non-null when a value of the source type may be stored into a place of
  // this type. By default the arithmetic rule.
  virtual TypeInfo* assignType(TypeInfo* source);
  // AND, OR and XOR; none by default.
  virtual TypeInfo* logicalType(TypeInfo* other);
  // = <> < > <= >=: the assignment rule read from the left operand.
  virtual TypeInfo* compareType(TypeInfo* other);

  // One step of the class walk: built-in types lead nowhere.
  virtual bool walk(ClassWalker& walker, int kind, bool isPublic);

  // Code emission, appended to the code stream. Each operation appends the
  // instruction of this type; an operation the type cannot do is reported
  // through the assertion handler under "codegen" and appends nothing, and
  // generation goes on.
  //
  // Converts the value of the source type on the stack to this type;
  // nothing by default.
  virtual void emitCoerce(CodeStream& code, TypeInfo* source);
  // The three-way compare of two values of this type.
  virtual void emitCompare(CodeStream& code);
  // Stores and loads through a reference and of a field; the object forms
  // by default.
  virtual void emitStoreRef(CodeStream& code);
  virtual void emitLoadRef(CodeStream& code);
  virtual void emitStoreField(CodeStream& code, Symbol* field);
  virtual void emitLoadField(CodeStream& code, Symbol* field);
  virtual void emitAdd(CodeStream& code);
  virtual void emitSubtract(CodeStream& code);
  virtual void emitMultiply(CodeStream& code);
  virtual void emitDivide(CodeStream& code);
  // The power of a Float base with an exponent of this type.
  virtual void emitExponent(CodeStream& code);
  virtual void emitNegate(CodeStream& code);
  virtual void emitPushOne(CodeStream& code);
  virtual void emitNot(CodeStream& code);
  // A new array with elements of this type, its size on the stack.
  virtual void emitNewArray(CodeStream& code);
  // A conditional jump on the value of this type on the stack.
  virtual void emitBranch(CodeStream& code, bool jumpIfTrue, OpLabel* trueLabel, OpLabel* falseLabel);
  // Generates the condition of this type and jumps on it.
  virtual void genBranchOn(CodeStream& code, ExprNode* expression, bool jumpIfTrue, OpLabel* trueLabel,
                           OpLabel* falseLabel);

private:
  std::string mName;
  TypeInfo* mParent;
};

#endif
