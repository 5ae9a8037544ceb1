#ifndef QV_LANGUAGE_VMFCLASS_H
#define QV_LANGUAGE_VMFCLASS_H

#include "assets/ChuffObj.h"
#include "language/VMFField.h"
#include "language/VMFMethod.h"
#include "util/NameTable.h"
#include "util/RCObject.h"
#include "util/RCPtr.h"

#include <string>

class ClassSymbolTable;
class TypeInfo;
class TypeList;
class VMFClasses;

// The public interface of a class read from a compiled-class file: its
// public fields indexed by field ID, its public methods indexed by method
// ID, its base class and the ends of its ID ranges. Shared by reference
// count between the class lists of the files that name it.
class VMFClass : public ChuffObj, public VMFFieldParent, public RCObject {
public:
  VMFClass(std::string name, VMFClasses* classes) : mName(std::move(name)), mClasses(classes) {}
  ~VMFClass() override;

  // Enters the field at its field ID.
  void addField(int index, const std::string& name, const VMFField& field) override;

  // The class's type, made on first use with its symbols: the base class
  // first, then a class symbol (a closed reference, not a definition) with
  // its fields and methods, entered into the class table. A type of the
  // class's name that the registry already holds is returned as it is (the
  // assertion "utype" and null when it is not a class type). Members whose
  // types cannot be resolved within the file are left out.
  TypeInfo* makeType(TypeList& types, ClassSymbolTable& table);

  const std::string& getName() const { return mName; }
  NameTable<VMFField>& fields() { return mFields; }
  NameTable<VMFMethod>& methods() { return mMethods; }
  const RCPtr<VMFClass>& getParent() const { return mParent; }
  void setParent(const RCPtr<VMFClass>& parent) { mParent = parent; }
  bool isPublic() const { return mIsPublic; }
  void setPublic(bool isPublic) { mIsPublic = isPublic; }
  int getFieldIDEnd() const { return mFieldIDEnd; }
  int getMethodIDEnd() const { return mMethodIDEnd; }
  // Sizes both tables so that every member ID of the class indexes an entry.
  void setIDEnds(int fieldIDEnd, int methodIDEnd);

private:
  std::string mName;
  NameTable<VMFField> mFields;
  NameTable<VMFMethod> mMethods;
  RCPtr<VMFClass> mParent;
  bool mIsPublic = false;
  int mFieldIDEnd = 0;
  int mMethodIDEnd = 0;
  VMFClasses* mClasses;  // the file's class list; not owned
};

#endif
