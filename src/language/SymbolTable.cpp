/*
 * Links scopes into a chain, each new one pointing at the table that made it, and records their
 * owners.
 */
#include "language/SymbolTable.h"

#include "language/GeneralSymbolTable.h"
#include "util/Assert.h"

SymbolTable::~SymbolTable() = default;

GeneralSymbolTable* SymbolTable::newScope() {
  auto scope = new GeneralSymbolTable;
  scope->setParentScope(this);
  return scope;
}

SymbolTable* SymbolTable::getParent() const {
  // Callers that may hold a root scope test hasParent first.
  QV_ASSERT(mParent);
  return mParent;
}

Symbol* SymbolTable::setOwner(Symbol* owner) {
  mOwner = owner;
  return owner;
}

Symbol* SymbolTable::getOwner() const { return mOwner; }
