/*
 * Turns the bytes of a model file into readable text in one pass from front to back. The dump
 * steps from chunk header to chunk header by the stored lengths, and a Cursor limited to one
 * chunk's data picks out names and counts. A count that fails its check ends the details on that
 * line, while a bad chunk length ends the whole listing.
 */
#include "cobwrite/CobDump.h"

#include <cstring>
#include <sstream>

namespace {

constexpr size_t kHeaderLength = 32;
constexpr size_t kChunkHeaderLength = 20;

class Cursor {
public:
  Cursor(const std::vector<uint8_t>& data, size_t pos, size_t end) : mData(data), mPos(pos), mEnd(end) {}
  // Testing mPos first keeps the unsigned subtraction from wrapping. Neither u nor skip checks for
  // itself, so the room must be established before they run.
  bool has(size_t n) const { return mPos <= mEnd && mEnd - mPos >= n; }
  uint32_t u(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(mData[mPos + i]) << (8 * i);
    mPos += bytes;
    return v;
  }
  bool name(std::string& out, bool dupecount) {
    if (!has(dupecount ? 4 : 2)) return false;
    if (dupecount) u(2);
    const uint32_t n = u(2);
    if (!has(n)) return false;
    out.assign(reinterpret_cast<const char*>(&mData[mPos]), n);
    mPos += n;
    return true;
  }
  void skip(size_t n) { mPos += n; }

private:
  const std::vector<uint8_t>& mData;
  size_t mPos, mEnd;
};

}  // namespace

std::string CobDump::dump(const std::vector<uint8_t>& file) {
  std::ostringstream out;
  if (file.size() < kHeaderLength) return "file shorter than its header\n";
  out << "header '" << std::string(file.begin(), file.begin() + kHeaderLength - 1) << "'\n";
  size_t pos = kHeaderLength;
  while (pos < file.size()) {
    if (file.size() - pos < kChunkHeaderLength) {
      out << "cut chunk header at byte " << pos << "\n";
      break;
    }
    Cursor head(file, pos, file.size());
    std::string type(file.begin() + pos, file.begin() + pos + 4);
    // Passes the 4-byte type and the two 16-bit version numbers.
    head.skip(8);
    const int32_t id = int32_t(head.u(4)), parent = int32_t(head.u(4)), length = int32_t(head.u(4));
    out << type << " id " << id << " parent " << parent << " length " << length;
    const size_t data = pos + kChunkHeaderLength;
    // The whole chunk header is known to fit here, so the subtraction can't wrap.
    if (length < 0 || size_t(length) > file.size() - data) {
      out << " (runs past the end of the file)\n";
      break;
    }
    Cursor c(file, data, data + size_t(length));
    std::string upper = type;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    std::string text;
    if ((upper == "GROU" || upper == "POLH" || upper == "LGHT") && c.name(text, true)) {
      out << " name '" << text << "'";
      // Axes and matrix are 24 floats, 96 bytes, followed by the 32-bit vertex count.
      if (upper == "POLH" && c.has(96 + 4)) {
        c.skip(96);
        const int32_t vertices = int32_t(c.u(4));
        out << " vertices " << vertices;
        // Two vertices take 24 bytes, so 28 must remain to reach the next count.
        if (vertices >= 0 && c.has(size_t(vertices) * 12 + 4)) {
          c.skip(size_t(vertices) * 12);
          const int32_t uvs = int32_t(c.u(4));
          out << " texture vertices " << uvs;
          if (uvs >= 0 && c.has(size_t(uvs) * 8 + 4)) {
            c.skip(size_t(uvs) * 8);
            out << " faces " << int32_t(c.u(4));
          }
        }
      }
    } else if (upper == "CHAN" && c.name(text, false)) {
      std::string kind;
      if (c.name(kind, false) && c.has(4)) {
        c.skip(2);
        out << " channel '" << text << "' type '" << kind << "' keys " << int16_t(c.u(2));
      }
    }
    out << "\n";
    pos = data + size_t(length);
    // Bytes after the end chunk are not listed.
    if (upper == "END ") break;
  }
  return out.str();
}
