#ifndef QV_ASSETS_PAKFORMAT_H
#define QV_ASSETS_PAKFORMAT_H

// The layout of a pak archive: a 12-byte header ("PACK", directory offset,
// directory length), the member files anywhere in the file, and a directory
// of 64-byte entries (a 56-byte member name, NUL-padded unless it fills all
// 56 bytes, then the member's offset and length). All integers are 32-bit
// little-endian whatever the machine.

#include <cstdint>
#include <string>

constexpr int kPakHeaderSize = 12;
constexpr int kPakEntrySize = 64;
constexpr int kPakNameSize = 56;
constexpr char kPakMagic[4] = {'P', 'A', 'C', 'K'};

struct PakHeader {
  int32_t directoryOffset = 0;
  uint32_t directoryLength = 0;  // in bytes
};

struct PakEntry {
  std::string name;  // a relative path such as text/default.cfg
  int32_t offset = 0;
  int32_t length = 0;
};

// False when the magic is wrong or the directory length is 0.
bool decodePakHeader(const unsigned char* bytes, PakHeader& header);
void encodePakHeader(const PakHeader& header, unsigned char* bytes);
PakEntry decodePakEntry(const unsigned char* bytes);
// False when the name does not fit in 56 bytes.
bool encodePakEntry(const PakEntry& entry, unsigned char* bytes);
// True when the member lies wholly inside an archive of the given size.
bool pakEntryFits(const PakEntry& entry, int64_t archiveSize);

#endif
