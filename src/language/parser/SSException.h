#ifndef QV_LANGUAGE_PARSER_SSEXCEPTION_H
#define QV_LANGUAGE_PARSER_SSEXCEPTION_H

#include <cstdint>

// The one error type of the lexer and parser runtime: a number and a message
// of at most 127 characters, raised and caught by value. The compile of one
// file catches it; nothing in the runtime does.
class SSException {
public:
  static constexpr int kMessageLength = 127;
  static constexpr int kFormatBuffer = 512;
  static constexpr int32_t kTooLong = 46;

  SSException(int32_t number, const char* message);
  SSException(const SSException& other);
  SSException& operator=(const SSException& other);
  virtual ~SSException();

  int32_t number() const { return mNumber; }
  const char* message() const { return mMessage; }

  // Formats the message (at most three arguments by the runtime's use) and
  // throws it with the number; a text that needs 512 bytes or more is thrown
  // as error 46 instead.
  [[noreturn]] static void raise(int32_t number, const char* format, ...)
      __attribute__((format(printf, 2, 3)));

private:
  int32_t mNumber;
  char mMessage[kMessageLength + 1];
};

// A failed allocation of a runtime object.
class SSExceptionOutOfStorage : public SSException {
public:
  static constexpr int32_t kNumber = -1;
  SSExceptionOutOfStorage();
  ~SSExceptionOutOfStorage() override;
};

// The runtime's error numbers, named once.
namespace sserror {
constexpr int32_t kLexOpen = 1;
constexpr int32_t kLexRead = 2;
constexpr int32_t kLexInvalidTable = 4;
constexpr int32_t kLexInvalidToken = 5;
constexpr int32_t kLexListIndex = 6;
constexpr int32_t kLexMissing = 7;
constexpr int32_t kStackFull = 8;
constexpr int32_t kStackNoTop = 9;
constexpr int32_t kStackEmptyPop = 10;
constexpr int32_t kStackIndex = 11;
constexpr int32_t kYaccOpen = 12;
constexpr int32_t kYaccPastEof = 14;
constexpr int32_t kYaccNoSyncToken = 16;
constexpr int32_t kYaccSyncEof = 17;
constexpr int32_t kYaccGoto = 18;
constexpr int32_t kYaccElementIndex = 19;
constexpr int32_t kYaccNoTable = 20;
constexpr int32_t kYaccNoLexer = 21;
constexpr int32_t kYaccRead = 22;
constexpr int32_t kSetFull = 23;
constexpr int32_t kYaccTooBig = 26;
constexpr int32_t kRefCount = 28;
constexpr int32_t kYaccState = 35;
constexpr int32_t kLexKeywordRead = 43;
constexpr int32_t kLexKeywordIndex = 44;
}  // namespace sserror

#endif
