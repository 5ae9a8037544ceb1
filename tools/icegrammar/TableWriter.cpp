/*
 * Turns lexer and parser table images into byte vectors and puts finished bytes on disk. A layout
 * function first reserves zeroed space for its fixed header and tables, then appends the
 * variable-length parts, and goes back to fill in offsets and sizes once the vector has grown to
 * the point they describe. Offsets inside an expression list or keyword table count from that
 * block's own first byte, so lexTable and parseTable can append such blocks to a larger file
 * unchanged. Nothing touches the disk until writeFile gets a complete vector.
 */
#include "TableWriter.h"

#include "language/parser/SSTableFormat.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace sstable;

namespace icegrammar {

namespace {

// Shifting by hand puts the low byte first whatever the host's byte order: 0x53535943 is stored as
// 43 59 53 53, which reads "CYSS".
void putWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// Overwrites four bytes that must already exist; it never grows the vector, so callers reserve the
// space first.
void setWord(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

void setHalf(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = uint8_t(value);
  out[at + 1] = uint8_t(value >> 8);
}

// The order the lexer's keyword lookup searches in.
int keywordOrder(const std::string& a, const std::string& b, bool ignoreCase) {
  return ignoreCase ? compareNoCase(a.c_str(), b.c_str()) : std::strcmp(a.c_str(), b.c_str());
}

// Takes its entries by value because it sorts them. The sort is stable, so entries that compare
// equal keep the order they came in.
std::vector<uint8_t> keywordTable(std::vector<LexKeyword> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const LexKeyword& a, const LexKeyword& b) {
    return keywordOrder(a.text, b.text, a.ignoreCase && b.ignoreCase) < 0;
  });
  std::vector<uint8_t> out(kKeywordHeaderSize + kKeywordEntrySize * entries.size(), 0);
  setWord(out, kKeywordTableCount, uint32_t(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t entry = kKeywordHeaderSize + kKeywordEntrySize * i;
    // The text's offset has to be taken before the insert below moves the end of the vector.
    // Offsets also stay valid when the insert reallocates, which pointers would not.
    const uint32_t text = uint32_t(out.size());
    out.insert(out.end(), entries[i].text.begin(), entries[i].text.end());
    out.push_back(0);
    setWord(out, entry + kEntryToken, uint32_t(entries[i].token));
    out[entry + kEntryFlags] = entries[i].ignoreCase ? kKeywordNoCase : 0;
    setWord(out, entry + kEntryText, text);
    // The length leaves out the terminating zero: "if" takes three bytes in the table but has
    // length 2.
    setWord(out, entry + kEntryLength, uint32_t(entries[i].text.size()));
    setWord(out, entry + kEntryAlias, uint32_t(entries[i].alias));
    setWord(out, entry + kEntrySpareText, text);
  }
  while (out.size() % 4) out.push_back(0);
  // Set after the padding, so the stored size includes it and is a multiple of four.
  setWord(out, kKeywordTableSize, uint32_t(out.size()));
  return out;
}

}  // namespace

// Lays out header, one row offset per state, one fixed-size record per state, then the transition
// rows. With 2 states the records start 8 bytes after the row offsets.
std::vector<uint8_t> TableWriter::expressionList(const LexList& list) {
  const uint32_t states = uint32_t(list.states.size());
  std::vector<uint8_t> out(kListHeaderSize, 0);
  setWord(out, kListFormat, kListFormatPlain);
  setWord(out, kListStateCount, states);
  const uint32_t rowTable = kListHeaderSize;
  const uint32_t recordTable = rowTable + 4 * states;
  setWord(out, kListRowTable, rowTable);
  setWord(out, kListRecordTable, recordTable);
  out.resize(recordTable + kStateRecordSize * states, 0);
  for (uint32_t s = 0; s < states; ++s) {
    const LexState& state = list.states[s];
    const size_t record = recordTable + kStateRecordSize * s;
    setWord(out, record + 4 * kRecordToken, state.token);
    setWord(out, record + 4 * kRecordList, state.list);
    setWord(out, record + 4 * kRecordFlags, state.flags);
    setWord(out, record + 4 * kRecordKeywordTable, state.keywordTable);
    setWord(out, record + 4 * kRecordAlias, state.alias);
    // Rows differ in length, so each one's start is noted just before it is appended. A row is a
    // count and 12 bytes per range: 3 ranges take 40 bytes, and a state without transitions takes
    // only the zero count.
    setWord(out, rowTable + 4 * s, uint32_t(out.size()));
    putWord(out, uint32_t(state.ranges.size()));
    for (const LexRange& range : state.ranges) {
      putWord(out, range.low);
      putWord(out, range.high);
      putWord(out, range.next);
    }
  }
  setWord(out, kListSize, uint32_t(out.size()));
  return out;
}

std::vector<uint8_t> TableWriter::lexTable(const LexTableImage& image) {
  std::vector<uint8_t> out(kLexFileHeaderSize, 0);
  setWord(out, kLexFileListCount, uint32_t(image.lists.size()));
  setWord(out, kLexFileFormat, kLexMagic);
  setWord(out, kLexFileKeywordCount, uint32_t(image.keywordTables.size()));
  // The header receives counts but no block positions, so lists must come before keyword tables,
  // each in image order; the size stored in each block gives the distance to the next.
  for (const LexList& list : image.lists) {
    std::vector<uint8_t> bytes = expressionList(list);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  for (const auto& table : image.keywordTables) {
    std::vector<uint8_t> bytes = keywordTable(table);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

// Layout: header, row offsets, production table, rows in state order, then
// the lookahead lists right after the last row.
std::vector<uint8_t> TableWriter::parseTable(const ParseTableImage& image) {
  const uint32_t states = uint32_t(image.rows.size());
  std::vector<uint8_t> out(kYaccHeaderSize, 0);
  setWord(out, kYaccFormat, image.format);
  setHalf(out, kYaccProductionCount, uint16_t(image.productions.size()));
  setHalf(out, kYaccLookaheadCount, uint16_t(image.lookaheads.size()));
  setWord(out, kYaccStateCount, states);
  const bool packed = image.format == kYaccFormatPacked;
  // Only the unpacked format has a row offset table. It sits directly after the header, and must
  // be reserved before the production table's position is recorded.
  if (!packed) out.resize(out.size() + 4 * states, 0);

  setWord(out, kYaccProductionTable, uint32_t(out.size()));
  for (const ParseProduction& production : image.productions) {
    putWord(out, production.length);
    putWord(out, production.symbol);
  }

  // In the packed format this is the only row position written, so the rows have to follow one
  // another without gaps.
  setWord(out, kYaccFirstRow, uint32_t(out.size()));
  for (uint32_t s = 0; s < states; ++s) {
    const ParseRow& row = image.rows[s];
    if (!packed) setWord(out, kYaccHeaderSize + 4 * s, uint32_t(out.size()));
    uint32_t flags = row.flags | (row.hasError ? kRowHasError : 0);
    putWord(out, flags);
    // An empty row is three words, the flags and two zero counts, and none of its entries are
    // written.
    if (flags & kRowEmpty) {
      putWord(out, 0);
      putWord(out, 0);
      continue;
    }
    putWord(out, uint32_t(row.gotos.size()));
    putWord(out, uint32_t(row.actions.size()));
    for (const ParseEntry& entry : row.actions) {
      putWord(out, entry.word);
      putWord(out, entry.symbol);
    }
    for (const ParseEntry& entry : row.gotos) {
      putWord(out, entry.word);
      putWord(out, entry.symbol);
    }
    // The error entry comes last and is not included in either count; the row flag alone announces
    // it. A row with 3 actions, 2 gotos and an error entry takes 12 + 40 + 8 = 60 bytes.
    if (row.hasError) {
      putWord(out, row.errorState);
      putWord(out, 0);
    }
  }
  for (const LexList& list : image.lookaheads) {
    std::vector<uint8_t> bytes = expressionList(list);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

bool TableWriter::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The close runs even after a short write, and its result counts, because buffered bytes may
  // only reach the disk here.
  ok = (std::fclose(file) == 0) && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool TableWriter::writeFile(const std::string& path, const std::string& text) {
  return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace icegrammar
