/*
 * Converts pak headers and directory entries between structs and raw little-endian bytes. Values
 * are assembled byte by byte, so the host's byte order and alignment do not matter. Decoding an
 * entry does not judge its range; pakEntryFits does that against the archive size.
 */
#include "assets/PakFormat.h"

#include <cstring>

namespace {

uint32_t getLittle32(const unsigned char* bytes) {
  // Widening to unsigned before the shift keeps a top byte of 0x80 or more out of a signed int's
  // sign bit.
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void putLittle32(uint32_t value, unsigned char* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

bool decodePakHeader(const unsigned char* bytes, PakHeader& header) {
  header.directoryOffset = static_cast<int32_t>(getLittle32(bytes + 4));
  header.directoryLength = getLittle32(bytes + 8);
  // The fields above are filled in even when this returns false.
  return std::memcmp(bytes, kPakMagic, sizeof kPakMagic) == 0 && header.directoryLength != 0;
}

void encodePakHeader(const PakHeader& header, unsigned char* bytes) {
  std::memcpy(bytes, kPakMagic, sizeof kPakMagic);
  putLittle32(static_cast<uint32_t>(header.directoryOffset), bytes + 4);
  putLittle32(header.directoryLength, bytes + 8);
}

PakEntry decodePakEntry(const unsigned char* bytes) {
  PakEntry entry;
  const char* name = reinterpret_cast<const char*>(bytes);
  // A name that fills the whole field has no terminating zero, so the scan is bounded.
  entry.name.assign(name, strnlen(name, kPakNameSize));
  entry.offset = static_cast<int32_t>(getLittle32(bytes + kPakNameSize));
  entry.length = static_cast<int32_t>(getLittle32(bytes + kPakNameSize + 4));
  return entry;
}

bool encodePakEntry(const PakEntry& entry, unsigned char* bytes) {
  if (entry.name.size() > static_cast<size_t>(kPakNameSize)) return false;
  std::memset(bytes, 0, kPakEntrySize);
  std::memcpy(bytes, entry.name.data(), entry.name.size());
  putLittle32(static_cast<uint32_t>(entry.offset), bytes + kPakNameSize);
  putLittle32(static_cast<uint32_t>(entry.length), bytes + kPakNameSize + 4);
  return true;
}

bool pakEntryFits(const PakEntry& entry, int64_t archiveSize) {
  // The sum is taken in 64 bits: offset 2147483647 plus length 1 would overflow a 32-bit int.
  return entry.offset >= 0 && entry.length >= 0 &&
         static_cast<int64_t>(entry.offset) + entry.length <= archiveSize;
}
