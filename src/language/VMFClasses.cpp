/*
 * Maps a file's own class IDs and type codes to shared classes and compiler types. getType asks
 * the registry for a built-in type first and has a class make its type only when that finds
 * nothing.
 */
#include "language/VMFClasses.h"

#include "language/TypeList.h"
#include "util/TraceBack.h"

namespace {
constexpr int kArrayTypeCode = -3;
}

VMFClasses::~VMFClasses() = default;

RCPtr<VMFClass> VMFClasses::getClass(const std::string& name) {
  CallTrace trace("getClass1", "VMFCache", __LINE__);
  return mEntries.get(name);
}

RCPtr<VMFClass> VMFClasses::getClassByID(int id) {
  CallTrace trace("getClass2", "VMFCache", __LINE__);
  return mEntries.at(id);
}

void VMFClasses::addClass(int id, const std::string& name, const RCPtr<VMFClass>& cls) { mEntries.set(id, name, cls); }

TypeInfo* VMFClasses::getType(int typeCode, int elementTypeCode, ClassSymbolTable& table) {
  if (typeCode == 0) return nullptr;
  // An array is resolved to its element's type: the pair -3 and 2 looks up class 2.
  int code = typeCode == kArrayTypeCode ? elementTypeCode : typeCode;
  if (code == 0) return nullptr;
  TypeList& types = *TypeList::getInstance();
  if (TypeInfo* builtIn = types.findByVmType(code)) return builtIn;
  // Negative codes are never class IDs, so an unknown one ends here without a table message.
  if (code < 0) return nullptr;
  CallTrace trace("getType", "VMFCache", __LINE__);
  try {
    RCPtr<VMFClass> cls = getClassByID(code);
    return cls ? cls->makeType(types, table) : nullptr;
  } catch (const nametableError&) {
    return nullptr;
  }
}
