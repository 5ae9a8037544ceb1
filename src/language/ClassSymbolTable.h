#ifndef QV_LANGUAGE_CLASSSYMBOLTABLE_H
#define QV_LANGUAGE_CLASSSYMBOLTABLE_H

#include "language/SymbolTable.h"

#include <vector>

class ClassSymbol;
class VMFCache;

// The classes of one compilation, in order of entry. A class that the
// source does not define is fetched from its compiled file through the
// class cache (findExternalClass). The table has no parent scope.
class ClassSymbolTable : public SymbolTable {
public:
  explicit ClassSymbolTable(VMFCache* cache) : mCache(cache) {}
  ~ClassSymbolTable() override;

  // Takes class symbols only; anything else is reported as the assertion
  // "pClSym" and not entered.
  void add(Symbol* symbol) override;
  Symbol* find(const std::string& name, bool searchParents) const override;
  void gen(CodeStream& code) override;
  int count() const override { return static_cast<int>(mClasses.size()); }

  // Loads the class from the cache, which makes its symbols and enters it
  // here; null when no compiled file defines it.
  ClassSymbol* findExternalClass(const std::string& name);
  // Forgets every class (which lives on in the arena).
  void clear() { mClasses.clear(); }

  std::vector<ClassSymbol*>::const_iterator begin() const { return mClasses.begin(); }
  std::vector<ClassSymbol*>::const_iterator end() const { return mClasses.end(); }
  VMFCache* getCache() const { return mCache; }

private:
  std::vector<ClassSymbol*> mClasses;
  VMFCache* mCache;
};

#endif
