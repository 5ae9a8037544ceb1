#ifndef QV_LANGUAGE_PARSER_SSLEXCONSUMER_H
#define QV_LANGUAGE_PARSER_SSLEXCONSUMER_H

#include <cstdint>
#include <vector>

// Where a match ended: the byte after its last character, the line breaks
// counted since the lexeme start, and the column at that point.
struct SSLexMark {
  uint32_t position = 0;
  uint32_t newlines = 0;
  uint32_t column = 0;
};

// Delivers the characters of the input and keeps the line and column of the
// current lexeme. The first character it delivers is the start-of-input
// marker 0xFFFFFFFF, which consumes nothing.
class SSLexConsumer {
public:
  SSLexConsumer() = default;
  SSLexConsumer(const SSLexConsumer&) = delete;
  SSLexConsumer& operator=(const SSLexConsumer&) = delete;

  // Adds bytes to the buffer and says how many.
  virtual uint32_t refill() = 0;
  virtual ~SSLexConsumer();

  // Advances one character; false at the end of the input.
  bool nextChar();
  uint32_t current() const { return mCurrent; }

  SSLexMark here() const { return SSLexMark{mPosition, mNewlines, mColumn}; }
  // Ends the current lexeme at the given end: the next one starts there.
  void accept(const SSLexMark& end);
  // Ends the current lexeme where reading stopped.
  void skipToCurrent();
  // Leaves a leading line break out of the current lexeme.
  void dropFirstNewline();

  const char* buffer() const { return mBuffer.data(); }
  uint32_t fill() const { return mFill; }
  uint32_t mark() const { return mMark; }
  uint32_t position() const { return mPosition; }
  uint32_t markLine() const { return mMarkLine; }
  uint32_t markColumn() const { return mMarkColumn; }
  uint32_t characterCount() const { return mCharacterCount; }
  bool atEnd() const { return mEnd; }

protected:
  bool mStart = true;
  uint32_t mMarkLine = 0;
  std::vector<char> mBuffer;
  uint32_t mFill = 0;
  uint32_t mMark = 0;
  uint32_t mPosition = 0;
  uint32_t mMarkColumn = 0;
  uint32_t mCurrent = 0;
  bool mEnd = false;
  uint32_t mCharacterCount = 0;
  uint32_t mNewlines = 1;
  uint32_t mColumn = 1;
};

#endif
