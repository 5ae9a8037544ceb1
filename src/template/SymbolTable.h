#ifndef QV_TEMPLATE_SYMBOLTABLE_H
#define QV_TEMPLATE_SYMBOLTABLE_H

#include "template/Object.h"

#include <cstdint>
#include <memory>

namespace kint {

// Every table of the language has this many buckets.
constexpr uint32_t kSymbolTableBuckets = 53;

// A hash table of symbols: each bucket is a chain of symbols linked through
// their word C (counted), new symbols at the end. Names compare without
// regard to letter case.
struct SymbolTable {
  uint32_t mBucketCount;
  Object** mBuckets;
};

SymbolTable* newSymbolTable(uint32_t bucketCount = kSymbolTableBuckets);
// Releases every symbol and the table. With the trace letter 's' the
// contents are written to the trace stream first.
void freeSymbolTable(SymbolTable* table);
// The contents of a table on the trace stream, as freeSymbolTable writes them
// under the trace letter 's'.
void traceSymbolTable(SymbolTable* table);

struct SymbolTableDeleter {
  void operator()(SymbolTable* table) const { freeSymbolTable(table); }
};
using SymbolTablePtr = std::unique_ptr<SymbolTable, SymbolTableDeleter>;

uint32_t symbolHash(const char* name);
// The link of the bucket chain that holds the symbol of that name, or the
// empty link at the end of its chain.
Object** symbolSlot(SymbolTable* table, const char* name);
Object* findSymbol(SymbolTable* table, const char* name);
// The existing symbol, or a new one of the type; an existing symbol of
// another type is the compile error of message (with the name).
Object* findOrAddSymbol(SymbolTable* table, const char* name, SymbolType type, const char* message);
// A new symbol of the type; an existing one of the name is the compile error.
Object* addSymbol(SymbolTable* table, const char* name, SymbolType type, const char* message);

// The table of GLOBAL variables, shared by every template of the process.
SymbolTable* globalTable();
Object* globalVariable(const char* name);

// A label of a label table, made unresolved when new.
Object* labelSymbol(SymbolTable* labels, const char* name);

// Calls visit for every symbol, bucket by bucket, each chain in order.
template <typename Visit>
void forEachSymbol(SymbolTable* table, Visit visit) {
  if (table == nullptr) return;
  for (uint32_t i = 0; i < table->mBucketCount; ++i) {
    for (Object* symbol = table->mBuckets[i]; symbol != nullptr; symbol = symbol->mC) visit(symbol);
  }
}

}  // namespace kint

#endif
