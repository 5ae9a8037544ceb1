#ifndef QV_TOOLS_COBWRITE_COBCHUNKWRITER_H
#define QV_TOOLS_COBWRITE_COBCHUNKWRITER_H

#include <cstdint>
#include <string>
#include <vector>

// Writes the bytes of a binary little-endian model file: the 32-byte
// header, chunk headers whose data length is filled in when the chunk is
// closed, and the primitive values chunks are made of. The model writer
// builds on it; tests use it directly to write any chunk with any values,
// including ones the reader must refuse.
class CobChunkWriter {
public:
  enum class Header { Standard, Maker };

  static const char* headerText(Header form);

  explicit CobChunkWriter(Header form = Header::Standard);

  // Any 32 bytes in place of a proper header (tests of refused headers).
  void replaceHeader(const std::string& bytes);

  // Opens a chunk: type (4 characters, written as given), a fixed version,
  // the chunk and parent IDs and a data length closed by endChunk.
  void beginChunk(const std::string& type, int32_t id, int32_t parentId);
  // Closes the open chunk with its exact data length, or with the length
  // given (a wrong one, for tests).
  void endChunk();
  void endChunk(int32_t forcedLength);
  // The closing "END " chunk of length 0.
  void writeEnd();

  void u8(uint8_t value);
  void u16(uint16_t value);
  void i32(int32_t value);
  void f32(float value);
  void bytes(const std::string& raw);
  // A 16-bit length and the text, no terminator.
  void string(const std::string& text);
  // A 16-bit duplicate count, then the string.
  void name(const std::string& text, uint16_t dupecount = 0);
  void xyz(float x, float y, float z);
  // Centre, X, Y and Z axes: 12 floats.
  void axes(const float values[12]);
  // A 3 x 4 matrix, row by row (each row three coefficients and a translation).
  void matrix(const float values[12]);

  const std::vector<uint8_t>& data() const { return mData; }
  Header form() const { return mForm; }

private:
  Header mForm;
  std::vector<uint8_t> mData;
  size_t mLengthAt = 0;
  size_t mDataStart = 0;
  bool mOpen = false;
};

#endif
