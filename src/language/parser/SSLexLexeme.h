#ifndef QV_LANGUAGE_PARSER_SSLEXLEXEME_H
#define QV_LANGUAGE_PARSER_SSLEXLEXEME_H

#include "language/parser/SSRefCount.h"

#include <cstddef>
#include <cstdint>

// One recognised token of the source: its text and where it stood. The
// lexeme and its text are one allocation; the text is NUL-terminated and
// followed by two more zero bytes.
class SSLexLexeme : public SSRefCount {
public:
  // Makes a lexeme and hands it over with count 0: the first holder owns it.
  static SSLexLexeme* create(const char* text, uint32_t length, int32_t token, uint32_t line,
                             uint32_t column, uint32_t offset);

  void destroy() override;
  ~SSLexLexeme() override;

  const char* text() const { return mText; }
  uint32_t length() const { return mLength; }
  int32_t token() const { return mToken; }
  void setToken(int32_t token) { mToken = token; }
  uint32_t line() const { return mLine; }
  uint32_t column() const { return mColumn; }
  uint32_t offset() const { return mOffset; }
  int32_t alias() const { return mAlias; }
  void setAlias(int32_t alias) { mAlias = alias; }
  bool ownsText() const { return mOwnsText; }

  // The token the parser goes by: the alias when one is set.
  int32_t parserToken() const { return mAlias != 0 ? mAlias : mToken; }

private:
  SSLexLexeme(uint32_t length, int32_t token, uint32_t line, uint32_t column, uint32_t offset);

  static void* operator new(size_t size, size_t textBytes);
  static void operator delete(void* storage);
  static void operator delete(void* storage, size_t textBytes);

  bool mOwnsText = false;
  bool mSingleByte = true;
  uint32_t mLine;
  int32_t mToken;
  char* mText;
  uint32_t mLength;
  uint32_t mColumn;
  uint32_t mOffset;
  int32_t mAlias = 0;
};

#endif
