/*
 * Keeps table pointers without owning them, so a table must outlive its stay on the stack. Pushing
 * null or reading an empty stack is reported to ErrorLog and changes nothing.
 */
#include "language/parser/ScopeStack.h"

#include "language/GeneralSymbolTable.h"
#include "util/ErrorLog.h"

#include <algorithm>

namespace {
const char kSource[] = "parser/Icered";
}

void ScopeStack::push(GeneralSymbolTable* table) {
  if (!table) {
    ErrorLog::suspend(kSource, 0, "node");
    return;
  }
  mTables.push_back(table);
}

GeneralSymbolTable* ScopeStack::pop() {
  if (mTables.empty()) {
    ErrorLog::suspend(kSource, 0, "size() > 0");
    return nullptr;
  }
  GeneralSymbolTable* table = mTables.back();
  mTables.pop_back();
  return table;
}

void ScopeStack::popTo(const GeneralSymbolTable* table) {
  // Without this test, a table that is not on the stack would empty it; instead only the innermost
  // one goes.
  if (std::find(mTables.begin(), mTables.end(), table) == mTables.end()) {
    pop();
    return;
  }
  while (!mTables.empty()) {
    GeneralSymbolTable* popped = mTables.back();
    mTables.pop_back();
    if (popped == table) return;
  }
}

GeneralSymbolTable* ScopeStack::top() const {
  if (mTables.empty()) {
    ErrorLog::suspend(kSource, 0, "size() != 0");
    return nullptr;
  }
  return mTables.back();
}

Symbol* ScopeStack::lookup(const std::string& name) const {
  // Searches the innermost table first, so a local name hides a member of the same name.
  for (auto table = mTables.rbegin(); table != mTables.rend(); ++table) {
    if (Symbol* symbol = (*table)->find(name, true)) return symbol;
  }
  return nullptr;
}
