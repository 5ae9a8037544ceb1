#ifndef QV_LANGUAGE_SYMBOL_H
#define QV_LANGUAGE_SYMBOL_H

#include "assets/VmfRecords.h"
#include "language/HeapTracker.h"
#include "language/MemberIDPool.h"
#include "language/Operand.h"

#include <cstdint>
#include <string>

class ChuffChunkWriter;
class ClassWalker;
class CodeStream;
class TypeInfo;

// Everything an ICE identifier can name: a class, a field or variable, an
// array, a constant, a procedure or a built-in function. Symbols belong to
// the compilation's arena (HeapTracker); the tables they are entered into
// only point at them. Instructions take member and class symbols as their
// operands.
class Symbol : public HeapTracker, public Operand {
public:
  // A symbol of the last category (classes, constants): ID 0, public, not
  // referenced, no parent.
  Symbol(std::string name, TypeInfo* type, int token);
  ~Symbol() override;
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  // "name (0x1a)": the name and the member ID in hexadecimal.
  virtual std::string toString() const;
  // The operand as the listing shows it: the same text.
  std::string text() const override { return toString(); }
  // The class a member belongs to.
  virtual void setParent(Symbol* parent);
  virtual Symbol* getParent() const;
  // The symbol's code; most symbols have none.
  virtual void gen(CodeStream& code);
  virtual void setID(int id);
  virtual int getID() const;
  // One step of the class walk, through the classes the symbol's type
  // leads to; true when it leads nowhere.
  virtual bool walk(ClassWalker& walker, int kind, bool isPublic);
  // Writes the symbol's member chunk under its class's chunk; true, writing
  // nothing, for symbols that have none.
  virtual bool writeVMF(ChuffChunkWriter& parent, bool definition);
  virtual int getCategory() const;

  const std::string& getName() const { return mName; }
  TypeInfo* getType() const { return mType; }
  void setType(TypeInfo* type) { mType = type; }
  // The token the lexer returns for an identifier bound to the symbol; 0 for none.
  int getToken() const { return mToken; }
  void setToken(int token) { mToken = token; }
  bool isPublic() const { return mIsPublic; }
  void setPublic(bool isPublic) { mIsPublic = isPublic; }
  // Set when compiled code uses the symbol: a class that is only referenced
  // writes just its referenced members.
  bool isReferenced() const { return mReferenced; }
  void setReferenced(bool referenced) { mReferenced = referenced; }

  // ICE names are equal when they have the same length and the same letters
  // ignoring case.
  bool nameEquals(const std::string& name) const;
  static bool namesEqual(const std::string& a, const std::string& b);

  // What the member chunks store of the symbol.
  VmfMemberRecord memberRecord() const;

protected:
  Symbol(std::string name, TypeInfo* type, int token, int category);

private:
  int mCategory;
  std::string mName;
  TypeInfo* mType;
  int mToken;
  int mID = 0;
  bool mIsPublic = true;
  bool mReferenced = false;
  Symbol* mParent = nullptr;
};

// A value that a compiled-class file stores in 16 bits; a value outside
// them throws ChuffOError.
uint16_t vmfWord(int value);
int16_t vmfTypeCode(int value);
// The type code of a type, 0 for none.
int16_t vmfTypeCode(const TypeInfo* type);

#endif
