/*
 * Checks the bytes of one list once, at construction, and then answers transitions straight from
 * them. The state records are decoded into a vector, while the transition rows stay in the byte
 * block and are found through their offsets.
 */
#include "language/parser/SSLexExpressionList.h"

#include "language/parser/SSException.h"
#include "language/parser/SSTableFormat.h"

#include <utility>

using namespace sstable;

namespace {

[[noreturn]] void invalid(const char* path) {
  SSException::raise(sserror::kLexInvalidTable, "SSLex0104e: Invalid table, %s", path);
}

}  // namespace

SSLexExpressionList::SSLexExpressionList(std::vector<uint8_t> bytes, const char* path)
    : mBytes(std::move(bytes)) {
  const uint64_t size = mBytes.size();
  if (size < kListHeaderSize) invalid(path);
  const uint8_t* base = mBytes.data();
  uint32_t format = readWord(base + kListFormat);
  if (format != kListFormatPlain && format != kLexMagic) invalid(path);
  if (readWord(base + kListSize) != size) invalid(path);

  // Offsets and counts are widened to 64 bits so the bounds sums cannot wrap: 0x40000000 states
  // times 4 would be 0 in 32 bits and pass.
  const uint64_t states = readWord(base + kListStateCount);
  const uint64_t rowTable = readWord(base + kListRowTable);
  const uint64_t recordTable = readWord(base + kListRecordTable);
  if (states == 0 || rowTable + 4 * states > size || recordTable + kStateRecordSize * states > size) {
    invalid(path);
  }

  mRows.resize(states);
  mRecords.resize(states);
  for (uint64_t s = 0; s < states; ++s) {
    const uint64_t row = readWord(base + rowTable + 4 * s);
    if (row + 4 > size) invalid(path);
    const uint64_t ranges = readWord(base + row);
    if (row + 4 + kRangeSize * ranges > size) invalid(path);
    for (uint64_t r = 0; r < ranges; ++r) {
      // Checking each target here lets a scan use the returned state as an index without a check
      // of its own.
      uint32_t next = readWord(base + row + 4 + kRangeSize * r + 8);
      if (next != kNoState && next >= states) invalid(path);
    }
    mRows[s] = uint32_t(row);

    const uint8_t* record = base + recordTable + kStateRecordSize * s;
    Record& out = mRecords[s];
    out.token = readWord(record + 4 * kRecordToken);
    out.list = readWord(record + 4 * kRecordList);
    out.flags = readWord(record + 4 * kRecordFlags);
    out.keywordTable = readWord(record + 4 * kRecordKeywordTable);
    out.alias = readWord(record + 4 * kRecordAlias);
  }
}

uint32_t SSLexExpressionList::sizeFromHeader(const uint8_t* header) { return readWord(header + kListSize); }

// Expects a valid state and ranges in ascending order, since the search stops at the first range
// that starts above the character. With ranges 48 to 57 and 97 to 122, character 60 passes the
// first, lies below the second and gives -1.
int32_t SSLexExpressionList::transition(uint32_t state, uint32_t character) const {
  const uint8_t* row = mBytes.data() + mRows[state];
  const uint32_t ranges = readWord(row);
  const uint8_t* range = row + 4;
  for (uint32_t r = 0; r < ranges; ++r, range += kRangeSize) {
    if (character < readWord(range)) return -1;
    if (character <= readWord(range + 4)) {
      uint32_t next = readWord(range + 8);
      return next == kNoState ? -1 : int32_t(next);
    }
  }
  return -1;
}
