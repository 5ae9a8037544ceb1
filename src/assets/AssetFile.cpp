/*
 * Reads a plain file on disk through a binary stream. An entry made from a path looks up the
 * file's time and size at once but opens nothing; makeReader copies those facts into a new object
 * with its own stream and position. Reading needs a successful open first, and on a closed stream
 * the calls return their failure or end values.
 */
#include "assets/AssetFile.h"

#include "assets/AssetTree.h"
#include "assets/ReadCandidates.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Sizes above INT_MAX are capped, since a plain cast could turn them negative: 3000000000 bytes
// are reported as 2147483647.
int fileSize(off_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

}  // namespace

AssetFile::AssetFile(time_t timestamp, int size) : AssetFileEntry(timestamp), mSize(size), mValid(true) {}

AssetFile::AssetFile(const std::string& path) {
  setPath(path);
  std::vector<std::string> parts;
  splitPath(path, parts);
  setName(parts[2] + parts[3]);
  struct stat info;
  int error = 0;
  if (statReadCandidate(path, mFilePath, info, error)) {
    setTimestamp(info.st_mtime);
    mSize = fileSize(info.st_size);
    mValid = true;
  } else if (ErrorLog::isEnabled('e')) {
    ErrorLog::printString("AssetFile::AssetFile(" + path + "): can't read timestamp");
  }
}

// The stream is not copied, so the copy starts closed whatever the state of the original.
AssetFile::AssetFile(const AssetFile& other)
    : AssetFileEntry(other), mSize(other.mSize), mValid(other.mValid), mFilePath(other.mFilePath) {}

AssetFile::~AssetFile() = default;

RCPtr<AssetFileEntry> AssetFile::makeReader() const { return new AssetFile(*this); }

bool AssetFile::open() {
  // An entry that knows its file needs no program directory, and so does
  // not bring the asset tree into being.
  const std::string fullName =
      getFilePath().empty() ? AssetTree::getInstance()->getProgramDirectory() + "/" + getPath() : getFilePath();
  return openFullName(fullName, "AssetFile::open(): ");
}

bool AssetFile::openFullName(const std::string& fullName, const char* label) {
  // A known mFilePath overrides fullName and is the only candidate tried; otherwise the first
  // candidate that opens wins.
  const std::string& opened = mFilePath.empty() ? fullName : mFilePath;
  // Opening a stream that is already open fails, so a second open must close it first.
  if (mStream.is_open()) mStream.close();
  mStream.clear();
  const std::vector<std::string> candidates = mFilePath.empty() ? readCandidates(fullName) : std::vector{mFilePath};
  for (const std::string& candidate : candidates) {
    mStream.clear();
    mStream.open(candidate, std::ios::in | std::ios::binary);
    if (mStream.is_open()) break;
  }
  if (mStream.is_open()) mStream.clear();
  if (ErrorLog::isEnabled('t')) {
    ErrorLog::printString(std::string(label) + (mStream.is_open() ? "opened" : "can't open") + " file " + opened);
  }
  return mStream.is_open();
}

void AssetFile::close() {
  mStream.close();
  if (ErrorLog::isEnabled('t')) ErrorLog::printString("AssetFile::close(): closed " + getPath());
}

int AssetFile::read(char* buffer, int size, int count) {
  if (buffer == nullptr || size <= 0 || count <= 0 || !mStream.is_open()) return 0;
  mStream.read(buffer, static_cast<std::streamsize>(size) * count);
  // Only whole items count. With 10 bytes left, reading 3 items of 4 returns 2, though all 10
  // bytes are in the buffer and consumed.
  return static_cast<int>(mStream.gcount() / size);
}

int AssetFile::seek(int offset, int whence) {
  if (!mStream.is_open()) return 1;
  // A seek recovers a stream that read past the end.
  if (!mStream.good()) mStream.clear();
  int64_t base;
  switch (whence) {
    case kSeekSet: base = 0; break;
    case kSeekCur: base = static_cast<int64_t>(mStream.tellg()); break;
    case kSeekEnd: {
      const std::streampos here = mStream.tellg();
      mStream.seekg(0, std::ios::end);
      base = static_cast<int64_t>(mStream.tellg());
      // The old position is restored so that a target refused below leaves the reader where it
      // was.
      mStream.seekg(here);
      break;
    }
    default: return 1;
  }
  // The sum is taken in 64 bits, so adding the offset to a large base does not overflow int. In a
  // file of 100 bytes, -10 from the end gives 90, and -200 gives -100, which is refused.
  const int64_t target = base + offset;
  if (base < 0 || target < 0) return 1;
  mStream.seekg(static_cast<std::streamoff>(target), std::ios::beg);
  return mStream.fail() ? 1 : 0;
}

// The end shows only after a read has run into it: taking exactly the last byte still leaves this
// at 0.
int AssetFile::eof() { return !mStream.is_open() || mStream.eof() ? 1 : 0; }

int AssetFile::getc() {
  if (!mStream.is_open()) return -1;
  const std::ifstream::int_type c = mStream.get();
  return c == std::ifstream::traits_type::eof() ? -1 : static_cast<int>(static_cast<unsigned char>(c));
}

// Carriage returns are dropped and take no room. From "ab\r\n" a size of 8 yields "ab\n"; a size
// of 3 yields "ab" and leaves "\n" for the next call. The result is 0 for an unusable buffer, -1
// when nothing was stored and 1 otherwise.
int AssetFile::gets(char* buffer, int size) {
  if (buffer == nullptr || size < 2) return 0;
  int stored = 0;
  while (stored < size - 1 && mStream.is_open()) {
    const std::ifstream::int_type c = mStream.get();
    if (c == std::ifstream::traits_type::eof()) break;
    if (c == '\r') continue;
    buffer[stored++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[stored] = '\0';
  return stored == 0 ? -1 : 1;
}

int AssetFile::tell() {
  if (!mStream.is_open()) return -1;
  // After a read past the end tellg gives -1, until a seek clears the stream.
  return static_cast<int>(static_cast<std::streamoff>(mStream.tellg()));
}
