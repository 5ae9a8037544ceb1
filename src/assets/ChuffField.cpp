/*
 * Turns field values into little-endian bytes and back. Integers of every width share one pair of
 * byte loops, floats travel as their bit pattern in a 4-byte integer, and counted strings are a
 * length field followed by fixed-width text. Reads decode first and store afterwards, then print
 * the stored value to the trace.
 */
#include "assets/ChuffField.h"

#include "assets/ChuffError.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kZeroPiece = 256;

// The largest number that fits the width: 255 for 1 byte, 65535 for 2.
uint64_t largestFor(uint32_t width) {
  return width >= 4 ? UINT32_MAX : (uint64_t(1) << (8 * width)) - 1;
}

}  // namespace

ChuffField::~ChuffField() = default;

std::ostream& xbin::print(std::ostream& out) const { return out << "<generic xbin>"; }

void xbin::writeWidth(ChuffOStream& out, uint32_t width) const {
  if (mNumber > largestFor(width)) throw ChuffOError();
  char bytes[4];
  // Shifts, not a memory copy, fix the byte order: 0x1234 at width 2 becomes 0x34, 0x12.
  for (uint32_t i = 0; i < width; ++i) bytes[i] = static_cast<char>((mNumber >> (8 * i)) & 0xFF);
  out.writeBytes(bytes, width);
}

bool xbin::readWidth(ChuffIStream& in, uint32_t width) {
  unsigned char bytes[4];
  if (!in.readBytes(reinterpret_cast<char*>(bytes), width)) return false;
  uint32_t number = 0;
  for (uint32_t i = 0; i < width; ++i) number |= uint32_t(bytes[i]) << (8 * i);
  // Assigned only after all the bytes have arrived, so a failed read keeps the old number.
  mNumber = number;
  print(trace()) << std::endl;
  return true;
}

void float4::write(ChuffOStream& out) const {
  uint32_t bits;
  std::memcpy(&bits, &mValue, sizeof bits);
  xbin4(bits).write(out);
}

bool float4::read(ChuffIStream& in) {
  xbin4 bits;
  {
    TraceSilencer<'c'> quiet;  // traced below as a float, not as its bits
    if (!bits.read(in)) return false;
  }
  uint32_t number = bits.number();
  std::memcpy(&mValue, &number, sizeof mValue);
  print(trace()) << std::endl;
  return true;
}

void writeFixedString(const std::string& text, ChuffOStream& out, uint32_t width) {
  size_t used = std::min<size_t>(text.size(), width);
  out.writeBytes(text.data(), used);
  static const char zeros[kZeroPiece] = {};
  // A 10-byte text at width 300 leaves 290 zero bytes, written as pieces of 256 and 34.
  for (size_t left = width - used; left > 0;) {
    size_t piece = std::min<size_t>(left, kZeroPiece);
    out.writeBytes(zeros, piece);
    left -= piece;
  }
}

bool readFixedString(ChuffStringField& field, ChuffIStream& in, uint32_t width) {
  if (width == 0) {
    field.setValue(std::string());
  } else {
    std::string bytes;
    if (!in.readBytes(bytes, width)) return false;
    field.setValue(bytes);
  }
  field.print(ChuffField::trace()) << std::endl;
  return true;
}

void writeCountedString(const std::string& text, ChuffOStream& out, const xbin& length) {
  // Goes first because a length too large for its field throws here, before any text is written.
  length.write(out);
  writeFixedString(text, out, length.number());
}

void IDStringPair::write(ChuffOStream& out) const {
  mID.write(out);
  mName.write(out);
}

bool IDStringPair::read(ChuffIStream& in) { return mID.read(in) && mName.read(in); }

std::ostream& IDStringPair::print(std::ostream& out) const {
  mID.print(out) << ",";
  return mName.print(out);
}

// Callers must test for null: padTo then falls back to a text filler, and parseIntegerEntry
// refuses the entry.
std::unique_ptr<xbin> makeUnsignedField(uint32_t width) {
  switch (width) {
    case 1: return std::make_unique<ChuffU8>();
    case 2: return std::make_unique<ChuffU16>();
    case 4: return std::make_unique<ChuffU32>();
    default: return nullptr;
  }
}

void writeDecimal(ChuffOStream& out, uint32_t number) { out.writeBytes(std::to_string(number)); }
