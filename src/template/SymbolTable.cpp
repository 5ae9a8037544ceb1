/*
 * Implements the chained hash tables that hold the language's variables, functions and labels.
 * symbolSlot is the centre: it returns the address of a link, which lookups read and the adding
 * functions fill in to append a symbol. A table owns one reference to each symbol it adds, and
 * freeSymbolTable gives these back chain by chain.
 */
#include "template/SymbolTable.h"

#include "template/BlockAllocator.h"
#include "template/ErrorReport.h"
#include "template/RunOptions.h"
#include "template/Streams.h"
#include "template/ValuePrinter.h"

#include <ostream>
#include <strings.h>

namespace kint {

namespace {

constexpr const char* kTableTag = "SYMTAB";
constexpr const char* kBucketsTag = "array of OBJPTR";

}  // namespace

void traceSymbolTable(SymbolTable* table) {
  std::ostream& trace = traceStream();
  printFormatted(trace, "* * * Freeing symbol table with %u hash entries * * *\n", table->mBucketCount);
  for (uint32_t i = 0; i < table->mBucketCount; ++i) {
    printFormatted(trace, "hash array entry %u\n", i);
    for (Object* symbol = table->mBuckets[i]; symbol != nullptr; symbol = symbol->mC) {
      printValue(symbol, trace);
      trace << "\n";
    }
  }
  trace << "* * * End of freeing symbol table * * * * * * * * * *\n";
}

SymbolTable* newSymbolTable(uint32_t bucketCount) {
  // Zero buckets would make symbolSlot divide by zero in its modulo.
  if (bucketCount == 0) bucketCount = 1;
  auto* table = static_cast<SymbolTable*>(allocBlock(sizeof(SymbolTable), kTableTag));
  table->mBucketCount = bucketCount;
  table->mBuckets = static_cast<Object**>(allocBlock(sizeof(Object*) * bucketCount, kBucketsTag));
  // symbolSlot walks a chain until it meets a null link, so each bucket must start as one.
  for (uint32_t i = 0; i < bucketCount; ++i) table->mBuckets[i] = nullptr;
  return table;
}

void freeSymbolTable(SymbolTable* table) {
  if (table == nullptr) return;
  if (hasOption('s')) traceSymbolTable(table);
  for (uint32_t i = 0; i < table->mBucketCount; ++i) {
    Object* chain = table->mBuckets[i];
    table->mBuckets[i] = nullptr;
    releaseObject(chain);  // follows the chain through word C
  }
  // The bucket array goes first, because its size is still read from the table.
  freeBlock(table->mBuckets, sizeof(Object*) * table->mBucketCount, kBucketsTag);
  freeBlock(table, sizeof(SymbolTable), kTableTag);
}

// Doubles the running value and mixes in each byte in upper case, letting overflow wrap. For "ab":
// 65 after 'A', then 130 xor 66 = 192, which is bucket 33 of 53. The case folding must agree with
// the strcasecmp in symbolSlot, or equal names would land in different buckets.
uint32_t symbolHash(const char* name) {
  uint32_t h = 0;
  for (const char* p = name; *p != '\0'; ++p) {
    int c = static_cast<unsigned char>(*p);
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    // The upper-case byte taken as signed and widened.
    uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(static_cast<char>(c))));
    h = (h * 2u) ^ u;
  }
  return h;
}

// The returned address is good for storing a new symbol at the chain's end, but only until the
// chain changes.
Object** symbolSlot(SymbolTable* table, const char* name) {
  Object** link = &table->mBuckets[symbolHash(name) % table->mBucketCount];
  while (*link != nullptr && strcasecmp((*link)->mA.mName, name) != 0) link = &(*link)->mC;
  return link;
}

Object* findSymbol(SymbolTable* table, const char* name) {
  return table != nullptr ? *symbolSlot(table, name) : nullptr;
}

Object* findOrAddSymbol(SymbolTable* table, const char* name, SymbolType type, const char* message) {
  Object** slot = symbolSlot(table, name);
  if (*slot != nullptr) {
    if (symbolTypeOf(*slot) != type) compileError(message, name);
    return *slot;
  }
  Object* symbol = makeSymbol(name, type);
  // This is the table's own reference, which the link stored next stands for.
  addRef(symbol);
  *slot = symbol;
  return symbol;
}

Object* addSymbol(SymbolTable* table, const char* name, SymbolType type, const char* message) {
  if (*symbolSlot(table, name) != nullptr) compileError(message, name);
  return findOrAddSymbol(table, name, type, message);
}

// Made on the first call and kept from then on, so its variables outlast the templates that use
// them.
SymbolTable* globalTable() {
  static SymbolTable* table = newSymbolTable();
  return table;
}

Object* globalVariable(const char* name) {
  return findOrAddSymbol(globalTable(), name, SymbolVariable, "bad symbol type for %s in global symbol table");
}

// A label may be found in either state: unresolved while only jumps have named it, or already
// defined. Another symbol type here means an internal error, not a mistake in the template.
Object* labelSymbol(SymbolTable* labels, const char* name) {
  Object** slot = symbolSlot(labels, name);
  if (*slot == nullptr) {
    Object* symbol = makeSymbol(name, SymbolUnresolved);
    addRef(symbol);
    *slot = symbol;
    return symbol;
  }
  Object* symbol = *slot;
  if (!isSymbolOfType(symbol, SymbolUnresolved) && !isSymbolOfType(symbol, SymbolLabel)) {
    error("found label \"%s\" with bad type (%u, %u) in label table", name, kindOf(symbol), symbolTypeOf(symbol));
  }
  return symbol;
}

}  // namespace kint
