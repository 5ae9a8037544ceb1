/*
 * Opens a file by absolute path or by searching a few directories, and reads it with results
 * reported as values instead of exceptions. The open error is kept, and without an open file the
 * operations report failure.
 */
#include "language/parser/SSFile.h"

#include "util/linux/vesk_paths.h"

#include <cerrno>
#include <string>

SSFile::SSFile(const char* path, const char* mode) {
  if (path == nullptr || *path == '\0') {
    mOpenError = ENOENT;
    return;
  }
  if (path[0] == '/') {
    mFile = std::fopen(path, mode);
    mOpenError = mFile ? 0 : errno;
    return;
  }
  // The first directory that opens the file wins, so a copy in the preferences directory hides one
  // in the data directory.
  const char* directories[] = {vesk_getprefsdir(), vesk_getdatadir(), "."};
  mOpenError = ENOENT;
  for (const char* directory : directories) {
    if (directory == nullptr || *directory == '\0') continue;
    std::string candidate = std::string(directory) + "/" + path;
    mFile = std::fopen(candidate.c_str(), mode);
    if (mFile) {
      mOpenError = 0;
      return;
    }
    // After a full miss this holds the error from ".", the last one tried.
    mOpenError = errno;
  }
}

SSFile::~SSFile() { close(); }

// Measures by seeking to the end and back, so the read position is unchanged on success.
long SSFile::length() {
  if (!mFile) return -1;
  long here = std::ftell(mFile);
  if (here < 0 || std::fseek(mFile, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(mFile);
  if (std::fseek(mFile, here, SEEK_SET) != 0) return -1;
  return end;
}

bool SSFile::read(void* into, size_t count) {
  return mFile && std::fread(into, 1, count, mFile) == count;
}

bool SSFile::read(std::vector<uint8_t>& into, size_t count) {
  into.resize(count);
  return count == 0 || read(into.data(), count);
}

long SSFile::position() { return mFile ? std::ftell(mFile) : -1; }

bool SSFile::seek(long offset) { return mFile && std::fseek(mFile, offset, SEEK_SET) == 0; }

// Clearing the pointer lets the destructor call this again after an explicit close.
void SSFile::close() {
  if (mFile) std::fclose(mFile);
  mFile = nullptr;
}
