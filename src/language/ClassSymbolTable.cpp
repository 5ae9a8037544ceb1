/*
 * Keeps the class symbols in a plain list: add appends to it, find searches it by name and gen
 * generates the classes in the same order. A name that find misses is not looked up in the cache;
 * that is the separate job of findExternalClass.
 */
#include "language/ClassSymbolTable.h"

#include "language/ClassSymbol.h"
#include "language/TypeList.h"
#include "language/UserType.h"
#include "language/VMFCache.h"
#include "language/VMFClass.h"
#include "util/ErrorLog.h"

ClassSymbolTable::~ClassSymbolTable() = default;

void ClassSymbolTable::add(Symbol* symbol) {
  auto pClSym = dynamic_cast<ClassSymbol*>(symbol);
  if (!pClSym) {
    ErrorLog::suspend(__FILE__, __LINE__, "pClSym");
    return;
  }
  mClasses.push_back(pClSym);
}

// Nothing in add rejects a name entered twice, so the earliest entry wins.
Symbol* ClassSymbolTable::find(const std::string& name, bool) const {
  for (ClassSymbol* symbol : mClasses) {
    if (symbol->nameEquals(name)) return symbol;
  }
  return nullptr;
}

void ClassSymbolTable::gen(CodeStream& code) {
  for (ClassSymbol* symbol : mClasses) symbol->gen(code);
}

ClassSymbol* ClassSymbolTable::findExternalClass(const std::string& name) {
  if (!mCache) return nullptr;
  RCPtr<VMFClass> cached = mCache->findClass(name, *this);
  if (!cached) return nullptr;
  // The cast gives null for a type that is not a UserType.
  auto type = dynamic_cast<UserType*>(cached->makeType(*TypeList::getInstance(), *this));
  return type ? type->getClassSymbol() : nullptr;
}
