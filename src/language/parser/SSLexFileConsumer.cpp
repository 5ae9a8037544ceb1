/*
 * Loads a source file into the base class's buffer in one read, after checking that its length is
 * above zero and fits the 32-bit positions.
 */
#include "language/parser/SSLexFileConsumer.h"

#include "language/parser/SSException.h"
#include "language/parser/SSFile.h"

#include <cerrno>
#include <cstdio>
#include <limits>

SSLexFileConsumer::SSLexFileConsumer(const char* path) {
  SSFile file(path, "r");
  if (!file.isOpen()) {
    SSException::raise(sserror::kLexOpen, "SSLex0101e: Error opening file, %s, %ld", path,
                       long(file.openError()));
  }
  long length = file.length();
  if (length <= 0 || uint64_t(length) > std::numeric_limits<uint32_t>::max()) {
    SSException::raise(sserror::kLexRead, "SSLex0102e: Invalid file length or read error, %s, %ld", path,
                       long(length < 0 ? errno : 0));
  }
  mBuffer.resize(size_t(length));
  // The fill is what fread delivered, not the file length: text mode can return fewer bytes, as
  // when Windows turns CR LF into one line feed. Scanning stops at the fill.
  mFill = uint32_t(std::fread(mBuffer.data(), 1, mBuffer.size(), file.handle()));
  mUnread = uint32_t(length) - mFill;
}

SSLexFileConsumer::~SSLexFileConsumer() = default;
