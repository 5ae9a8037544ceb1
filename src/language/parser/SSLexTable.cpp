/*
 * Loads the lexer table in file order: the header, then the expression lists, then the keyword
 * tables, each block starting where the previous one ended. Every block states its own size, which
 * is checked against the file length before the block is read whole. After loading, the table
 * serves lists by index and looks up keywords by binary search.
 */
#include "language/parser/SSLexTable.h"

#include "language/parser/SSException.h"
#include "language/parser/SSFile.h"
#include "language/parser/SSLexLexeme.h"
#include "language/parser/SSTableFormat.h"
#include "util/StringUtil.h"

#include <cerrno>
#include <cstring>

using namespace sstable;

namespace {

[[noreturn]] void readError(const char* path) {
  SSException::raise(sserror::kLexRead, "SSLex0102e: Invalid file length or read error, %s, %ld", path,
                     long(errno));
}

[[noreturn]] void invalid(const char* path) {
  SSException::raise(sserror::kLexInvalidTable, "SSLex0104e: Invalid table, %s", path);
}

[[noreturn]] void keywordError(const char* path) {
  SSException::raise(sserror::kLexKeywordRead, "SSLex0109e: Unable to read keyword table, %s", path);
}

// The one order of keyword texts: the table is sorted by it and searched by it.
int compareKeyword(const char* text, const char* keyword, bool ignoreCase) {
  return ignoreCase ? compareNoCase(text, keyword) : std::strcmp(text, keyword);
}

}  // namespace

SSLexTable::SSLexTable(const char* path) {
  SSFile file(path, "rb");
  if (!file.isOpen()) {
    SSException::raise(sserror::kLexOpen, "SSLex0101e: Error opening file, %s, %ld", path,
                       long(file.openError()));
  }
  const long fileLength = file.length();
  uint8_t header[kLexFileHeaderSize];
  // A short read need not set errno, so it is cleared first to keep an older error number out of
  // the message.
  errno = 0;
  if (fileLength < 0 || !file.read(header, sizeof header)) readError(path);
  const uint32_t format = readWord(header + kLexFileFormat);
  if (format != 0 && format != kLexMagic) invalid(path);

  const uint32_t lists = readWord(header + kLexFileListCount);
  const uint32_t keywordTables = readWord(header + kLexFileKeywordCount);
  for (uint32_t i = 0; i < lists; ++i) readList(file, fileLength, path);
  for (uint32_t i = 0; i < keywordTables; ++i) readKeywordTable(file, fileLength, path);
  file.close();
  // Has to wait until both kinds of block are loaded, because the lists come first in the file and
  // their records name keyword tables that follow.
  checkRecords();
}

SSLexTable::~SSLexTable() = default;

void SSLexTable::readList(SSFile& file, long fileLength, const char* path) {
  const long start = file.position();
  uint8_t header[kListHeaderSize];
  errno = 0;
  if (start < 0 || !file.read(header, sizeof header)) readError(path);
  const uint32_t size = SSLexExpressionList::sizeFromHeader(header);
  if (size < kListHeaderSize) invalid(path);
  std::vector<uint8_t> bytes;
  // The header was read only to learn the size, so the file goes back to the start and the list is
  // read with its header, as its constructor expects. That leaves the position at the next block:
  // a list at 100 of size 200 ends at 300. The size test comes first, so no read is tried past the
  // file's end.
  if (uint64_t(start) + size > uint64_t(fileLength) || !file.seek(start) || !file.read(bytes, size)) {
    readError(path);
  }
  mLists.push_back(std::make_unique<SSLexExpressionList>(std::move(bytes), path));
}

void SSLexTable::readKeywordTable(SSFile& file, long fileLength, const char* path) {
  const long start = file.position();
  uint8_t header[kKeywordHeaderSize];
  if (start < 0 || !file.read(header, sizeof header)) keywordError(path);
  const uint32_t size = readWord(header + kKeywordTableSize);
  KeywordTable table;
  if (size < kKeywordHeaderSize || uint64_t(start) + size > uint64_t(fileLength) || !file.seek(start) ||
      !file.read(table.bytes, size)) {
    keywordError(path);
  }
  const uint8_t* base = table.bytes.data();
  const uint64_t count = readWord(base + kKeywordTableCount);
  if (kKeywordHeaderSize + kKeywordEntrySize * count > size) invalid(path);
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* entry = base + kKeywordHeaderSize + kKeywordEntrySize * i;
    const uint32_t text = readWord(entry + kEntryText);
    // The text must start inside the block and have its zero byte there too, so that a string
    // comparison ends within the block.
    if (text >= size || std::memchr(base + text, 0, size - text) == nullptr) invalid(path);
    table.entries.push_back(Keyword{int32_t(readWord(entry + kEntryToken)),
                                    (entry[kEntryFlags] & kKeywordNoCase) != 0,
                                    reinterpret_cast<const char*>(base + text),
                                    int32_t(readWord(entry + kEntryAlias))});
  }
  // The entries' text pointers lead into table.bytes. Moving a vector keeps its storage, so they
  // stay valid; a copy would leave them pointing at the old bytes.
  mKeywordTables.push_back(std::move(table));
}

// A push or goto names a list, a keyword flag a keyword table: both must
// exist, so a scan cannot be sent outside the table.
void SSLexTable::checkRecords() const {
  for (const auto& list : mLists) {
    for (uint32_t s = 0; s < list->stateCount(); ++s) {
      const SSLexExpressionList::Record& record = list->stateRecord(s);
      if ((record.flags & kFlagPush) && record.list >= mLists.size()) {
        SSException::raise(sserror::kLexListIndex, "SSLex0106e: Invalid expression list index, %ld",
                           long(record.list));
      }
      if ((record.flags & kFlagKeyword) && record.keywordTable >= mKeywordTables.size()) {
        SSException::raise(sserror::kLexKeywordIndex, "SSLex0110e: Invalid keyword index, %ld",
                           long(record.keywordTable));
      }
    }
  }
}

SSLexExpressionList* SSLexTable::expressionList(uint32_t index) const {
  // Load checks cover only the lists that records push; the scanner's request for list 0 is first
  // tested here.
  if (index >= mLists.size()) {
    SSException::raise(sserror::kLexListIndex, "SSLex0106e: Invalid expression list index, %ld", long(index));
  }
  return mLists[index].get();
}

void SSLexTable::findKeyword(uint32_t table, SSLexLexeme& lexeme) const {
  if (table >= mKeywordTables.size()) {
    SSException::raise(sserror::kLexKeywordIndex, "SSLex0110e: Invalid keyword index, %ld", long(table));
  }
  // Relies on entries sorted by compareKeyword, where each entry picks its own case rule. An empty
  // table skips the loop, and without a match the lexeme keeps its token and alias.
  const std::vector<Keyword>& entries = mKeywordTables[table].entries;
  uint32_t lo = 0;
  uint32_t hi = uint32_t(entries.size());
  while (hi > lo) {
    const uint32_t mid = lo + (hi - lo) / 2;
    const Keyword& entry = entries[mid];
    const int order = compareKeyword(lexeme.text(), entry.text, entry.ignoreCase);
    if (order == 0) {
      lexeme.setToken(entry.token);
      lexeme.setAlias(entry.alias);
      return;
    }
    if (order < 0) {
      if (lo == mid) return;
      hi = mid;
    } else {
      // As lo moves to mid and not past it, the search must stop once mid is the last candidate,
      // or it would repeat forever. With 5 entries and a text above them all, mid goes 2, 3, 4 and
      // the search ends there.
      if (hi == mid + 1) return;
      lo = mid;
    }
  }
}
