#include "language/GeneralSymbolTable.h"

#include "language/Symbol.h"

GeneralSymbolTable::GeneralSymbolTable() = default;
GeneralSymbolTable::~GeneralSymbolTable() = default;

Symbol* GeneralSymbolTable::add(std::unique_ptr<Symbol> symbol) {
  symbol->setID(mIDs.allocate(symbol->getCategory()));
  mSymbols.push_back(std::move(symbol));
  return mSymbols.back().get();
}

bool GeneralSymbolTable::writeMembers(ChuffChunkWriter& parent, bool definition) const {
  for (const auto& symbol : mSymbols) {
    if (!definition && !symbol->isReferenced()) continue;
    if (!symbol->writeVMF(parent, definition)) return false;
  }
  return true;
}
