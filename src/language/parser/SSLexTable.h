#ifndef QV_LANGUAGE_PARSER_SSLEXTABLE_H
#define QV_LANGUAGE_PARSER_SSLEXTABLE_H

#include "language/parser/SSLexExpressionList.h"

#include <cstdint>
#include <memory>
#include <vector>

class SSLexLexeme;

// The loaded lexer table (".dfa"): its expression lists and keyword tables.
// Everything is checked at load, so scanning never reads outside the file.
class SSLexTable {
public:
  struct Keyword {
    int32_t token;
    bool ignoreCase;
    const char* text;
    int32_t alias;
  };

  explicit SSLexTable(const char* path);
  ~SSLexTable();
  SSLexTable(const SSLexTable&) = delete;
  SSLexTable& operator=(const SSLexTable&) = delete;

  uint32_t listCount() const { return uint32_t(mLists.size()); }
  uint32_t keywordTableCount() const { return uint32_t(mKeywordTables.size()); }

  // The list with that index; an index not below the count is error 6.
  SSLexExpressionList* expressionList(uint32_t index) const;

  // Looks the lexeme's text up in a keyword table (error 44 for a table not
  // below the count); a match sets the lexeme's token and alias.
  void findKeyword(uint32_t table, SSLexLexeme& lexeme) const;

  const std::vector<Keyword>& keywords(uint32_t table) const { return mKeywordTables[table].entries; }

private:
  struct KeywordTable {
    std::vector<uint8_t> bytes;
    std::vector<Keyword> entries;
  };

  void readList(class SSFile& file, long fileLength, const char* path);
  void readKeywordTable(class SSFile& file, long fileLength, const char* path);
  void checkRecords() const;

  std::vector<std::unique_ptr<SSLexExpressionList>> mLists;
  std::vector<KeywordTable> mKeywordTables;
};

#endif
