/*
 * Builds a lexeme and its text in one block: operator new adds room for the text, the constructor
 * points mText just past the object, and create fills it in. The text therefore lives exactly as
 * long as the lexeme.
 */
#include "language/parser/SSLexLexeme.h"

#include "language/parser/SSException.h"

#include <cstring>
#include <new>

namespace {
constexpr size_t kTextPadding = 3;  // the terminator and two zero bytes
}

void* SSLexLexeme::operator new(size_t size, size_t textBytes) {
  void* storage = ::operator new(size + textBytes, std::nothrow);
  if (!storage) throw SSExceptionOutOfStorage();
  return storage;
}

void SSLexLexeme::operator delete(void* storage) { ::operator delete(storage); }

void SSLexLexeme::operator delete(void* storage, size_t) { ::operator delete(storage); }

SSLexLexeme::SSLexLexeme(uint32_t length, int32_t token, uint32_t line, uint32_t column, uint32_t offset)
    : mLine(line),
      mToken(token),
      mText(reinterpret_cast<char*>(this + 1)),
      mLength(length),
      mColumn(column),
      mOffset(offset) {}

SSLexLexeme* SSLexLexeme::create(const char* text, uint32_t length, int32_t token, uint32_t line,
                                 uint32_t column, uint32_t offset) {
  SSLexLexeme* lexeme = new (size_t(length) + kTextPadding) SSLexLexeme(length, token, line, column, offset);
  // An empty text may come with a null pointer, which memcpy does not allow even for zero bytes.
  // For length 3, bytes 0 to 2 are copied and 3 to 5 are zeroed.
  if (length > 0) std::memcpy(lexeme->mText, text, length);
  std::memset(lexeme->mText + length, 0, kTextPadding);
  lexeme->handOver();
  return lexeme;
}

void SSLexLexeme::destroy() { delete this; }

SSLexLexeme::~SSLexLexeme() = default;
