/*
 * Small text and byte helpers that work on buffers owned by the caller and keep no state. The
 * number parsers stop at the first character that does not fit and return how many they used, so
 * the caller can go on from there.
 */
#include "template/TextRoutines.h"

#include <cstring>

namespace kint {

namespace {

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

size_t parseDecimal(const char* text, int32_t* value) {
  size_t used = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    used = 1;
  }
  // Unsigned, so that overflow wraps instead of being undefined: 4294967297 gives 1.
  uint32_t digits = 0;
  while (text[used] >= '0' && text[used] <= '9') {
    digits = digits * 10u + static_cast<uint32_t>(text[used] - '0');
    ++used;
  }
  *value = static_cast<int32_t>(negative ? 0u - digits : digits);
  return used;
}

size_t parseHex(const char* text, size_t count, int32_t* value) {
  uint32_t result = 0;
  size_t used = 0;
  while (used < count) {
    int digit = hexDigitValue(text[used]);
    if (digit < 0) break;
    // Beyond eight digits the leading ones are shifted out: 123456789 gives 0x23456789.
    result = (result << 4) | static_cast<uint32_t>(digit);
    ++used;
  }
  *value = static_cast<int32_t>(result);
  return used;
}

size_t parseHexText(const char* text, int32_t* value) {
  return parseHex(text, std::strlen(text), value);
}

size_t copyBounded(char* destination, const char* source, size_t size) {
  if (size == 0) return 0;
  size_t length = 0;
  while (length + 1 < size && source[length] != '\0') {
    destination[length] = source[length];
    ++length;
  }
  destination[length] = '\0';
  return length + 1;
}

void reverseBytes(char* destination, const char* source, size_t length) {
  if (destination == source) {  // in place
    // j is one past the right-hand byte, so a length of 0 needs no special case; the middle byte
    // of an odd length stays where it is.
    for (size_t i = 0, j = length; i + 1 < j; ++i, --j) {
      char c = destination[i];
      destination[i] = destination[j - 1];
      destination[j - 1] = c;
    }
    return;
  }
  for (size_t i = 0; i < length; ++i) destination[i] = source[length - 1 - i];
}

}  // namespace kint
