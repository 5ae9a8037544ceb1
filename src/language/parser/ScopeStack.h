#ifndef QV_LANGUAGE_PARSER_SCOPESTACK_H
#define QV_LANGUAGE_PARSER_SCOPESTACK_H

#include <cstddef>
#include <string>
#include <vector>

class GeneralSymbolTable;
class Symbol;

// The symbol tables in force while the parser reads a class: the class's
// member table and, inside a procedure, its parameter and local table,
// innermost last.
class ScopeStack {
public:
  void push(GeneralSymbolTable* table);
  // The innermost table, removed; none (assertion "size() > 0") when empty.
  GeneralSymbolTable* pop();
  // Pops down to and including the table when it is on the stack, so a
  // scope left open by a broken declaration goes with it.
  void popTo(const GeneralSymbolTable* table);
  // Pops the tables above the innermost one that passes the test
  // (what a line broken off after a dot left open); that table, or none.
  template <class Test>
  GeneralSymbolTable* unwindTo(Test owns) {
    size_t keep = mTables.size();
    while (keep > 0 && !owns(mTables[keep - 1])) --keep;
    if (keep == 0) return nullptr;
    mTables.resize(keep);
    return mTables.back();
  }
  // The innermost table; none (assertion "size() != 0") when empty.
  GeneralSymbolTable* top() const;
  // Asks each table from the innermost outward, each through its parents.
  Symbol* lookup(const std::string& name) const;
  bool empty() const { return mTables.empty(); }
  void clear() { mTables.clear(); }

private:
  std::vector<GeneralSymbolTable*> mTables;
};

#endif
