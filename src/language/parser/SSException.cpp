/*
 * Carries a numbered runtime error with its text inside the object, so copying it needs no
 * allocation. raise() formats the text first and the constructor then cuts it: 200 characters
 * arrive as 127, while 512 become error 46.
 */
#include "language/parser/SSException.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

SSException::SSException(int32_t number, const char* message) : mNumber(number) {
  // A longer message is cut at the buffer's length.
  const char* text = message ? message : "";
  // The buffer has 128 bytes and at most 127 are copied, so the zeroing leaves a terminator in
  // place.
  std::memset(mMessage, 0, sizeof mMessage);
  std::memcpy(mMessage, text, std::min(std::strlen(text), static_cast<size_t>(kMessageLength)));
}

SSException::SSException(const SSException& other) : mNumber(other.mNumber) {
  std::memcpy(mMessage, other.mMessage, sizeof mMessage);
}

SSException& SSException::operator=(const SSException& other) {
  mNumber = other.mNumber;
  std::memcpy(mMessage, other.mMessage, sizeof mMessage);
  return *this;
}

SSException::~SSException() = default;

void SSException::raise(int32_t number, const char* format, ...) {
  char buffer[kFormatBuffer];
  va_list args;
  va_start(args, format);
  int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the length without the terminator, so 511 characters still fit.
  if (needed < 0 || needed >= kFormatBuffer) {
    throw SSException(kTooLong, "SSException0002e: sprintf msg too long");
  }
  throw SSException(number, buffer);
}

SSExceptionOutOfStorage::SSExceptionOutOfStorage()
    : SSException(kNumber, "SSException0001e: Out of storage") {}

SSExceptionOutOfStorage::~SSExceptionOutOfStorage() = default;
