/*
 * Turns a text list of texture descriptions into pixels in memory, and those into Targa files. For
 * each line, generate works out the frames from the name, blends the values for each frame and has
 * paint fill a Picture; writeAll later repacks the pixels for the file. Trouble with the list is
 * thrown as a Fault and caught in generate, so callers see just a bool and a message.
 */
#include "texgen/TextureGenerator.h"

#include "assets/ImageData.h"
#include "assets/Targa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace {

constexpr int kMaxSize = 256;
constexpr int kMaxFrames = 99;

// Carries the reason without the place: generate's catch puts the line number in front.
struct Fault {
  std::string text;
};

// v & (v - 1) clears the lowest set bit, so a power of two leaves nothing: 64 & 63 is 0, 96 & 95
// is 64. Zero would pass that test too, hence v >= 1.
bool powerOfTwo(int v) { return v >= 1 && v <= kMaxSize && (v & (v - 1)) == 0; }

uint8_t byteOf(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

// paint indexes the values by fixed positions, so the count must be checked before the first
// access.
void need(const std::vector<float>& v, size_t count, const std::string& kind) {
  if (v.size() != count) throw Fault{kind + " takes " + std::to_string(count) + " values"};
}

// Line art on a square of 0 to 1 each way, v up from the first row: strokes
// along segments (a segment of no length is a dot) and around circles, their
// edges smoothed over a texel.
struct Drawing {
  // half is half the line's width, or a dot's whole radius: coverage compares it with the distance
  // from the centre line.
  struct Stroke {
    float ax, ay, bx, by, half;
  };
  struct Ring {
    float x, y, radius, half;
  };
  std::vector<Stroke> strokes;
  std::vector<Ring> rings;

  void line(float ax, float ay, float bx, float by, float width) { strokes.push_back({ax, ay, bx, by, width / 2}); }
  void dot(float x, float y, float radius) { strokes.push_back({x, y, x, y, radius}); }
  void circle(float x, float y, float radius, float width) { rings.push_back({x, y, radius, width / 2}); }
  // A line of dashes as long as the gaps between them.
  void dashes(float ax, float ay, float bx, float by, float width, int count) {
    // count dashes and count - 1 gaps make 2 * count - 1 equal parts, so both ends are drawn: 3
    // dashes cover 0 to 1/5, 2/5 to 3/5 and 4/5 to 1.
    for (int i = 0; i < count; ++i) {
      const float t0 = float(2 * i) / float(2 * count - 1), t1 = float(2 * i + 1) / float(2 * count - 1);
      line(ax + t0 * (bx - ax), ay + t0 * (by - ay), ax + t1 * (bx - ax), ay + t1 * (by - ay), width);
    }
  }

  // How much of the texel around (u, v), texel wide, the drawing covers.
  float coverage(float u, float v, float texel) const {
    // The largest coverage wins instead of the sum, so crossing strokes do not thicken each
    // other's smoothed edges.
    float best = 0;
    const auto take = [&](float distance, float half) {
      // A texel centred on the edge gets 0.5; half a texel further in gives 1, half a texel
      // further out 0.
      best = std::max(best, std::clamp((half - distance) / texel + 0.5f, 0.0f, 1.0f));
    };
    for (const Stroke& s : strokes) {
      // length is the squared length, which the projection below divides by, so no root is needed.
      const float dx = s.bx - s.ax, dy = s.by - s.ay, length = dx * dx + dy * dy;
      // t is the nearest point along the segment. Clamping it gives strokes round ends, and a dot
      // takes 0 to avoid dividing by zero.
      const float t = length > 0 ? std::clamp(((u - s.ax) * dx + (v - s.ay) * dy) / length, 0.0f, 1.0f) : 0.0f;
      take(std::hypot(u - s.ax - t * dx, v - s.ay - t * dy), s.half);
    }
    // The distance is to the circle's line, not its centre, so the inside stays unpainted.
    for (const Ring& r : rings) take(std::fabs(std::hypot(u - r.x, v - r.y) - r.radius), r.half);
    return best;
  }
};

// A clock face: its rim, the twelve hour marks (the quarters bolder), the
// minute hand at twelve and the hour hand at four.
Drawing clockFace() {
  constexpr float kPi = 3.14159265f;
  Drawing d;
  d.circle(0.5f, 0.5f, 0.42f, 0.06f);
  for (int hour = 0; hour < 12; ++hour) {
    // Sine goes to x and cosine to y, so angles run clockwise from twelve: hour 3 puts its mark at
    // x 0.79 to 0.85, y 0.5.
    const float a = hour * kPi / 6, c = std::cos(a), s = std::sin(a);
    d.line(0.5f + 0.29f * s, 0.5f + 0.29f * c, 0.5f + 0.35f * s, 0.5f + 0.35f * c, hour % 3 == 0 ? 0.05f : 0.025f);
  }
  d.line(0.5f, 0.5f, 0.5f, 0.8f, 0.045f);
  d.line(0.5f, 0.5f, 0.5f + 0.2f * std::sin(4 * kPi / 6), 0.5f + 0.2f * std::cos(4 * kPi / 6), 0.065f);
  d.dot(0.5f, 0.5f, 0.05f);
  return d;
}

// A relay's symbol: above, an open switch between two contacts on a line
// across; below, its coil, a box crossed corner to corner, and the dashed
// link from the coil to the switch's lever.
Drawing relaySymbol() {
  Drawing d;
  d.line(0.04f, 0.7f, 0.3f, 0.7f, 0.05f);
  d.line(0.7f, 0.7f, 0.96f, 0.7f, 0.05f);
  d.dot(0.3f, 0.7f, 0.055f);
  d.dot(0.7f, 0.7f, 0.055f);
  // The lever ends at v 0.88, well above the right contact at 0.7, which is what shows the switch
  // as open.
  d.line(0.3f, 0.7f, 0.68f, 0.88f, 0.05f);
  d.line(0.28f, 0.1f, 0.72f, 0.1f, 0.05f);
  d.line(0.72f, 0.1f, 0.72f, 0.38f, 0.05f);
  d.line(0.72f, 0.38f, 0.28f, 0.38f, 0.05f);
  d.line(0.28f, 0.38f, 0.28f, 0.1f, 0.05f);
  d.line(0.28f, 0.1f, 0.72f, 0.38f, 0.04f);
  d.dashes(0.5f, 0.42f, 0.5f, 0.76f, 0.035f, 3);
  return d;
}

// Needs p's width and height set; fills rgba and sets alpha for the kinds with transparency. The
// others leave it false, and writeAll then stores three bytes a texel.
void paint(const std::string& kind, const std::vector<float>& v, TextureGenerator::Picture& p) {
  p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
  auto put = [&](int x, int y, float r, float g, float b, float a) {
    uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    px[0] = byteOf(r), px[1] = byteOf(g), px[2] = byteOf(b), px[3] = byteOf(a);
  };
  if (kind == "solid") {
    // Three values mean opaque; any other count must be four.
    if (v.size() != 3) need(v, 4, kind);
    p.alpha = v.size() == 4;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) put(x, y, v[0], v[1], v[2], p.alpha ? v[3] : 255);
  } else if (kind == "checker") {
    need(v, 7, kind);
    // The fraction is dropped, so 0.5 becomes 0 and is refused below, before it could divide by
    // zero.
    const int cell = static_cast<int>(v[0]);
    if (cell < 1) throw Fault{"checker cell is 1 or more"};
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        // o is the offset of the colour: with cell 8, texel (8, 0) gives 3, the second colour, and
        // (8, 8) gives 0, the first.
        const int o = ((x / cell + y / cell) % 2) * 3;
        put(x, y, v[1 + o], v[2 + o], v[3 + o], 255);
      }
  } else if (kind == "gradient") {
    if (v.size() < 8 || v.size() % 4 != 0) throw Fault{"gradient takes two or more stops of v r g b"};
    // Equal neighbours are allowed and make a hard edge between two colours.
    for (size_t i = 4; i < v.size(); i += 4)
      if (v[i] < v[i - 4]) throw Fault{"gradient stops go up in v"};
    for (int y = 0; y < p.height; ++y) {
      const float t = (y + 0.5f) / p.height;
      // s is the start of the lower stop of a pair. The search ends at the last pair, so s + 7
      // stays inside the list: three stops allow s 0 or 4.
      size_t s = 0;
      while (s + 8 < v.size() && t >= v[s + 4]) s += 4;
      const float span = v[s + 4] - v[s];
      // Rows outside the stops take the nearest end's colour; a pair without span switches at once
      // instead of dividing by zero.
      const float f = span > 0 ? std::clamp((t - v[s]) / span, 0.0f, 1.0f) : (t < v[s] ? 0.0f : 1.0f);
      for (int x = 0; x < p.width; ++x)
        put(x, y, v[s + 1] + f * (v[s + 5] - v[s + 1]), v[s + 2] + f * (v[s + 6] - v[s + 2]),
            v[s + 3] + f * (v[s + 7] - v[s + 3]), 255);
    }
  } else if (kind == "stripe") {
    // A gradient along the width: the pattern a line texture runs along.
    if (v.size() < 8 || v.size() % 4 != 0) throw Fault{"stripe takes two or more stops of u r g b"};
    for (size_t i = 4; i < v.size(); i += 4)
      if (v[i] < v[i - 4]) throw Fault{"stripe stops go up in u"};
    // Columns are the outer loop here, so the stops are searched once for each column.
    for (int x = 0; x < p.width; ++x) {
      const float t = (x + 0.5f) / p.width;
      size_t s = 0;
      while (s + 8 < v.size() && t >= v[s + 4]) s += 4;
      const float span = v[s + 4] - v[s];
      const float f = span > 0 ? std::clamp((t - v[s]) / span, 0.0f, 1.0f) : (t < v[s] ? 0.0f : 1.0f);
      for (int y = 0; y < p.height; ++y)
        put(x, y, v[s + 1] + f * (v[s + 5] - v[s + 1]), v[s + 2] + f * (v[s + 6] - v[s + 2]),
            v[s + 3] + f * (v[s + 7] - v[s + 3]), 255);
    }
  } else if (kind == "arrow") {
    // A solid triangle on a clear ground, its point at the middle of the
    // right edge and its base along the left edge.
    need(v, 3, kind);
    p.alpha = true;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const float u = (x + 0.5f) / p.width, t = (y + 0.5f) / p.height;
        // The half height shrinks from 0.5 at the base to 0 at the point: at u 0.5 the triangle
        // spans t 0.25 to 0.75.
        const bool inside = std::fabs(t - 0.5f) <= 0.5f * (1.0f - u);
        put(x, y, v[0], v[1], v[2], inside ? 255 : 0);
      }
  } else if (kind == "dot") {
    need(v, 3, kind);
    p.alpha = true;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const float dx = (x + 0.5f) / p.width * 2 - 1, dy = (y + 0.5f) / p.height * 2 - 1;
        // Without the limit the corners, where d nears 1.41, would become visible again, since the
        // square below rises past 1.
        const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        const float a = (1 - d) * (1 - d);
        put(x, y, v[0], v[1], v[2], 255 * a);
      }
  } else if (kind == "clock" || kind == "relay") {
    // Line art in the second colour on the first.
    need(v, 6, kind);
    const Drawing drawing = kind == "clock" ? clockFace() : relaySymbol();
    // The shorter side sets the smoothing width: 64 by 32 uses 1/32.
    const float texel = 1.0f / static_cast<float>(std::min(p.width, p.height));
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const float c = drawing.coverage((x + 0.5f) / p.width, (y + 0.5f) / p.height, texel);
        put(x, y, v[0] + c * (v[3] - v[0]), v[1] + c * (v[4] - v[1]), v[2] + c * (v[5] - v[2]), 255);
      }
  } else {
    throw Fault{"unknown kind '" + kind + "'"};
  }
}

// The frame count of an animated name (ends in "_aNN.tga"), or -1.
int lastFrame(const std::string& name) {
  const size_t l = name.size();
  // Positions count from the end: "x_a07.tga" has '_' at 1 and its digits at 3 and 4, and answers
  // 7, meaning eight frames. The length test must come first, as l - 8 is unsigned.
  if (l < 8 || name[l - 8] != '_' || name[l - 7] != 'a' || name.compare(l - 4, 4, ".tga") != 0) return -1;
  // "_a" in this place claims the name as animated, so "wall_ash.tga" is refused, not treated as a
  // still.
  if (!std::isdigit(static_cast<unsigned char>(name[l - 6])) || !std::isdigit(static_cast<unsigned char>(name[l - 5])))
    throw Fault{"an animated name ends in _a and two digits"};
  return (name[l - 6] - '0') * 10 + (name[l - 5] - '0');
}

}  // namespace

// Appends to out and stops at the first bad line; pictures made before it stay there.
bool TextureGenerator::generate(const std::string& list, std::vector<Picture>& out, std::string& error) {
  std::istringstream in(list);
  std::string line;
  int lineNo = 0;
  try {
    while (std::getline(in, line)) {
      // Counted before blank and comment lines are skipped, so messages match the list's own
      // numbering.
      ++lineNo;
      const size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      std::istringstream words(line);
      std::string name, kind;
      if (!(words >> name)) continue;
      int width = 0, height = 0;
      if (!(words >> kind >> width >> height)) throw Fault{"NAME KIND WIDTH HEIGHT VALUES..."};
      if (!powerOfTwo(width) || !powerOfTwo(height)) throw Fault{"sizes are powers of two up to 256"};
      if (name.find('/') != std::string::npos || name.size() < 5 || name.compare(name.size() - 4, 4, ".tga") != 0)
        throw Fault{"a texture is named NAME.tga, without folders"};
      std::vector<float> from, to;
      bool second = false;
      for (std::string w; words >> w;) {
        // A second "to" falls through to the number check and is refused there.
        if (w == "to" && !second) {
          second = true;
          continue;
        }
        char* end = nullptr;
        const float v = std::strtof(w.c_str(), &end);
        // The whole word must be a number, so "12px" fails; strtof also accepts "inf" and "nan",
        // which isfinite turns away.
        if (end == w.c_str() || *end != '\0' || !std::isfinite(v)) throw Fault{"'" + w + "' is not a number"};
        (second ? to : from).push_back(v);
      }
      const int last = lastFrame(name);
      if (second && (last < 0 || to.size() != from.size()))
        throw Fault{"'to' is for animated names, with as many values as before it"};
      if (last > kMaxFrames) throw Fault{"too many frames"};
      // A still name has last -1 and runs once, as frame 0.
      for (int frame = 0; frame <= std::max(last, 0); ++frame) {
        Picture p;
        p.name = name;
        p.width = width;
        p.height = height;
        if (last >= 0) {
          char digits[12];
          std::snprintf(digits, sizeof digits, "%02d", frame);
          p.name[name.size() - 6] = digits[0];
          p.name[name.size() - 5] = digits[1];
        }
        std::vector<float> values = from;
        // Going from 10 to 30 over "_a04", frame 1 gets 15 and frame 4 gets 30. A lone "_a00"
        // keeps the first list, as last would divide by zero.
        if (second && last > 0)
          for (size_t i = 0; i < values.size(); ++i) values[i] += (to[i] - from[i]) * float(frame) / float(last);
        paint(kind, values, p);
        out.push_back(std::move(p));
      }
    }
  } catch (const Fault& f) {
    error = "line " + std::to_string(lineNo) + ": " + f.text;
    return false;
  }
  return true;
}

bool TextureGenerator::writeAll(const std::vector<Picture>& pictures, const std::string& folder, std::string& error) {
  // The output folder is made when it is missing, with the folders above it.
  std::error_code made;
  // An existing folder is no error, so the error code is tested and not the returned bool.
  std::filesystem::create_directories(folder, made);
  if (made) {
    error = "cannot make the folder " + folder + ": " + made.message();
    return false;
  }
  for (const Picture& p : pictures) {
    ImageData image;
    image.width = p.width;
    image.height = p.height;
    image.colorDepth = p.alpha ? 4 : 3;
    image.attributeBits = p.alpha ? 8 : 0;
    image.data = new uint8_t[static_cast<size_t>(image.byteCount())];
    image.initialized = true;
    const size_t count = static_cast<size_t>(p.width) * p.height;
    for (size_t i = 0; i < count; ++i) {
      uint8_t* out = image.data + i * image.colorDepth;
      const uint8_t* in = &p.rgba[i * 4];
      // Targa stores blue before green and red, so the outer two swap.
      out[0] = in[2], out[1] = in[1], out[2] = in[0];
      if (p.alpha) out[3] = in[3];
    }
    // The picture writer takes a relative name as one in the preferences
    // folder; the author's folder is relative to where texgen runs.
    const std::string path = folder + "/" + p.name;
    const std::string temp = std::filesystem::absolute(path).string() + ".tmp";
    // The rename runs only after a complete write, so a failed write leaves any earlier file of
    // that name alone. Files already renamed stay when a later one fails.
    if (!Targa::writeTarga(temp.c_str(), image) || std::rename(temp.c_str(), path.c_str()) != 0) {
      std::remove(temp.c_str());
      error = "cannot write " + path;
      return false;
    }
  }
  return true;
}
