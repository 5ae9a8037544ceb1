#ifndef QV_LANGUAGE_VMFCLASS_H
#define QV_LANGUAGE_VMFCLASS_H

#include "assets/ChuffObj.h"
#include "language/VMFField.h"
#include "language/VMFMethod.h"
#include "util/RCObject.h"
#include "util/RCPtr.h"

#include <map>
#include <string>

class ClassSymbolTable;
class TypeInfo;
class TypeList;
class VMFClasses;

// The public interface of a class read from a compiled-class file: its
// public fields by field ID, its public methods by method ID, its base
// class and the ends of its ID ranges. Shared by reference count between
// the class lists of the files that name it. The members are kept by ID
// only where a record gave one, so a file's IDs cost nothing until used.
class VMFClass : public ChuffObj, public VMFFieldParent, public RCObject {
public:
  template <class T>
  struct Named {
    std::string mName;
    T mValue;
  };
  using Fields = std::map<int, Named<VMFField>>;
  using Methods = std::map<int, Named<VMFMethod>>;

  VMFClass(std::string name, VMFClasses* classes) : mName(std::move(name)), mClasses(classes) {}
  ~VMFClass() override;

  // Enters the field at its field ID.
  void addField(int index, const std::string& name, const VMFField& field) override;

  // The class's type, made on first use with its symbols: the base class
  // first, then a class symbol (a closed reference, not a definition) with
  // its fields and methods, entered into the class table. A type of the
  // class's name that the registry already holds is returned as it is (a
  // "CORRUPTED ASSET?" line and null when it is not a class type). Members whose
  // types cannot be resolved within the file are left out.
  TypeInfo* makeType(TypeList& types, ClassSymbolTable& table);

  const std::string& getName() const { return mName; }
  const Fields& fields() const { return mFields; }
  const Methods& methods() const { return mMethods; }
  // Enters the method at its ID, replacing one there; the stored method.
  VMFMethod& setMethod(int id, const std::string& name, const VMFMethod& method);
  const RCPtr<VMFClass>& getParent() const { return mParent; }
  void setParent(const RCPtr<VMFClass>& parent) { mParent = parent; }
  bool isPublic() const { return mIsPublic; }
  void setPublic(bool isPublic) { mIsPublic = isPublic; }
  int getFieldIDEnd() const { return mFieldIDEnd; }
  int getMethodIDEnd() const { return mMethodIDEnd; }
  void setIDEnds(int fieldIDEnd, int methodIDEnd);

private:
  std::string mName;
  Fields mFields;
  Methods mMethods;
  RCPtr<VMFClass> mParent;
  bool mIsPublic = false;
  int mFieldIDEnd = 0;
  int mMethodIDEnd = 0;
  VMFClasses* mClasses;  // the file's class list; not owned
};

#endif
