/*
 * Reads characters ahead of a mark that stands at the start of the current lexeme; accept or
 * skipToCurrent then moves the mark up and adds the pending line breaks to its line. That pending
 * count starts at 1, so ending the first lexeme takes the line from 0 to at least 1.
 */
#include "language/parser/SSLexConsumer.h"

#include "language/parser/SSTableFormat.h"

namespace {
constexpr char kLineFeed = '\n';
}

SSLexConsumer::~SSLexConsumer() = default;

bool SSLexConsumer::nextChar() {
  if (mEnd) return false;
  if (mStart) {
    mStart = false;
    mCurrent = sstable::kStartOfInput;
    return true;
  }
  if (mPosition >= mFill) {
    uint32_t added = refill();
    if (added == 0) {
      mEnd = true;
      return false;
    }
    mFill += added;
  }
  const char byte = mBuffer[mPosition++];
  // The cast keeps bytes from 128 up in the range 128 to 255; sign extension would turn 0xFF into
  // the start-of-input marker.
  mCurrent = static_cast<unsigned char>(byte);
  ++mCharacterCount;
  if (byte == kLineFeed) {
    ++mNewlines;
    mColumn = 1;
  } else {
    ++mColumn;
  }
  return true;
}

void SSLexConsumer::accept(const SSLexMark& end) {
  mPosition = end.position;
  mMark = end.position;
  mMarkLine += end.newlines;
  mMarkColumn = end.column;
  mNewlines = 0;
  mColumn = end.column;
  // Reading may have hit the end beyond the match; what lies between the
  // match and the end is still to be scanned.
  if (mPosition < mFill) mEnd = false;
}

void SSLexConsumer::skipToCurrent() {
  mMark = mPosition;
  mMarkLine += mNewlines;
  mMarkColumn = mColumn;
  mNewlines = 0;
}

void SSLexConsumer::dropFirstNewline() {
  ++mMark;
  ++mMarkLine;
  mMarkColumn = 1;
}
