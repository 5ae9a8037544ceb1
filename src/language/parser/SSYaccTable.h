#ifndef QV_LANGUAGE_PARSER_SSYACCTABLE_H
#define QV_LANGUAGE_PARSER_SSYACCTABLE_H

#include "language/parser/SSLexExpressionList.h"
#include "language/parser/SSTableFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

// The loaded parse table (".llr"): one row of actions and gotos per state,
// the production table and the lookahead lists that settle conflicts. The
// whole file is read at once and used in place; every row, entry, state,
// production and list index is checked at load.
class SSYaccTable {
public:
  // A state's row: its flags and where its entries lie.
  struct Row {
    uint32_t flags = 0;
    uint32_t actionCount = 0;
    uint32_t gotoCount = 0;
    const uint8_t* actions = nullptr;  // (action word, token) pairs
    const uint8_t* gotos = nullptr;    // (goto word, nonterminal) pairs
    uint32_t errorState = 0;           // valid with kRowHasError

    uint32_t actionWord(uint32_t i) const { return sstable::readWord(actions + sstable::kEntrySize * i); }
    uint32_t actionToken(uint32_t i) const { return sstable::readWord(actions + sstable::kEntrySize * i + 4); }
    uint32_t gotoWord(uint32_t i) const { return sstable::readWord(gotos + sstable::kEntrySize * i); }
    uint32_t gotoSymbol(uint32_t i) const { return sstable::readWord(gotos + sstable::kEntrySize * i + 4); }
    bool hasError() const { return (flags & sstable::kRowHasError) != 0; }
  };

  explicit SSYaccTable(const char* path);
  virtual ~SSYaccTable();
  SSYaccTable(const SSYaccTable&) = delete;
  SSYaccTable& operator=(const SSYaccTable&) = delete;

  uint32_t stateCount() const { return uint32_t(mRows.size()); }
  uint32_t productionCount() const { return mProductionCount; }
  uint32_t lookaheadCount() const { return uint32_t(mLookaheads.size()); }

  const Row& row(uint32_t state) const { return mRows[state]; }
  uint32_t productionLength(uint32_t production) const;
  uint32_t productionSymbol(uint32_t production) const;
  const SSLexExpressionList& lookaheadList(uint32_t index) const { return *mLookaheads[index]; }

private:
  Row decodeRow(uint64_t offset, uint64_t& end, const char* path) const;
  void checkEntries(const char* path) const;
  void readLookaheads(uint64_t start, uint32_t count, const char* path);

  std::vector<uint8_t> mBytes;
  uint32_t mFormat = 0;
  uint32_t mProductionCount = 0;
  uint32_t mProductionTable = 0;
  std::vector<Row> mRows;
  std::vector<std::unique_ptr<SSLexExpressionList>> mLookaheads;
};

#endif
