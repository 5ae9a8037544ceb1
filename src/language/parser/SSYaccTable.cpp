/*
 * Loads the whole table file and checks it before the parser uses it. The constructor reads the
 * header, decodes a Row for each state, loads the lookahead lists, and checks the entries last,
 * since that check needs the state, production and list counts. Rows hold pointers into mBytes, so
 * that buffer must not change size once rows are decoded. The accessors rely on these load checks
 * and test no index themselves.
 */
#include "language/parser/SSYaccTable.h"

#include "language/parser/SSException.h"
#include "language/parser/SSFile.h"

using namespace sstable;

namespace {

[[noreturn]] void readError(const char* path) {
  SSException::raise(sserror::kYaccRead, "SSYacc0111e: Error reading table, %s", path);
}

[[noreturn]] void invalidList(const char* path) {
  SSException::raise(sserror::kLexInvalidTable, "SSLex0104e: Invalid table, %s", path);
}

}  // namespace

SSYaccTable::SSYaccTable(const char* path) {
  {
    SSFile file(path, "rb");
    if (!file.isOpen()) SSException::raise(sserror::kYaccOpen, "SSYacc0101e: Open file failed, %s", path);
    const long length = file.length();
    if (length <= 0 || !file.read(mBytes, size_t(length))) readError(path);
  }
  const uint64_t size = mBytes.size();
  if (size < kYaccHeaderSize) readError(path);
  const uint8_t* base = mBytes.data();
  mFormat = readWord(base + kYaccFormat);
  if (mFormat != kYaccFormatPacked && mFormat != kYaccFormatPlain && mFormat != kYaccMagic) readError(path);

  mProductionCount = readHalf(base + kYaccProductionCount);
  const uint32_t lookaheads = readHalf(base + kYaccLookaheadCount);
  const uint64_t states = readWord(base + kYaccStateCount);
  // Computed in 64 bits, so a huge state count cannot wrap. It also bounds the resize below:
  // without productions, 16378 states give 65532 and pass, while 16379 give 65536 and fail.
  if (kYaccHeaderSize + 4 * states + uint64_t(kProductionSize) * mProductionCount > kYaccSizeLimit) {
    SSException::raise(sserror::kYaccTooBig, "SSYacc0112e: Table too big");
  }
  if (states == 0) readError(path);

  mRows.resize(states);
  uint64_t lastRowEnd = 0;
  if (mFormat == kYaccFormatPacked) {
    uint64_t offset = readWord(base + kYaccFirstRow);
    for (uint64_t s = 0; s < states; ++s) {
      // The offset goes in by value and comes back by reference as the row's end, which is where
      // the next packed row starts.
      mRows[s] = decodeRow(offset, offset, path);
      lastRowEnd = offset;
    }
  } else {
    if (kYaccHeaderSize + 4 * states > size) readError(path);
    for (uint64_t s = 0; s < states; ++s) {
      uint64_t rowEnd = 0;
      mRows[s] = decodeRow(readWord(base + kYaccHeaderSize + 4 * s), rowEnd, path);
      // The lookahead lists follow the row of the last state, wherever the offset table puts the
      // other rows.
      if (s + 1 == states) lastRowEnd = rowEnd;
    }
  }

  mProductionTable = readWord(base + kYaccProductionTable);
  // This one check covers later productionLength and productionSymbol calls for any number below
  // the count.
  if (uint64_t(mProductionTable) + uint64_t(kProductionSize) * mProductionCount > size) readError(path);
  readLookaheads(lastRowEnd, lookaheads, path);
  checkEntries(path);
}

SSYaccTable::~SSYaccTable() = default;

SSYaccTable::Row SSYaccTable::decodeRow(uint64_t offset, uint64_t& end, const char* path) const {
  const uint64_t size = mBytes.size();
  if (offset + kRowHeaderSize > size) readError(path);
  const uint8_t* at = mBytes.data() + offset;
  Row row;
  row.flags = readWord(at + kRowFlags);
  if (row.flags & kRowEmpty) {
    // An empty row has no entries and no error entry, whatever its counts say.
    row.flags &= ~kRowHasError;
    end = offset + kRowHeaderSize;
    return row;
  }
  const uint64_t gotos = readWord(at + kRowGotoCount);
  const uint64_t actions = readWord(at + kRowActionCount);
  const uint64_t errorEntries = row.hasError() ? 1 : 0;
  // The sum is 64-bit, so large counts fail the size test instead of wrapping. Two actions, one
  // goto and an error entry make 12 + 8 * 4 = 44 bytes.
  end = offset + kRowHeaderSize + uint64_t(kEntrySize) * (actions + gotos + errorEntries);
  if (end > size) readError(path);
  row.actionCount = uint32_t(actions);
  row.gotoCount = uint32_t(gotos);
  row.actions = at + kRowHeaderSize;
  row.gotos = row.actions + kEntrySize * actions;
  // The error entry sits after the gotos; only its first word is used, with the flag bits masked
  // off.
  if (errorEntries) row.errorState = readWord(row.gotos + kEntrySize * gotos) & kActValueMask;
  return row;
}

// Every target an entry names must exist: a shift, goto or error entry a
// state, a reduce a production, a conflict a lookahead list.
void SSYaccTable::checkEntries(const char* path) const {
  const uint32_t states = stateCount();
  for (const Row& row : mRows) {
    for (uint32_t i = 0; i < row.actionCount; ++i) {
      const uint32_t word = row.actionWord(i);
      const uint32_t value = word & kActValueMask;
      // Tests the bits in the order lookUpAction uses, so a word with several kinds is checked for
      // the one that will be acted on.
      if (word & kActShift) {
        if (value >= states) readError(path);
      } else if (word & kActReduce) {
        if (value >= mProductionCount) readError(path);
      } else if (!(word & kActAccept) && (word & kActConflict)) {
        if (value >= mLookaheads.size()) readError(path);
      }
    }
    for (uint32_t i = 0; i < row.gotoCount; ++i) {
      if ((row.gotoWord(i) & kActValueMask) >= states) readError(path);
    }
    if (row.hasError() && row.errorState >= states) readError(path);
  }
}

// The lookahead lists follow the last row. A decision names a production
// (reduce) or a state (shift); both must exist.
void SSYaccTable::readLookaheads(uint64_t start, uint32_t count, const char* path) {
  const uint64_t size = mBytes.size();
  uint64_t offset = start;
  for (uint32_t i = 0; i < count; ++i) {
    if (offset + kListHeaderSize > size) invalidList(path);
    const uint64_t listSize = SSLexExpressionList::sizeFromHeader(mBytes.data() + offset);
    // A size below the header would put the next list inside this one, and a size of 0 would not
    // advance at all.
    if (listSize < kListHeaderSize || offset + listSize > size) invalidList(path);
    std::vector<uint8_t> bytes(mBytes.begin() + long(offset), mBytes.begin() + long(offset + listSize));
    auto list = std::make_unique<SSLexExpressionList>(std::move(bytes), path);
    for (uint32_t s = 0; s < list->stateCount(); ++s) {
      const SSLexExpressionList::Record& record = list->stateRecord(s);
      // resolveConflict reads a token only from accepting records, so the others are not checked.
      if (!(record.flags & kFlagAccept)) continue;
      const uint32_t limit = (record.flags & kFlagReduce) ? mProductionCount : stateCount();
      if (record.token >= limit) invalidList(path);
    }
    mLookaheads.push_back(std::move(list));
    offset += listSize;
  }
}

// Production 3 lies 24 bytes into the production table, with its length in the first word and its
// left-side symbol in the second.
uint32_t SSYaccTable::productionLength(uint32_t production) const {
  return readWord(mBytes.data() + mProductionTable + kProductionSize * production);
}

uint32_t SSYaccTable::productionSymbol(uint32_t production) const {
  return readWord(mBytes.data() + mProductionTable + kProductionSize * production + 4);
}
