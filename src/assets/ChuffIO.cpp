/*
 * Moves bytes between CHUFF code and streams, C FILEs or descriptors, and reports trouble by
 * return value. Stream sources share readLineFrom() and skipIn(); a C FILE gets a stream buffer so
 * that it can use them too. The sink that writes by path gathers bytes in ChuffFdOutBuffer, sends
 * them to a temporary file and renames it in close(), so destroying the sink without close()
 * removes what was written.
 */
#include "assets/ChuffIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

constexpr int kTempAttempts = 100;
constexpr size_t kSkipPiece = 4096;

bool readLineFrom(std::istream& in, std::string& line) {
  std::string text;
  // Works on the stream buffer itself, so the stream's state is set by hand. A last line without a
  // line feed is still returned, with eofbit set; the call after it fails.
  std::streambuf* buffer = in.rdbuf();
  if (!buffer || !in.good()) {
    in.setstate(std::ios::failbit);
    return false;
  }
  bool any = false;
  for (;;) {
    std::streambuf::int_type ch = buffer->sbumpc();
    if (std::streambuf::traits_type::eq_int_type(ch, std::streambuf::traits_type::eof())) {
      in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
      break;
    }
    any = true;
    if (ch == '\n') break;
    // The line feed is tested first, so a line of exactly 65536 bytes still passes. On failure the
    // caller's line keeps its old value.
    if (text.size() >= kChuffMaxLine) {
      in.setstate(std::ios::failbit);
      return false;
    }
    text.push_back(static_cast<char>(ch));
  }
  if (!any) return false;
  line.swap(text);
  return true;
}

// Moves forward only over bytes that are really there: a seek past the end
// of a file would succeed and hide a truncated chunk.
bool skipIn(std::istream& in, uint64_t count) {
  if (count == 0) return !in.fail();
  std::streampos here = in.tellg();
  if (here != std::streampos(-1)) {
    in.seekg(0, std::ios::end);
    std::streampos end = in.tellg();
    if (end != std::streampos(-1) && end >= here) {
      uint64_t available = static_cast<uint64_t>(end - here);
      if (available < count) {
        in.setstate(std::ios::failbit);
        return false;
      }
      in.seekg(here + static_cast<std::streamoff>(count));
      return !in.fail();
    }
    // A failed seek leaves failbit set, which would make the reads below fail too. Input that
    // cannot seek is consumed in pieces: 10000 bytes go as 4096, 4096 and 1808.
    in.clear();
    in.seekg(here);
  }
  char piece[kSkipPiece];
  while (count > 0) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(count, kSkipPiece));
    in.read(piece, static_cast<std::streamsize>(want));
    if (static_cast<size_t>(in.gcount()) != want) return false;
    count -= want;
  }
  return !in.fail();
}

}  // namespace

ChuffIO::~ChuffIO() = default;
bool ChuffIO::write(const std::string&) { return false; }
bool ChuffIO::read(std::string&, size_t) { return false; }
bool ChuffIO::readLine(std::string&) { return false; }
bool ChuffIO::skip(uint64_t) { return false; }
ChuffOStream* ChuffIO::output() { return nullptr; }
ChuffIStream* ChuffIO::input() { return nullptr; }

bool ChuffIOIStream::read(std::string& bytes, size_t count) {
  return !mClosed && mInput.readBytes(bytes, count);
}

bool ChuffIOIStream::readLine(std::string& line) { return !mClosed && readLineFrom(mIn, line); }

bool ChuffIOIStream::skip(uint64_t count) { return !mClosed && skipIn(mIn, count); }

bool ChuffIOIStream::close() {
  mClosed = true;
  return true;
}

ChuffStdioInBuffer::int_type ChuffStdioInBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!mFile) return traits_type::eof();
  size_t got = std::fread(mBuffer, 1, kBufferSize, mFile);
  if (got == 0) return traits_type::eof();
  setg(mBuffer, mBuffer, mBuffer + got);
  return traits_type::to_int_type(*gptr());
}

ChuffStdioInBuffer::pos_type ChuffStdioInBuffer::seekoff(off_type offset, std::ios_base::seekdir dir,
                                                         std::ios_base::openmode) {
  if (!mFile) return pos_type(off_type(-1));
  int whence = SEEK_SET;
  if (dir == std::ios_base::cur) {
    whence = SEEK_CUR;
    // With 4096 bytes fetched and 100 used, tellg() asks for offset 0 and becomes a seek by -3996,
    // back to 100.
    offset -= egptr() - gptr();  // what is buffered was read from the FILE already
  } else if (dir == std::ios_base::end) {
    whence = SEEK_END;
  }
  if (std::fseek(mFile, static_cast<long>(offset), whence) != 0) return pos_type(off_type(-1));
  // The buffered bytes belong to the old position, so they are dropped; a failed fseek() keeps
  // them.
  setg(mBuffer, mBuffer, mBuffer);
  long position = std::ftell(mFile);
  return position < 0 ? pos_type(off_type(-1)) : pos_type(off_type(position));
}

ChuffStdioInBuffer::pos_type ChuffStdioInBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

bool ChuffIOOStream::write(const std::string& bytes) {
  mOut.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return mOut.good();
}

bool ChuffIOOStream::close() {
  mOut.flush();
  return mOut.good();
}

bool ChuffFdOutBuffer::flush() {
  if (mError != 0) return false;
  const char* next = pbase();
  while (next < pptr()) {
    const ssize_t wrote = ::write(mFd, next, static_cast<size_t>(pptr() - next));
    if (wrote < 0 && errno == EINTR) continue;
    // write() may take only part of the bytes, hence the loop. A count of 0 is recorded as EIO,
    // since retrying it might never end.
    if (wrote <= 0) {
      mError = wrote < 0 ? errno : EIO;
      return false;
    }
    next += wrote;
  }
  setp(mBuffer, mBuffer + sizeof mBuffer);
  return true;
}

ChuffFdOutBuffer::int_type ChuffFdOutBuffer::overflow(int_type ch) {
  // A successful flush leaves the whole buffer free, so ch fits without a further test.
  if (mFd < 0 || !flush()) return traits_type::eof();
  if (!traits_type::eq_int_type(ch, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

int ChuffFdOutBuffer::sync() { return mFd >= 0 && flush() ? 0 : -1; }

bool ChuffFdOutBuffer::closeFile() {
  if (mFd < 0) return mError == 0;
  bool whole = flush();
  // The close error is kept only if the flush succeeded; otherwise the earlier error stands.
  if (::close(mFd) != 0 && whole) {
    mError = errno;
    whole = false;
  }
  mFd = -1;
  setp(nullptr, nullptr);
  return whole;
}

ChuffIOOFStream::ChuffIOOFStream(const std::string& path) : ChuffIOOStream(mFile), mPath(path) {
  static unsigned sCounter = 0;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    std::string candidate =
        path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++sCounter);
    // O_EXCL refuses an existing file, so nothing already there is overwritten, and on a collision
    // the next counter value is tried. The first name process 812 tries for a.bin is
    // a.bin.tmp812-1.
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      mError = errno;
      if (mError == EEXIST) continue;
      return;
    }
    // Clears the EEXIST of an earlier attempt, which systemError() would otherwise report.
    mError = 0;
    mTempPath = candidate;
    mBuffer.attach(fd);
    return;
  }
}

ChuffIOOFStream::~ChuffIOOFStream() { discard(); }

bool ChuffIOOFStream::close() {
  if (mTempPath.empty()) return false;
  // closeFile() writes the last buffered bytes, so the rename must wait for it; fail() covers
  // writes that went wrong before.
  bool whole = mBuffer.closeFile() && !mFile.fail();
  if (whole && std::rename(mTempPath.c_str(), mPath.c_str()) != 0) {
    // Saved before remove() below can change errno.
    mError = errno;
    whole = false;
  }
  if (!whole) std::remove(mTempPath.c_str());
  mTempPath.clear();
  return whole;
}

void ChuffIOOFStream::discard() {
  mBuffer.closeFile();
  // After close() the name is empty, so the destructor does not remove anything.
  if (!mTempPath.empty()) std::remove(mTempPath.c_str());
  mTempPath.clear();
}

bool ChuffIOOFile::flushBuffer() {
  std::string pending = mBuffer.str();
  // fwrite() of zero bytes returns 0 and would look like a failure.
  if (pending.empty()) return true;
  mBuffer.str(std::string());
  return std::fwrite(pending.data(), pending.size(), 1, mFile) == 1;
}

bool ChuffIOOFile::write(const std::string& bytes) {
  if (!mFile) return false;
  bool buffered = flushBuffer();
  return std::fwrite(bytes.data(), bytes.size(), 1, mFile) == 1 && buffered;
}

bool ChuffIOOFile::close() {
  if (!mFile) return true;
  bool ok = flushBuffer();
  ok = std::fflush(mFile) == 0 && ok;
  // Forgets the FILE, which stays open for its caller; a second close() then answers true.
  mFile = nullptr;
  return ok;
}
