/*
 * Builds a chunked binary model file in one growing byte buffer. The constructor puts the header
 * in first, and the primitives append their values least significant byte first, the compound ones
 * built on the simpler ones. A chunk is written by beginChunk, then value calls, then endChunk,
 * which goes back and patches the length at the offset beginChunk saved. Chunks can't be nested,
 * so hierarchy is expressed through parent IDs alone.
 */
#include "cobwrite/CobChunkWriter.h"

#include <cstring>
#include <stdexcept>

namespace {
constexpr size_t kHeaderLength = 32;
constexpr uint16_t kChunkMajor = 0;
constexpr uint16_t kChunkMinor = 1;
}  // namespace

const char* CobChunkWriter::headerText(Header form) {
  return form == Header::Maker ? "Caligari V00.01BLHPlumtrex     \n" : "Caligari V00.01BLH             \n";
}

CobChunkWriter::CobChunkWriter(Header form) : mForm(form) { bytes(headerText(form)); }

// The saved chunk offsets are not adjusted, so while a chunk is open the replacement must be
// exactly 32 bytes.
void CobChunkWriter::replaceHeader(const std::string& raw) {
  mData.erase(mData.begin(), mData.begin() + kHeaderLength);
  mData.insert(mData.begin(), raw.begin(), raw.end());
}

void CobChunkWriter::beginChunk(const std::string& type, int32_t id, int32_t parentId) {
  if (mOpen) throw std::logic_error("CobChunkWriter: chunk opened inside a chunk");
  std::string four = type;
  // Short types are padded with spaces and long ones cut, which keeps the chunk header at 20
  // bytes.
  four.resize(4, ' ');
  bytes(four);
  u16(kChunkMajor);
  u16(kChunkMinor);
  i32(id);
  i32(parentId);
  mLengthAt = mData.size();
  i32(0);
  mDataStart = mData.size();
  mOpen = true;
}

void CobChunkWriter::endChunk() { endChunk(static_cast<int32_t>(mData.size() - mDataStart)); }

void CobChunkWriter::endChunk(int32_t forcedLength) {
  if (!mOpen) throw std::logic_error("CobChunkWriter: no chunk to close");
  const uint32_t v = static_cast<uint32_t>(forcedLength);
  // Overwrites the placeholder in place: a length of 300 (0x12C) is stored as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) mData[mLengthAt + i] = static_cast<uint8_t>(v >> (8 * i));
  mOpen = false;
}

void CobChunkWriter::writeEnd() {
  beginChunk("END ", 0, 0);
  endChunk();
}

void CobChunkWriter::u8(uint8_t value) { mData.push_back(value); }

void CobChunkWriter::u16(uint16_t value) {
  mData.push_back(static_cast<uint8_t>(value));
  mData.push_back(static_cast<uint8_t>(value >> 8));
}

void CobChunkWriter::i32(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) mData.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void CobChunkWriter::f32(float value) {
  uint32_t v;
  std::memcpy(&v, &value, sizeof v);
  i32(static_cast<int32_t>(v));
}

void CobChunkWriter::bytes(const std::string& raw) { mData.insert(mData.end(), raw.begin(), raw.end()); }

void CobChunkWriter::string(const std::string& text) {
  // The length field has 16 bits, so the text may hold at most 65535 bytes.
  u16(static_cast<uint16_t>(text.size()));
  bytes(text);
}

void CobChunkWriter::name(const std::string& text, uint16_t dupecount) {
  u16(dupecount);
  string(text);
}

void CobChunkWriter::xyz(float x, float y, float z) {
  f32(x);
  f32(y);
  f32(z);
}

void CobChunkWriter::axes(const float values[12]) {
  for (int i = 0; i < 12; ++i) f32(values[i]);
}

void CobChunkWriter::matrix(const float values[12]) {
  for (int i = 0; i < 12; ++i) f32(values[i]);
}
