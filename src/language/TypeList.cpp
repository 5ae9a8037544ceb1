/*
 * Keeps one registry object for the whole program and fills it with the built-in types on first
 * use. Lookups by name or type code scan one list in registration order, built-in types first, and
 * class types are appended as they are met. Clearing the list deletes nothing, but type pointers
 * taken earlier must not be used once the arena is cleared.
 */
#include "language/TypeList.h"

#include "language/ArrayType.h"
#include "language/BooleanType.h"
#include "language/FloatType.h"
#include "language/HandlerType.h"
#include "language/IntegerType.h"
#include "language/NullType.h"
#include "language/StringType.h"
#include "language/UserType.h"

TypeList* TypeList::getInstance() {
  static TypeList sList;
  // A null Integer marks an empty registry, at the start or after forget.
  if (!sList.mInteger) sList.reset();
  return &sList;
}

void TypeList::reset() {
  mTypes.clear();
  mInteger = add(new IntegerType);
  mBoolean = add(new BooleanType);
  mFloat = add(new FloatType);
  mString = add(new StringType);
  mNull = add(new NullType);
  mHandler = add(new HandlerType);
  mArray = add(new ArrayType);
  mLastClassID = 0;
}

void TypeList::forget() {
  mTypes.clear();
  mInteger = mBoolean = mFloat = mString = mNull = mHandler = mArray = nullptr;
  mLastClassID = 0;
}

TypeInfo* TypeList::getInteger() { return getInstance()->mInteger; }
TypeInfo* TypeList::getBoolean() { return getInstance()->mBoolean; }
TypeInfo* TypeList::getFloat() { return getInstance()->mFloat; }
TypeInfo* TypeList::getString() { return getInstance()->mString; }
TypeInfo* TypeList::getNull() { return getInstance()->mNull; }
TypeInfo* TypeList::getHandler() { return getInstance()->mHandler; }
TypeInfo* TypeList::getArray() { return getInstance()->mArray; }

TypeInfo* TypeList::add(TypeInfo* type) {
  mTypes.push_back(type);
  return type;
}

TypeInfo* TypeList::find(const std::string& name) const {
  for (TypeInfo* type : mTypes) {
    if (type->hasName(name)) return type;
  }
  return nullptr;
}

TypeInfo* TypeList::getUserType(const std::string& name, TypeInfo* parent, ClassSymbol* classSymbol) {
  // A known name ignores the parent and class symbol given and uses up no ID.
  if (TypeInfo* known = find(name)) return known;
  return add(new UserType(name, parent, classSymbol, ++mLastClassID));
}

TypeInfo* TypeList::findByVmType(int code) const {
  if (code == 0) return nullptr;
  for (TypeInfo* type : mTypes) {
    // Class types are skipped because a class ID here may equal an unrelated ID in a class file.
    if (!type->isClass() && type->getVmType() == code) return type;
  }
  return nullptr;
}
