/*
 * Reads pull their bytes through one static source, a C stream or a PackedFile, which the two
 * entry points must set before readHeader runs. readHeader takes the fields in file order, skips
 * what lies before the pixels, checks the promised size against the bytes left, and only then
 * allocates, fills and, if need be, mirrors the picture. Writing builds header and pixels in a
 * memory stream and hands the finished bytes over to replace the file in one step.
 */
#include "assets/Targa.h"

#include "assets/ImageData.h"
#include "assets/PackedFile.h"
#include "assets/ReadCandidates.h"
#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/linux/vesk_replacefile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kHeaderSize = 18;
constexpr uint8_t kTrueColorType = 2;
// The descriptor byte packs several fields: 0x18 gives 8 attribute bits under this mask and has
// the right-to-left bit below set.
constexpr int kDescriptorAttributeMask = 0x0F;
constexpr int kDescriptorRightToLeft = 0x10;
constexpr uint8_t kAlphaDescriptor = 0x0F;
// Width and height are 16-bit fields in the header.
constexpr int kMaxDimension = 0xFFFF;
constexpr int kSkipChunk = 4096;

// Low byte first: 0x80, 0x02 gives 0x0280, which is 640.
uint16_t little16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

void putLittle16(int value, uint8_t* bytes) {
  bytes[0] = static_cast<uint8_t>(value & 0xFF);
  bytes[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

bool supportedDepth(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

Targa::SourceType Targa::sourceType = Targa::kNoSource;
FILE* Targa::fileSource = nullptr;
PackedFile* Targa::pakSource = nullptr;

bool Targa::readFromFile(const char* filename, ImageData& image) {
  QV_ASSERT(filename);
  if (filename == nullptr) return false;
  // getBytes and bytesLeft choose their source by this, so it must be set before readHeader.
  sourceType = kFileSource;
  fileSource = nullptr;
  for (const std::string& candidate : readCandidates(filename)) {
    fileSource = std::fopen(candidate.c_str(), "rb");
    if (fileSource != nullptr) break;
  }
  if (fileSource == nullptr) {
    ErrorLog::printError("Targa::readFromFile: Couldn't open file %s for reading.\n", filename);
    return false;
  }
  // The result is held back so that the stream is closed whether or not the read succeeded.
  const bool read = readHeader(image);
  if (std::fclose(fileSource) != 0) {
    ErrorLog::printWarning("Targa::readFromFile: Couldn't close file %s after reading.\n", filename);
  }
  fileSource = nullptr;
  if (!read) {
    ErrorLog::printError("Targa::readFromFile: readHeader failed.\n");
    return false;
  }
  image.name = filename;
  return true;
}

// Unlike readFromFile, this does not set the image's name.
bool Targa::readFromPak(PackedFile& file, ImageData& image) {
  if (file.eof()) {
    ErrorLog::printError("Targa::readFromPak: PackedFile is eof().\n");
    return false;
  }
  sourceType = kPakSource;
  pakSource = &file;
  if (!readHeader(image)) {
    ErrorLog::printError("Targa::readFromPak: readHeader failed.\n");
    return false;
  }
  return true;
}

bool Targa::readHeader(ImageData& image) {
  // The old pixels go first, so every early return below leaves the image empty and not
  // initialized.
  image.freeData();
  image.initialized = false;
  uint8_t header[kHeaderSize];
  // The 18 bytes come in pieces of 1, 2, 14 and 1, so that a wrong type or depth is refused as
  // soon as its byte has arrived.
  if (!getBytes(header, 1)) return false;
  if (!getBytes(header + 1, 2)) return false;
  if (header[2] != kTrueColorType) {
    ErrorLog::printError("Targa::readHeader: Only uncompressed RGB images supported (type 2).\n");
    return false;
  }
  if (!getBytes(header + 3, 14)) return false;
  const int depth = header[16];
  if (!supportedDepth(depth)) {
    ErrorLog::printError(
        "Targa::readTarga: Only targas with pixel depths of 8, 16, 24 or 32 bits are supported.  Pixel depth %d "
        "specified.\n",
        depth);
    return false;
  }
  if (!getBytes(header + 17, 1)) return false;
  const int idLength = header[0];
  const int colorMapType = header[1];
  const int colorMapLength = little16(header + 5);
  // Entry sizes are given in bits; adding 1 makes 15-bit entries take 2 bytes, like 16-bit ones,
  // while 24 still gives 3.
  const int colorMapEntryBytes = (header[7] + 1) / 8;
  const int width = little16(header + 12);
  const int height = little16(header + 14);
  const int descriptor = header[17];

  // The ID text and then the colour map lie between header and pixels. True-colour pixels do not
  // use a map, but one may be present and must be stepped over: 256 entries of 3 bytes are 768
  // bytes.
  if (!skipBytes(idLength)) return false;
  if (colorMapType != 0 && !skipBytes(static_cast<int64_t>(colorMapLength) * colorMapEntryBytes)) return false;

  // Never trust the header's size: the pixels it promises must be there
  // before a block of that size is made.
  const int colorDepth = depth / 8;
  // Worked out in 64 bits, because 65535 x 65535 pixels of 4 bytes come to 17,179,344,900.
  // Anything above INT_MAX is refused below, as getBytes counts in int.
  const int64_t needed = static_cast<int64_t>(width) * height * colorDepth;
  // Measured from the source's current position, so it must come after the skips. An unknown
  // length of -1 passes the test below, and a shortage then shows up in getBytes.
  const int64_t left = bytesLeft();
  if (needed > INT_MAX || (left >= 0 && needed > left)) {
    ErrorLog::printError(
        "Targa::readHeader: The header asks for %d x %d pixels of %d bits (%lld bytes), but only %lld bytes "
        "follow.\n",
        width, height, depth, static_cast<long long>(needed), static_cast<long long>(left));
    return false;
  }
  // A picture of no pixels still gets one byte, so that data is not null. The nothrow form turns a
  // lack of memory into a logged refusal instead of an exception.
  uint8_t* pixels = new (std::nothrow) uint8_t[needed > 0 ? needed : 1];
  if (pixels == nullptr) {
    ErrorLog::printError("Targa::readHeader: No memory for %lld bytes of pixels.\n", static_cast<long long>(needed));
    return false;
  }
  if (needed > 0 && !getBytes(pixels, static_cast<int>(needed))) {
    // The image does not hold the block yet, so it has to be freed here.
    delete[] pixels;
    ErrorLog::printError("Targa::readHeader: The pixel data ends early.\n");
    return false;
  }
  image.data = pixels;
  image.width = width;
  image.height = height;
  image.colorDepth = colorDepth;
  image.attributeBits = descriptor & kDescriptorAttributeMask;
  image.initialized = true;
  // Comes last because it works on the data, width and depth just stored in the image.
  flipHorizontal(image, descriptor);
  return true;
}

// Skips by reading and discarding, which works alike for both sources: 10,000 bytes go as 4096,
// 4096 and 1808.
bool Targa::skipBytes(int64_t count) {
  uint8_t scratch[kSkipChunk];
  while (count > 0) {
    const int chunk = count < kSkipChunk ? static_cast<int>(count) : kSkipChunk;
    if (!getBytes(scratch, chunk)) return false;
    count -= chunk;
  }
  return true;
}

int64_t Targa::bytesLeft() {
  if (sourceType == kPakSource && pakSource != nullptr) return pakSource->size() - pakSource->tell();
  if (sourceType == kFileSource && fileSource != nullptr) {
    const long here = std::ftell(fileSource);
    if (here < 0 || std::fseek(fileSource, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(fileSource);
    // Goes back to where the source stood, or the next getBytes would start at the end of the
    // file.
    std::fseek(fileSource, here, SEEK_SET);
    return end < here ? -1 : end - here;
  }
  return -1;
}

bool Targa::getBytes(void* dest, int numBytes) {
  QV_ASSERT(dest);
  QV_ASSERT(numBytes >= 0);
  if (dest == nullptr || numBytes < 0) return false;
  switch (sourceType) {
    case kFileSource: {
      QV_ASSERT(fileSource);
      if (fileSource == nullptr) return false;
      // With an item size of 1 the result is a count of bytes, which the warning can report.
      const size_t got = std::fread(dest, 1, static_cast<size_t>(numBytes), fileSource);
      if (got < static_cast<size_t>(numBytes)) {
        ErrorLog::printWarning("Targa::getBytes (src = file): Read only %d bytes instead of %d bytes.\n",
                               static_cast<int>(got), numBytes);
        return false;
      }
      return true;
    }
    case kPakSource: {
      QV_ASSERT(pakSource);
      if (pakSource == nullptr) return false;
      // A request for no bytes succeeds without calling the PackedFile.
      const int got = numBytes == 0 ? 0 : pakSource->read(dest, 1, numBytes);
      if (got < numBytes) {
        ErrorLog::printWarning("Targa::getBytes(src = packfile): Read only %d bytes instead of %d bytes.\n", got,
                               numBytes);
        return false;
      }
      return true;
    }
    default:
      ErrorLog::printError("Targa::getBytes failed. Source type unknown or not specified.\n");
      return false;
  }
}

void Targa::flipHorizontal(ImageData& image, int descriptor) {
  if (!(descriptor & kDescriptorRightToLeft) || !image.hasPixels()) return;
  const int depth = image.colorDepth;
  // Room for the deepest supported pixel, 4 bytes.
  uint8_t temp[4];
  for (int y = 0; y < image.height; ++y) {
    uint8_t* row = image.data + static_cast<int64_t>(y) * image.width * depth;
    // Whole pixels change places, so the byte order within each is kept. In a row of 5, pixel 0
    // swaps with 4 and 1 with 3, and the middle one stays.
    for (int j = 0; j < image.width / 2; ++j) {
      uint8_t* left = row + j * depth;
      uint8_t* right = row + (image.width - 1 - j) * depth;
      std::memcpy(temp, left, depth);
      std::memcpy(left, right, depth);
      std::memcpy(right, temp, depth);
    }
  }
}

bool Targa::writeTarga(const char* filename, const ImageData& sourceImage) {
  int error = 0;
  return writeTarga(filename, sourceImage, error);
}

bool Targa::writeTarga(const char* filename, const ImageData& sourceImage, int& error) {
  // Cleared first, so that a refusal before the file is touched reports 0.
  error = 0;
  if (!sourceImage.hasPixels()) {
    ErrorLog::printError("Targa::writeTarga: Source image data isn't initialized.\n");
    return false;
  }
  if (filename == nullptr) return false;
  // The header would keep only the low 16 bits of a larger size: a width of 65536 would be stored
  // as 0.
  if (sourceImage.width < 0 || sourceImage.height < 0 || sourceImage.width > kMaxDimension ||
      sourceImage.height > kMaxDimension) {
    ErrorLog::printError("Targa::writeTarga: %d x %d pixels do not fit in a targa.\n", sourceImage.width,
                         sourceImage.height);
    return false;
  }
  const std::string path = filename[0] == '/' ? std::string(filename) : prefsPath(filename);

  // The file is built in memory and then put in place whole, so a failed
  // save leaves the old picture as it was.
  char* bytes = nullptr;
  size_t length = 0;
  FILE* memory = open_memstream(&bytes, &length);
  if (memory == nullptr) {
    ErrorLog::printError("Couldn't open file %s for writing.\n", filename);
    return false;
  }
  writeHeader(memory, sourceImage);
  writeData(memory, sourceImage);
  // The results of writeHeader and writeData are not looked at, and writeData returns true even
  // after a short write, so the stream's error state decides. It must be asked before fclose.
  const bool built = std::fflush(memory) == 0 && !std::ferror(memory);
  std::fclose(memory);
  // open_memstream settles the pointer and length only at a flush or close, and leaves the buffer
  // for the caller to free. The length is passed on because pixels may contain zero bytes.
  const std::string contents(bytes != nullptr ? bytes : "", length);
  std::free(bytes);
  if (!built) {
    ErrorLog::printError("Targa::writeTarga: Couldn't write all data to targa.\n");
    return false;
  }
  const int replaced = vesk_replacefile(path, contents, error);
  if (replaced == kReplaceCreateFailed) {
    ErrorLog::printError("Couldn't open file %s for writing: %s\n", filename, std::strerror(error));
    return false;
  }
  // A file that could not be written whole is no saved picture: the old
  // one stays and the caller hears of it, with the system's reason in error.
  if (replaced != kReplaceDone) {
    ErrorLog::printError("Targa::writeTarga: Error closing file.\n");
    return false;
  }
  return true;
}

bool Targa::writeHeader(FILE* file, const ImageData& sourceImage) {
  if (!sourceImage.hasPixels()) {
    ErrorLog::printWarning("Targa::writeHeader failed, sourceImage isn't initialized.\n");
    return false;
  }
  // Zeroed, so the fields not set below say no ID text, no colour map and an origin of 0.
  uint8_t header[kHeaderSize] = {};
  header[2] = kTrueColorType;
  putLittle16(sourceImage.width, header + 12);
  putLittle16(sourceImage.height, header + 14);
  if (sourceImage.colorDepth < 2 || sourceImage.colorDepth > 4) {
    ErrorLog::suspend(__FILE__, __LINE__,
                      "(sourceImage.colorDepth == 2)||(sourceImage.colorDepth == 3)||(sourceImage.colorDepth == 4)");
  }
  // The image counts bytes per pixel and the header bits: 3 becomes 24.
  header[16] = static_cast<uint8_t>(sourceImage.colorDepth * 8);
  header[17] = sourceImage.colorDepth == 4 ? kAlphaDescriptor : 0;
  std::fwrite(header, 1, sizeof header, file);
  return true;
}

bool Targa::writeData(FILE* file, const ImageData& sourceImage) {
  if (!sourceImage.initialized) {
    ErrorLog::printWarning("Targa::writeData failed, sourceImage isn't initialized.\n");
    return false;
  }
  if (sourceImage.data == nullptr) {
    ErrorLog::printError("Targa::writeData: data is NULL.\n");
    return true;
  }
  const size_t bytes = static_cast<size_t>(sourceImage.byteCount());
  if (std::fwrite(sourceImage.data, 1, bytes, file) < bytes) {
    ErrorLog::printError("Targa::writeData: Couldn't write all data to targa.\n");
  }
  return true;
}
