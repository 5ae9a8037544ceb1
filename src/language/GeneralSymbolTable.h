#ifndef QV_LANGUAGE_GENERALSYMBOLTABLE_H
#define QV_LANGUAGE_GENERALSYMBOLTABLE_H

#include "language/MemberIDPool.h"
#include "language/SymbolTable.h"

#include <vector>

class ChuffChunkWriter;

// A scope of symbols in order of entry: a class's members, a procedure's
// parameters and locals, or any nested scope. Entering a symbol gives it
// its member ID: a symbol that redefines one of the same category found
// here or in an enclosing scope takes over that symbol's ID (so an
// overriding method keeps its base method's ID), any other gets the next ID
// of its category.
class GeneralSymbolTable : public SymbolTable {
public:
  GeneralSymbolTable() = default;
  ~GeneralSymbolTable() override;

  // The table does not refuse a second symbol of a name; lookups find the
  // first.
  void add(Symbol* symbol) override;
  Symbol* find(const std::string& name, bool searchParents) const override;
  void gen(CodeStream& code) override;
  int count() const override { return static_cast<int>(mSymbols.size()); }

  void addAll(GeneralSymbolTable& other);
  // Skips every symbol named "this" (any case).
  void addAllButThis(GeneralSymbolTable& other);
  // Every member when the class is defined in this compilation, otherwise
  // only the referenced ones; false at the first member that fails.
  bool writeMembers(ChuffChunkWriter& parent, bool definition) const;
  // Renumbers a finished class's own members in categories 0 and 1: both
  // pools start again at their first ID, then the public members and after
  // them the others take new IDs in table order. Members that kept an
  // inherited ID below the first keep it.
  void renumber();
  // Detaches the scope from its parent and forgets its symbols (which live on).
  void clear();

  std::vector<Symbol*>::const_iterator begin() const { return mSymbols.begin(); }
  std::vector<Symbol*>::const_iterator end() const { return mSymbols.end(); }
  MemberIDPool& getIDPool() { return mIDs; }
  const MemberIDPool& getIDPool() const { return mIDs; }
  // Set while a class's definition is complete.
  void setClosed(bool closed) { mClosed = closed; }
  bool isClosed() const { return mClosed; }
  // A procedure's frame: its variables take IDs of their own, never the ID
  // of a member of the same name in an enclosing scope.
  void setOwnIDs(bool ownIDs) { mOwnIDs = ownIDs; }

private:
  std::vector<Symbol*> mSymbols;
  MemberIDPool mIDs;
  bool mClosed = false;
  bool mOwnIDs = false;
};

#endif
