/*
 * Turns an uncompressed true-colour Targa file into a top-down RGB byte buffer, answers questions
 * about regions and grid cells of it, and writes it out again as a PNG assembled by hand. The
 * reader settles row and channel order once, so the other methods index the buffer directly. The
 * grid checks share one cell walker and hand it a test built on the clipped mean and pixel
 * lookups. The PNG path goes from rows through a stored zlib stream into checksummed chunks, with
 * no compression library.
 */
#include "support/ScreenshotPixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace qvtest {

namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kTopDownBit = 0x20;

// Little-endian, low byte first: 0x80 0x02 gives 640. The caller must already know that at + 1
// lies inside the bytes.
int word(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

// The pieces of a PNG file: big-endian words, chunks with their CRC, and a
// zlib stream of stored (uncompressed) deflate blocks.
constexpr size_t kStoredBlock = 65535;

// The byte loops below run over plain pointers: a screenshot is about a
// million bytes, and the sanitized test build compiles every container
// access into a call of its own.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  // Built on the first call and kept. Each entry is the CRC step for one byte value, worked out
  // bit by bit with the reflected polynomial.
  static const std::array<uint32_t, 256> made = [] {
    std::array<uint32_t, 256> entries{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  const uint32_t* table = made.data();
  // Inverting on entry and again on return lets an earlier result be passed in as crc to carry on
  // over further bytes.
  crc = ~crc;
  for (const uint8_t* end = data + size; data != end; ++data) crc = table[(crc ^ *data) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void putWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the data alone, while the CRC covers the four type letters and the data, hence
// the remembered typeAt.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putWord(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putWord(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};
  // The two running Adler-32 sums over the uncompressed bytes; they close the stream as one
  // big-endian word.
  uint32_t a = 1;
  uint32_t b = 0;
  for (const uint8_t *byte = raw.data(), *end = byte + raw.size(); byte != end; ++byte) {
    a = (a + *byte) % 65521;
    b = (b + a) % 65521;
  }
  size_t at = 0;
  // Runs at least once, so empty input still yields a final block. 70000 bytes become a block of
  // 65535 and a last one of 4465.
  do {
    const size_t length = std::min(kStoredBlock, raw.size() - at);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    // A stored block gives its length and then the complement of it, both low byte first, unlike
    // the big-endian words elsewhere in a PNG.
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(~length));
    out.push_back(static_cast<uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  putWord(out, (b << 16) | a);
  return out;
}

}  // namespace

ScreenshotPixels ScreenshotPixels::read(const std::string& path) {
  ScreenshotPixels image;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return image;
  const std::streamoff size = in.tellg();
  if (size < 0) return image;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return image;
  // The size test comes first because the fields after it are read by fixed offset. Run-length
  // encoded and colour-mapped files are turned away here.
  if (bytes.size() < kHeaderSize || bytes[2] != kTrueColour || bytes[1] != 0) return image;
  const int width = word(bytes, 12);
  const int height = word(bytes, 14);
  const int bytesPerPixel = bytes[16] / 8;
  if (width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4)) return image;
  // Byte 0 is the length of an optional ID field between the header and the pixels.
  const size_t start = kHeaderSize + bytes[0];
  const size_t needed = static_cast<size_t>(width) * height * bytesPerPixel;
  // Bytes after the pixels are allowed. The image is filled only past this point, so every failed
  // read returns it empty.
  if (bytes.size() < start + needed) return image;
  const bool topDown = (bytes[17] & kTopDownBit) != 0;
  image.mWidth = width;
  image.mHeight = height;
  image.mRgb.resize(static_cast<size_t>(width) * height * 3);
  uint8_t* to = image.mRgb.data();
  for (int row = 0; row < height; ++row) {
    // Without the top-down bit the file starts with the bottom row: at height 100, row 0 comes
    // from file row 99.
    const int fileRow = topDown ? row : height - 1 - row;
    const uint8_t* from = bytes.data() + start + static_cast<size_t>(fileRow) * width * bytesPerPixel;
    for (int x = 0; x < width; ++x, from += bytesPerPixel, to += 3) {
      // The file stores blue, green, red; a fourth byte is skipped by the step of from.
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  return image;
}

bool ScreenshotPixels::writePng(const std::string& path) const {
  if (empty()) return false;
  std::vector<uint8_t> raw;
  raw.reserve((static_cast<size_t>(mWidth) * 3 + 1) * mHeight);
  for (int row = 0; row < mHeight; ++row) {
    raw.push_back(0);  // no filter
    const auto begin = mRgb.begin() + static_cast<std::ptrdiff_t>(row) * mWidth * 3;
    raw.insert(raw.end(), begin, begin + static_cast<std::ptrdiff_t>(mWidth) * 3);
  }
  std::vector<uint8_t> header;
  putWord(header, static_cast<uint32_t>(mWidth));
  putWord(header, static_cast<uint32_t>(mHeight));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  putChunk(file, "IHDR", header);
  putChunk(file, "IDAT", storedZlib(raw));
  putChunk(file, "IEND", {});
  // The data goes to a neighbouring file first, and the inner block closes the stream before the
  // rename puts it under its final name.
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

ScreenshotPixels::Rgb ScreenshotPixels::at(int x, int y) const {
  Rgb colour;
  // Outside the image the answer is black.
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return colour;
  const size_t at = (static_cast<size_t>(y) * mWidth + x) * 3;
  colour.r = mRgb[at];
  colour.g = mRgb[at + 1];
  colour.b = mRgb[at + 2];
  return colour;
}

ScreenshotPixels::Rgb ScreenshotPixels::mean(int x0, int y0, int x1, int y1) const {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, mWidth);
  y1 = std::min(y1, mHeight);
  Rgb sum;
  // A rectangle with nothing left after clipping gives black instead of a division by zero.
  if (x1 <= x0 || y1 <= y0) return sum;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb p = at(x, y);
      sum.r += p.r;
      sum.g += p.g;
      sum.b += p.b;
    }
  }
  const float count = static_cast<float>((x1 - x0) * (y1 - y0));
  sum.r /= count;
  sum.g /= count;
  sum.b /= count;
  return sum;
}

int ScreenshotPixels::countCells(int columns, int rows, int bottom,
                                 const std::function<bool(int x0, int y0, int x1, int y1)>& counts) const {
  const int height = bottom < 0 || bottom > mHeight ? mHeight : bottom;
  int counted = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Multiplying before dividing makes neighbouring cells share their edges, with no gap or
      // overlap: width 10 in 3 columns cuts at 0, 3, 6 and 10.
      if (counts(column * mWidth / columns, row * height / rows, (column + 1) * mWidth / columns,
                 (row + 1) * height / rows)) {
        ++counted;
      }
    }
  }
  return counted;
}

int ScreenshotPixels::differingCells(const ScreenshotPixels& other, int columns, int rows, float tolerance,
                                     int bottom) const {
  if (mWidth != other.mWidth || mHeight != other.mHeight) return columns * rows;
  return countCells(columns, rows, bottom, [&](int x0, int y0, int x1, int y1) {
    const Rgb a = mean(x0, y0, x1, y1);
    const Rgb b = other.mean(x0, y0, x1, y1);
    // A difference exactly equal to the tolerance does not count.
    return std::fabs(a.r - b.r) > tolerance || std::fabs(a.g - b.g) > tolerance || std::fabs(a.b - b.b) > tolerance;
  });
}

int ScreenshotPixels::cellsWithSpotsBrighterThan(int columns, int rows, float brightness, int bottom) const {
  return countCells(columns, rows, bottom, [&](int x0, int y0, int x1, int y1) {
    bool spot = false;
    for (int y = y0; y < y1 && !spot; ++y) {
      for (int x = x0; x < x1 && !spot; ++x) {
        const Rgb p = at(x, y);
        spot = p.r >= brightness && p.g >= brightness && p.b >= brightness;
      }
    }
    const Rgb m = mean(x0, y0, x1, y1);
    // The mean test drops cells that are bright all over. With brightness 200, one white pixel in
    // a black 4 by 4 cell has a mean near 16 and counts; an all-white cell does not.
    return spot && !(m.r >= brightness && m.g >= brightness && m.b >= brightness);
  });
}

}  // namespace qvtest
