#ifndef QV_ASSETS_CHUFFIO_H
#define QV_ASSETS_CHUFFIO_H

#include "assets/ChuffStream.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

// Where a CHUFF file's bytes come from or go to. Sources answer every write
// with false and sinks every read; nothing here throws.
class ChuffIO {
public:
  virtual ~ChuffIO();
  virtual bool isOpen() const = 0;
  virtual bool write(const std::string& bytes);
  // Reads exactly count bytes and makes them the whole of bytes.
  virtual bool read(std::string& bytes, size_t count);
  // Reads one text line without its line feed.
  virtual bool readLine(std::string& line);
  // Moves count bytes forward; false when the input does not hold them.
  virtual bool skip(uint64_t count);
  virtual ChuffOStream* output();
  virtual ChuffIStream* input();
  // Ends the source or sink; a sink answers whether everything written
  // reached its destination.
  virtual bool close() = 0;
  // Ends a sink whose file failed: a sink that writes a file by path keeps
  // nothing of it. Sources and other sinks just close.
  virtual void discard() { close(); }
  // The system's error number of the open, write, close or rename by which
  // a sink failed, taken at that call; 0 when none failed or the sink
  // cannot tell.
  virtual int systemError() const { return 0; }
};

// The longest header line a reader accepts.
constexpr size_t kChuffMaxLine = 64 * 1024;

// A caller's input stream; the stream itself is never closed.
class ChuffIOIStream : public ChuffIO {
public:
  explicit ChuffIOIStream(std::istream& in) : mIn(in), mInput(in) {}
  bool isOpen() const override { return !mClosed; }
  bool read(std::string& bytes, size_t count) override;
  bool readLine(std::string& line) override;
  bool skip(uint64_t count) override;
  ChuffIStream* input() override { return mClosed ? nullptr : &mInput; }
  bool close() override;

private:
  std::istream& mIn;
  ChuffIStream mInput;
  bool mClosed = false;
};

// The stream over a caller's C FILE, which stays the caller's.
class ChuffStdioInBuffer : public std::streambuf {
public:
  explicit ChuffStdioInBuffer(FILE* file) : mFile(file) {}

protected:
  int_type underflow() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
  static constexpr size_t kBufferSize = 4096;
  FILE* mFile;
  char mBuffer[kBufferSize];
};

// Holds the stream of a ChuffIOIFile so it exists before its base.
struct ChuffStdioStream {
  explicit ChuffStdioStream(FILE* file) : mBuffer(file), mStream(file ? &mBuffer : nullptr) {}
  ChuffStdioInBuffer mBuffer;
  std::istream mStream;
};

// A caller's open C FILE, read through a stream of its own; closing it
// leaves the FILE as it is.
class ChuffIOIFile : private ChuffStdioStream, public ChuffIOIStream {
public:
  explicit ChuffIOIFile(FILE* file) : ChuffStdioStream(file), ChuffIOIStream(mStream), mFile(file) {}
  bool isOpen() const override { return mFile != nullptr; }
  ChuffIStream* input() override { return mFile ? ChuffIOIStream::input() : nullptr; }
  bool close() override { return true; }

private:
  FILE* mFile;
};

// A caller's output stream.
class ChuffIOOStream : public ChuffIO {
public:
  explicit ChuffIOOStream(std::ostream& out) : mOut(out), mOutput(out) {}
  bool isOpen() const override { return true; }
  bool write(const std::string& bytes) override;
  ChuffOStream* output() override { return &mOutput; }
  bool close() override;

protected:
  std::ostream& mOut;
  ChuffOStream mOutput;
};

// A buffered stream into a file descriptor of its own. The first write or
// close that fails keeps the system's error number; every later write fails.
class ChuffFdOutBuffer : public std::streambuf {
public:
  ChuffFdOutBuffer() = default;
  ~ChuffFdOutBuffer() override { closeFile(); }
  ChuffFdOutBuffer(const ChuffFdOutBuffer&) = delete;
  ChuffFdOutBuffer& operator=(const ChuffFdOutBuffer&) = delete;
  // Without a descriptor the buffer has no room, so every write fails.
  void attach(int fd) {
    mFd = fd;
    setp(mBuffer, mBuffer + sizeof mBuffer);
  }
  bool isOpen() const { return mFd >= 0; }
  // Writes what is buffered and closes; false when any byte failed.
  bool closeFile();
  int error() const { return mError; }

protected:
  int_type overflow(int_type ch) override;
  int sync() override;

private:
  bool flush();
  int mFd = -1;
  int mError = 0;
  char mBuffer[8192];
};

// Holds the file stream of a ChuffIOOFStream so it exists before its base.
struct ChuffOwnedFile {
  ChuffFdOutBuffer mBuffer;
  std::ostream mFile{&mBuffer};
};

// A file by path. The bytes go to a temporary file in the same folder, which
// replaces the file only when it is closed whole; a failed or abandoned
// file leaves whatever was at the path untouched.
class ChuffIOOFStream : private ChuffOwnedFile, public ChuffIOOStream {
public:
  explicit ChuffIOOFStream(const std::string& path);
  ~ChuffIOOFStream() override;
  bool isOpen() const override { return mBuffer.isOpen(); }
  bool close() override;
  void discard() override;
  int systemError() const override { return mError != 0 ? mError : mBuffer.error(); }
  const std::string& temporaryPath() const { return mTempPath; }

private:
  std::string mPath;
  std::string mTempPath;
  int mError = 0;  // of the temporary file's creation or the rename
};

// A caller's open C FILE, which the sink never closes. Header fields collect
// in a buffer and reach the FILE before the next write, in order.
class ChuffIOOFile : public ChuffIO {
public:
  explicit ChuffIOOFile(FILE* file) : mFile(file), mOutput(mBuffer) {}
  bool isOpen() const override { return mFile != nullptr; }
  bool write(const std::string& bytes) override;
  ChuffOStream* output() override { return mFile ? &mOutput : nullptr; }
  bool close() override;

private:
  bool flushBuffer();

  FILE* mFile;
  std::ostringstream mBuffer;
  ChuffOStream mOutput;
};

#endif
