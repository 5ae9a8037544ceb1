/*
 * Keeps a scope's symbols in order of entry and hands out their member IDs. Entering a symbol
 * looks its name up first, so that a redefinition can take over an existing ID; lookup, code
 * generation and writing then run through the same list in order. Once a class is finished,
 * renumbering replaces the IDs given at entry.
 */
#include "language/GeneralSymbolTable.h"

#include "language/Symbol.h"
#include "language/parser/GrammarState.h"

GeneralSymbolTable::~GeneralSymbolTable() = default;

void GeneralSymbolTable::add(Symbol* symbol) {
  if (!symbol) return;
  // Looked up before the symbol joins the list, or it would find itself. A table with its own IDs
  // searches only its own symbols.
  Symbol* known = find(symbol->getName(), !mOwnIDs);
  int category = symbol->getCategory();
  // A field and a procedure of one name do not share an ID, because the categories must match too.
  symbol->setID(known && known->getCategory() == category ? known->getID() : mIDs.allocate(category));
  mSymbols.push_back(symbol);
}

Symbol* GeneralSymbolTable::find(const std::string& name, bool searchParents) const {
  for (Symbol* symbol : mSymbols) {
    if (symbol->nameEquals(name)) return symbol;
  }
  if (searchParents && hasParent()) return getParent()->find(name, true);
  return nullptr;
}

void GeneralSymbolTable::gen(CodeStream& code) {
  for (Symbol* symbol : mSymbols) symbol->gen(code);
}

void GeneralSymbolTable::dump(int level) const {
  for (Symbol* symbol : mSymbols) symbol->dump(level);
}

// Both copy the other table's list first: it may be this table.
void GeneralSymbolTable::addAll(GeneralSymbolTable& other) {
  const std::vector<Symbol*> symbols = other.mSymbols;
  // The symbols themselves are entered, not copies, so add overwrites the IDs they had from the
  // other table.
  for (Symbol* symbol : symbols) add(symbol);
}

void GeneralSymbolTable::addAllButThis(GeneralSymbolTable& other) {
  const std::vector<Symbol*> symbols = other.mSymbols;
  for (Symbol* symbol : symbols) {
    if (!symbol->nameEquals("this")) add(symbol);
  }
}

bool GeneralSymbolTable::writeMembers(ChuffChunkWriter& parent, bool definition) const {
  for (Symbol* symbol : mSymbols) {
    if (!definition && !symbol->isReferenced()) {
      GrammarState::get().trace() << "Skipping unreferenced member " << symbol->getName() << "\n";
      continue;
    }
    if (!symbol->writeVMF(parent, definition)) return false;
  }
  return true;
}

void GeneralSymbolTable::renumber() {
  const int categories[] = {kFieldCategory, kProcedureCategory};
  for (int category : categories) mIDs.reset(category, mIDs.getFirst(category));
  for (bool publicPass : {true, false}) {
    for (Symbol* symbol : mSymbols) {
      int category = symbol->getCategory();
      if (category != kFieldCategory && category != kProcedureCategory) continue;
      // An ID below the pool's first was inherited and stays. With a first ID of 5, a private
      // field at 5 and a public one at 6 trade places, as the public pass runs first.
      if (symbol->isPublic() != publicPass || symbol->getID() < mIDs.getFirst(category)) continue;
      symbol->setID(mIDs.allocate(category));
    }
  }
}

void GeneralSymbolTable::clear() {
  setParentScope(nullptr);
  mSymbols.clear();
}
