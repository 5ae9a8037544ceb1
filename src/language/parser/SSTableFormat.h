#ifndef QV_LANGUAGE_PARSER_SSTABLEFORMAT_H
#define QV_LANGUAGE_PARSER_SSTABLEFORMAT_H

// The byte layout of the grammar table files: the lexer table (".dfa") and
// the parse table (".llr"). Every integer is a 32-bit little-endian word
// unless noted. The runtime reads these files and the grammar tool writes
// them, so both take their numbers from here.

#include <cstdint>

namespace sstable {

// ---- Lexer table (.dfa) -------------------------------------------------
constexpr uint32_t kLexMagic = 0x53534C58;  // "XLSS"

// File header: list count, format word, keyword-table count, six spare words.
constexpr uint32_t kLexFileHeaderSize = 36;
constexpr uint32_t kLexFileListCount = 0;
constexpr uint32_t kLexFileFormat = 4;
constexpr uint32_t kLexFileKeywordCount = 8;

// Expression-list header; offsets inside a list count from its first byte.
constexpr uint32_t kListHeaderSize = 88;
constexpr uint32_t kListFormat = 0;
constexpr uint32_t kListSize = 4;
constexpr uint32_t kListStateCount = 40;
constexpr uint32_t kListRowTable = 48;
constexpr uint32_t kListRecordTable = 52;
constexpr uint32_t kListFormatPlain = 1;

// State record: seven words.
constexpr uint32_t kStateRecordSize = 28;
constexpr uint32_t kRecordToken = 0;
constexpr uint32_t kRecordList = 1;
constexpr uint32_t kRecordFlags = 2;
constexpr uint32_t kRecordKeywordTable = 3;
constexpr uint32_t kRecordAlias = 4;

// Transition row: a count, then (low, high, next state) ranges.
constexpr uint32_t kRangeSize = 12;
constexpr uint32_t kNoState = 0xFFFFFFFF;

// State-record flags.
constexpr uint32_t kFlagFirstNewline = 0x02;  // drop a leading line break
constexpr uint32_t kFlagPop = 0x08;
constexpr uint32_t kFlagAccept = 0x10;
constexpr uint32_t kFlagPush = 0x20;
constexpr uint32_t kFlagIgnore = 0x40;
constexpr uint32_t kFlagLastNewline = 0x80;   // give back a trailing line break
constexpr uint32_t kFlagReduce = 0x100;       // lookahead lists: the decision reduces
constexpr uint32_t kFlagKeyword = 0x200;
constexpr uint32_t kFlagAlias = 0x400;

// Keyword table: size, entry count, spare words up to the first entry.
constexpr uint32_t kKeywordHeaderSize = 40;
constexpr uint32_t kKeywordTableSize = 0;
constexpr uint32_t kKeywordTableCount = 4;
// Entry: token word, flag byte, text offset, text length, alias, spare text
// offset, padding. Text offsets count from the start of the keyword table.
constexpr uint32_t kKeywordEntrySize = 24;
constexpr uint32_t kEntryToken = 0;
constexpr uint32_t kEntryFlags = 4;
constexpr uint32_t kEntryText = 5;
constexpr uint32_t kEntryLength = 9;
constexpr uint32_t kEntryAlias = 13;
constexpr uint32_t kEntrySpareText = 17;
constexpr uint8_t kKeywordNoCase = 0x01;

// Character delivered once before the first byte of every input.
constexpr uint32_t kStartOfInput = 0xFFFFFFFF;

// ---- Parse table (.llr) -------------------------------------------------
constexpr uint32_t kYaccMagic = 0x53535943;  // "CYSS"
constexpr uint32_t kYaccFormatPlain = 1;
constexpr uint32_t kYaccFormatPacked = 0;    // rows back to back, no offset table

constexpr uint32_t kYaccHeaderSize = 20;
constexpr uint32_t kYaccFormat = 0;
constexpr uint32_t kYaccProductionCount = 4;  // 16 bits
constexpr uint32_t kYaccLookaheadCount = 6;   // 16 bits
constexpr uint32_t kYaccStateCount = 8;
constexpr uint32_t kYaccFirstRow = 12;
constexpr uint32_t kYaccProductionTable = 16;
constexpr uint32_t kYaccSizeLimit = 65535;

constexpr uint32_t kRowHeaderSize = 12;
constexpr uint32_t kRowFlags = 0;
constexpr uint32_t kRowGotoCount = 4;
constexpr uint32_t kRowActionCount = 8;
constexpr uint32_t kEntrySize = 8;
constexpr uint32_t kProductionSize = 8;

constexpr uint32_t kRowSyncMarked = 0x01;
constexpr uint32_t kRowHasError = 0x02;
constexpr uint32_t kRowSyncAll = 0x04;
constexpr uint32_t kRowEmpty = 0x08;

constexpr uint32_t kActSync = 0x80000000;
constexpr uint32_t kActShift = 0x40000000;
constexpr uint32_t kActReduce = 0x20000000;
constexpr uint32_t kActAccept = 0x10000000;
constexpr uint32_t kActConflict = 0x08000000;
constexpr uint32_t kActValueMask = 0x07FFFFFF;

// Token numbers the parser itself uses.
constexpr int32_t kTokenEndOfInput = -1;
constexpr int32_t kTokenError = -2;

inline uint32_t readWord(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

inline uint16_t readHalf(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }

}  // namespace sstable

#endif
