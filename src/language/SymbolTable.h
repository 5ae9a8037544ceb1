#ifndef QV_LANGUAGE_SYMBOLTABLE_H
#define QV_LANGUAGE_SYMBOLTABLE_H

#include "language/HeapTracker.h"

#include <string>

class CodeStream;
class GeneralSymbolTable;
class Symbol;

// A scope of the compiler: symbols found by name ignoring case, falling
// through to the enclosing scope. A table points at its symbols; they, like
// the tables themselves, belong to the compilation's arena.
class SymbolTable : public HeapTracker {
public:
  SymbolTable() = default;
  ~SymbolTable() override;
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // A new scope inside this one, without owner.
  virtual GeneralSymbolTable* newScope();
  // The enclosing scope; a root scope reports the assertion "mParent".
  virtual SymbolTable* getParent() const;
  virtual void add(Symbol* symbol) = 0;
  virtual Symbol* find(const std::string& name, bool searchParents) const = 0;
  // Lets every symbol generate its code, in order of entry.
  virtual void gen(CodeStream& code) = 0;
  virtual int count() const = 0;
  // The class or procedure whose scope this is.
  virtual Symbol* setOwner(Symbol* owner);
  virtual Symbol* getOwner() const;

  bool hasParent() const { return mParent != nullptr; }

protected:
  void setParentScope(SymbolTable* parent) { mParent = parent; }

private:
  Symbol* mOwner = nullptr;
  SymbolTable* mParent = nullptr;
};

#endif
