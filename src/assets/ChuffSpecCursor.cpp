/*
 * Matches literals and decimal numbers in header-line text; a failed match leaves the cursor where
 * it stood.
 */
#include "assets/ChuffSpecCursor.h"

bool ChuffSpecCursor::consume(const std::string& text) {
  if (mText.compare(mPosition, text.size(), text) != 0) return false;
  mPosition += text.size();
  return true;
}

void ChuffSpecCursor::skipToComma() {
  while (!atEnd() && mText[mPosition] != ',') ++mPosition;
}

bool parseDecimal(ChuffSpecCursor& cursor, uint32_t& value) {
  size_t start = cursor.position();
  uint64_t number = 0;
  size_t digits = 0;
  while (cursor.peek() >= '0' && cursor.peek() <= '9') {
    number = number * 10 + static_cast<uint64_t>(cursor.next() - '0');
    ++digits;
    // Stopping at the first value past 32 bits, such as 4294967296, keeps the 64-bit sum from
    // wrapping on a long digit run.
    if (number > UINT32_MAX) break;
  }
  if (digits == 0 || number > UINT32_MAX) {
    while (cursor.position() > start) cursor.back();
    return false;
  }
  value = static_cast<uint32_t>(number);
  return true;
}
