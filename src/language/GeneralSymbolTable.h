#ifndef QV_LANGUAGE_GENERALSYMBOLTABLE_H
#define QV_LANGUAGE_GENERALSYMBOLTABLE_H

#include "language/MemberIDPool.h"

#include <memory>
#include <vector>

class ChuffChunkWriter;
class Symbol;

// The members of a class in order of entry, with the pool their IDs come
// from. The table owns its symbols.
class GeneralSymbolTable {
public:
  GeneralSymbolTable();
  ~GeneralSymbolTable();
  GeneralSymbolTable(const GeneralSymbolTable&) = delete;
  GeneralSymbolTable& operator=(const GeneralSymbolTable&) = delete;

  // Enters the symbol with the next ID of its category.
  Symbol* add(std::unique_ptr<Symbol> symbol);
  const std::vector<std::unique_ptr<Symbol>>& symbols() const { return mSymbols; }
  MemberIDPool& getIDs() { return mIDs; }
  const MemberIDPool& getIDs() const { return mIDs; }

  // Every member of a defined class, or the referenced members of a class
  // only referenced; false at the first member that fails.
  bool writeMembers(ChuffChunkWriter& parent, bool definition) const;

private:
  std::vector<std::unique_ptr<Symbol>> mSymbols;
  MemberIDPool mIDs;
};

#endif
