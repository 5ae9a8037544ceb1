#ifndef QV_ASSETS_CHUFFSTREAM_H
#define QV_ASSETS_CHUFFSTREAM_H

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

// The output side of the field codecs: a byte stream and the number of
// bytes written through this handle so far.
class ChuffOStream {
public:
  explicit ChuffOStream(std::ostream& out, size_t count = 0) : mOut(out), mCount(count) {}

  void writeBytes(const char* data, size_t size);
  void writeBytes(const std::string& bytes) { writeBytes(bytes.data(), bytes.size()); }
  std::ostream& stream() { return mOut; }
  size_t count() const { return mCount; }
  bool good() const { return mOut.good(); }

private:
  std::ostream& mOut;
  size_t mCount;
};

// The input side of the field codecs. A read that cannot deliver all its
// bytes leaves the stream failed.
class ChuffIStream {
public:
  explicit ChuffIStream(std::istream& in) : mIn(in) {}

  // Reads exactly size bytes; false, with the stream failed, when fewer came.
  bool readBytes(char* data, size_t size);
  // Reads exactly size bytes into bytes, growing it only as data arrives, so a
  // corrupt length costs no more memory than the input really holds.
  bool readBytes(std::string& bytes, size_t size);
  std::istream& stream() { return mIn; }

private:
  std::istream& mIn;
};

#endif
