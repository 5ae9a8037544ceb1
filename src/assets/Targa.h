#ifndef QV_ASSETS_TARGA_H
#define QV_ASSETS_TARGA_H

#include <cstdint>
#include <cstdio>

class ImageData;
class PackedFile;

// Reads uncompressed true-colour Targa files (image type 2; 8, 16, 24 or 32
// bits per pixel) into an ImageData, from a disk file or a game file, and
// writes an ImageData back as such a file. A file that is short, whose
// header promises more pixels than it holds, or whose type or depth is not
// supported, is refused with a log line; a refused read leaves the image
// without pixels. Static only; one read at a time.
class Targa {
public:
  enum SourceType { kNoSource = 0, kFileSource = 1, kPakSource = 2 };

  // A relative path is read from the preferences, data or working directory.
  static bool readFromFile(const char* filename, ImageData& image);
  // Reads from the game file's current position; the file stays open.
  static bool readFromPak(PackedFile& file, ImageData& image);
  // Header and pixels from the current source.
  static bool readHeader(ImageData& image);
  // Exactly numBytes bytes from the current source.
  static bool getBytes(void* dest, int numBytes);

  // A relative path is written under the preferences directory; the file is
  // replaced whole or not at all.
  static bool writeTarga(const char* filename, const ImageData& sourceImage);
  // The same, with the system's error number of a failed write in error (0
  // when the picture itself could not be written).
  static bool writeTarga(const char* filename, const ImageData& sourceImage, int& error);
  static bool writeHeader(FILE* file, const ImageData& sourceImage);
  static bool writeData(FILE* file, const ImageData& sourceImage);

  // Mirrors every row when the descriptor says rows run right to left.
  static void flipHorizontal(ImageData& image, int descriptor);

private:
  // Bytes from the source's position to its end; -1 when unknown.
  static int64_t bytesLeft();
  static bool skipBytes(int64_t count);

  static SourceType sourceType;
  static FILE* fileSource;
  static PackedFile* pakSource;
};

#endif
