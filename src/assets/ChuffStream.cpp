/*
 * Moves raw bytes between the field codecs and the standard streams, counting output and insisting
 * on complete input.
 */
#include "assets/ChuffStream.h"

#include <algorithm>

namespace {
constexpr size_t kReadPiece = 64 * 1024;
}

void ChuffOStream::writeBytes(const char* data, size_t size) {
  mOut.write(data, static_cast<std::streamsize>(size));
  mCount += size;
}

bool ChuffIStream::readBytes(char* data, size_t size) {
  if (size == 0) return true;
  mIn.read(data, static_cast<std::streamsize>(size));
  return static_cast<size_t>(mIn.gcount()) == size && !mIn.fail();
}

bool ChuffIStream::readBytes(std::string& bytes, size_t size) {
  std::string result;
  // A size of 100000 is read as 65536 bytes, then 34464; a short read leaves the caller's bytes
  // unchanged.
  while (result.size() < size) {
    size_t piece = std::min(kReadPiece, size - result.size());
    size_t start = result.size();
    result.resize(start + piece);
    if (!readBytes(&result[start], piece)) return false;
  }
  bytes.swap(result);
  return true;
}
