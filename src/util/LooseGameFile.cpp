/*
 * Checks a game-file name, joins it to the base directory and serves the file's bytes as lines or
 * as a raw stream. The constructor reports no error: a refused name leaves the stream closed,
 * which the other methods test for.
 */
#include "util/LooseGameFile.h"

#include "util/StringUtil.h"

#include <sys/stat.h>
#include <vector>

namespace {

const char kSeparators[] = "/\\";
constexpr int kMinLineBuffer = 2;

bool isRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool LooseGameFile::isGameFileName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  std::vector<std::string> parts;
  tokenize(name, kSeparators, parts);
  for (const std::string& part : parts) {
    if (part == "." || part == "..") return false;
  }
  return !parts.empty();
}

LooseGameFile::LooseGameFile(const std::string& baseDirectory, const std::string& name) {
  if (!isGameFileName(name)) return;
  std::string path = name;
  replaceChar(path, '\\', '/');
  if (!baseDirectory.empty()) path = baseDirectory + "/" + path;
  if (!isRegularFile(path)) return;
  mStream.open(path, std::ios::in | std::ios::binary);
}

// Turns true only after a read has run into the end, so a final line feed leaves it false and the
// next getline returns -1.
bool LooseGameFile::eof() { return !mStream.is_open() || !mStream.good(); }

// A line that does not fit is continued by the next call: with size 4, "abcdef" and a line feed
// come back as "abc", "def" and the line feed alone.
int LooseGameFile::getline(char* buffer, int size) {
  if (size < kMinLineBuffer) return 0;
  if (!mStream.is_open()) return -1;
  int stored = 0;
  char c;
  // A carriage return is dropped; a line feed is kept and ends the line.
  while (stored < size - 1 && mStream.get(c)) {
    if (c == '\r') continue;
    buffer[stored++] = c;
    if (c == '\n') break;
  }
  buffer[stored] = '\0';
  return stored == 0 ? -1 : 1;
}

std::istream* LooseGameFile::getStream() { return mStream.is_open() ? &mStream : nullptr; }

void LooseGameFile::close() {
  if (mStream.is_open()) mStream.close();
}
