#ifndef QV_LANGUAGE_USERTYPE_H
#define QV_LANGUAGE_USERTYPE_H

#include "language/TypeInfo.h"

class ClassSymbol;

// The type of an ICE class: named after the class, its type code is its
// class ID (1 or more, handed out by the type registry), and its parent is
// the type of its base class.
class UserType : public TypeInfo {
public:
  UserType(std::string name, TypeInfo* parent, ClassSymbol* classSymbol, int classID)
      : TypeInfo(std::move(name), parent), mClassSymbol(classSymbol), mClassID(classID) {}
  ~UserType() override;

  int getVmType() const override { return mClassID; }
  const char* getTypeCode() const override { return getName().c_str(); }
  bool isClass() const override { return true; }

  TypeInfo* arithmeticType(TypeInfo* other) override;
  // Accepts Null and objects of a class related to this one by derivation in
  // either direction.
  TypeInfo* assignType(TypeInfo* source) override;
  // Walks the class itself.
  bool walk(ClassWalker& walker, int kind, bool isPublic) override;

  // Null and objects of this class or a subclass need nothing; an object of
  // a base class is cast down, checked when the cast runs. An unrelated
  // class is reported and still cast, so the code stays complete.
  void emitCoerce(CodeStream& code, TypeInfo* source) override;
  void emitCompare(CodeStream& code) override;
  void emitNewArray(CodeStream& code) override;

  // True when the other type is this one or one of its base types. A chain
  // of base classes that runs in a circle answers false once it comes round.
  bool isSubclassOf(const UserType* other) const;
  ClassSymbol* getClassSymbol() const { return mClassSymbol; }
  int getClassID() const { return mClassID; }

private:
  ClassSymbol* mClassSymbol;
  int mClassID;
};

#endif
