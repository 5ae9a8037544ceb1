#ifndef QV_LANGUAGE_PARSER_SSLEXEXPRESSIONLIST_H
#define QV_LANGUAGE_PARSER_SSLEXEXPRESSIONLIST_H

#include <cstdint>
#include <vector>

// One DFA of a table file: states with character-range transitions and a
// record per state. The lexer table holds one per scanning mode; the parse
// table holds lookahead lists in the same format, fed token numbers.
class SSLexExpressionList {
public:
  struct Record {
    uint32_t token = 0;
    uint32_t list = 0;
    uint32_t flags = 0;
    uint32_t keywordTable = 0;
    uint32_t alias = 0;
  };

  // Takes the bytes of one list (its size from header word 1) and checks
  // every offset, count and state number in it; a list that does not hold
  // together raises error 4 naming the table path.
  SSLexExpressionList(std::vector<uint8_t> bytes, const char* path);

  // Size of the list that starts with this header (its word 1).
  static uint32_t sizeFromHeader(const uint8_t* header);

  uint32_t stateCount() const { return uint32_t(mRecords.size()); }

  // The next state from a state on a character, or -1 when there is none.
  int32_t transition(uint32_t state, uint32_t character) const;
  const Record& stateRecord(uint32_t state) const { return mRecords[state]; }

private:
  std::vector<uint8_t> mBytes;
  std::vector<uint32_t> mRows;  // byte offset of each state's transition row
  std::vector<Record> mRecords;
};

#endif
