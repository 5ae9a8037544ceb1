#ifndef QV_LANGUAGE_PARSER_SSFILE_H
#define QV_LANGUAGE_PARSER_SSFILE_H

#include <cstdint>
#include <cstdio>
#include <vector>

// Opening the files the lexer and parser read. An absolute path is opened
// as it stands; any other path is tried under the preferences directory,
// the data directory and the current directory, in that order.
class SSFile {
public:
  explicit SSFile(const char* path, const char* mode);
  ~SSFile();
  SSFile(const SSFile&) = delete;
  SSFile& operator=(const SSFile&) = delete;

  bool isOpen() const { return mFile != nullptr; }
  // The system error number of the failed open.
  int openError() const { return mOpenError; }
  FILE* handle() const { return mFile; }

  // Length of the file in bytes, or -1 when it cannot be told.
  long length();
  // Reads exactly count bytes at the current position; false on a short read.
  bool read(void* into, size_t count);
  bool read(std::vector<uint8_t>& into, size_t count);
  long position();
  bool seek(long offset);
  void close();

private:
  FILE* mFile = nullptr;
  int mOpenError = 0;
};

#endif
