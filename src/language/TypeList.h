#ifndef QV_LANGUAGE_TYPELIST_H
#define QV_LANGUAGE_TYPELIST_H

#include <string>
#include <vector>

class ClassSymbol;
class TypeInfo;

// The registry of the types of one compilation: the seven built-in types
// and one class type per class that the compilation meets. It hands out the
// class IDs. The type objects belong to the compilation's arena
// (HeapTracker); the registry only points at them.
class TypeList {
public:
  // The registry, with the built-in types made when they do not exist yet.
  static TypeList* getInstance();

  // Starts a new compilation: forgets every registered type, makes the
  // built-in types afresh (Integer, Boolean, Float, String, Null, Handler,
  // Array, in this order) and counts class IDs from 1 again.
  void reset();
  // Forgets every type without making new ones; the next use of the
  // registry makes the built-in types again. The compiler calls this just
  // before its arena is cleared, so no pointer into it remains here.
  void forget();

  static TypeInfo* getInteger();
  static TypeInfo* getBoolean();
  static TypeInfo* getFloat();
  static TypeInfo* getString();
  static TypeInfo* getNull();
  static TypeInfo* getHandler();
  static TypeInfo* getArray();

  TypeInfo* add(TypeInfo* type);
  // The first type whose name equals the text exactly (case-sensitive).
  TypeInfo* find(const std::string& name) const;
  // The type registered under the name, whatever it is; otherwise a new
  // class type with that parent and class symbol and the next class ID.
  TypeInfo* getUserType(const std::string& name, TypeInfo* parent, ClassSymbol* classSymbol);
  // The built-in type of a virtual-machine type code; null for 0 and for
  // class IDs.
  TypeInfo* findByVmType(int code) const;

  const std::vector<TypeInfo*>& types() const { return mTypes; }

private:
  TypeList() = default;

  std::vector<TypeInfo*> mTypes;
  TypeInfo* mInteger = nullptr;
  TypeInfo* mBoolean = nullptr;
  TypeInfo* mFloat = nullptr;
  TypeInfo* mString = nullptr;
  TypeInfo* mNull = nullptr;
  TypeInfo* mHandler = nullptr;
  TypeInfo* mArray = nullptr;
  int mLastClassID = 0;
};

#endif
