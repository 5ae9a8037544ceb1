// guiart OUTPUT_DIR: draws the GUI's own pictures into Targa files in the
// output directory. Every picture is white with its coverage in alpha, so
// the widgets tint it with their colours, and transparent outside its art.
// File row r is texture row r: v (t) grows with it.
//
// - txbs_outline.tga: the default texture of thick GUI lines, u along the
//   line (every column alike, so it repeats) and v across it, its alpha
//   rising softly from the two sides to full in the middle.
// - txbs_slider_notch.tga: the slider's knob. The slider maps u 0.2 to 0.8
//   across the notch and v 0.75 (its top edge) to 0.2 (its bottom edge).
// - txbs_angle_notch.tga: the angle dial's pointer. The dial maps u 0.1 to
//   0.95 across it and v 0.17 (the inner end) to 0.875 (the outer end).
// - txbs_angle_rings.tga: stretched once over a dial: the working band
//   between 30 % and 50 % of the side from the centre, with its edges and
//   a tick every 45 degrees.
// - txbs_angle_range.tga: mapped by position over a range dial, which shows
//   the part inside its wedge: the same band, filled.
#include "assets/ImageData.h"
#include "assets/Targa.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int kBytesPerPixel = 4;
constexpr double kPi = 3.14159265358979323846;
// Samples per pixel along each axis for the shapes' soft edges.
constexpr int kSamples = 4;

// The coverage (0 to 1) at a texture point.
using Coverage = std::function<double(double u, double v)>;

bool write(const std::string& folder, const char* name, int size, const Coverage& coverage) {
  ImageData image;
  image.width = size;
  image.height = size;
  image.colorDepth = kBytesPerPixel;
  image.attributeBits = 8;
  image.data = new uint8_t[static_cast<size_t>(size) * size * kBytesPerPixel];
  image.initialized = true;
  for (int row = 0; row < size; ++row) {
    for (int x = 0; x < size; ++x) {
      double sum = 0.0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double u = (x + (sx + 0.5) / kSamples) / size;
          const double v = (row + (sy + 0.5) / kSamples) / size;
          sum += coverage(u, v);
        }
      }
      uint8_t* out = image.data + (static_cast<size_t>(row) * size + x) * kBytesPerPixel;
      out[0] = out[1] = out[2] = 255;
      out[3] = static_cast<uint8_t>(std::lround(255.0 * sum / (kSamples * kSamples)));
    }
  }
  const std::string path = folder + "/" + name;
  if (!Targa::writeTarga(path.c_str(), image)) {
    std::fprintf(stderr, "guiart: could not write %s\n", path.c_str());
    return false;
  }
  return true;
}

// The line texture: 0 at both sides, 1 in the middle, a raised sine between
// (constant along u).
double outline(double, double v) { return std::sqrt(std::sin(kPi * v)); }

bool inBox(double u, double v, double u0, double u1, double v0, double v1) {
  return u0 <= u && u <= u1 && v0 <= v && v <= v1;
}

// A rounded box: the box shrunk by the radius, grown back round.
bool inRoundedBox(double u, double v, double u0, double u1, double v0, double v1, double radius) {
  const double du = std::fmax(std::fmax(u0 + radius - u, u - (u1 - radius)), 0.0);
  const double dv = std::fmax(std::fmax(v0 + radius - v, v - (v1 - radius)), 0.0);
  return inBox(u, v, u0, u1, v0, v1) && du * du + dv * dv <= radius * radius;
}

// The slider's knob: a rounded grip over the upper part of the notch's
// rectangle and a stem down to the track.
double sliderNotch(double u, double v) {
  const bool grip = inRoundedBox(u, v, 0.24, 0.76, 0.42, 0.73, 0.08);
  const bool stem = inBox(u, v, 0.45, 0.55, 0.22, 0.45);
  return grip || stem ? 1.0 : 0.0;
}

// The angle pointer: a slim triangle from a base at the inner end to a tip
// at the outer end.
double angleNotch(double u, double v) {
  const double inner = 0.19;
  const double outer = 0.86;
  if (v < inner || v > outer) return 0.0;
  const double halfWidth = 0.36 * (outer - v) / (outer - inner);
  return std::fabs(u - 0.525) <= halfWidth ? 1.0 : 0.0;
}

double radiusOf(double u, double v) { return std::hypot(u - 0.5, v - 0.5); }

constexpr double kBandInner = 0.3;
constexpr double kBandOuter = 0.5;
constexpr double kEdge = 0.015;

// The dial's rings: the band lightly filled, its edges and ticks solid.
double angleRings(double u, double v) {
  const double r = radiusOf(u, v);
  if (r < kBandInner || r > kBandOuter) return 0.0;
  if (r < kBandInner + kEdge || r > kBandOuter - kEdge) return 1.0;
  const double degrees = std::atan2(v - 0.5, u - 0.5) * 180.0 / kPi;
  const double fromTick = std::fabs(std::remainder(degrees, 45.0));
  const double tickHalfWidth = 1.5;
  if (fromTick <= tickHalfWidth && r > kBandOuter - 0.06) return 1.0;
  return 0.3;
}

// The range's picture: the band filled.
double angleRange(double u, double v) {
  const double r = radiusOf(u, v);
  return r >= kBandInner && r <= kBandOuter ? 1.0 : 0.0;
}

// The seven segments of a digit, in the box u 0.25 to 0.75, v 0.1 (top)
// to 0.9: a top, b top right, c bottom right, d bottom, e bottom left,
// f top left, g middle.
enum Segment { kA = 1, kB = 2, kC = 4, kD = 8, kE = 16, kF = 32, kG = 64 };

double segments(double u, double v, int lit) {
  const double left = 0.25, right = 0.75, top = 0.1, middle = 0.5, bottom = 0.9, half = 0.05;
  const bool on = ((lit & kA) && inRoundedBox(u, v, left, right, top, top + 2 * half, half)) ||
                  ((lit & kG) && inRoundedBox(u, v, left, right, middle - half, middle + half, half)) ||
                  ((lit & kD) && inRoundedBox(u, v, left, right, bottom - 2 * half, bottom, half)) ||
                  ((lit & kF) && inRoundedBox(u, v, left, left + 2 * half, top, middle + half, half)) ||
                  ((lit & kB) && inRoundedBox(u, v, right - 2 * half, right, top, middle + half, half)) ||
                  ((lit & kE) && inRoundedBox(u, v, left, left + 2 * half, middle - half, bottom, half)) ||
                  ((lit & kC) && inRoundedBox(u, v, right - 2 * half, right, middle - half, bottom, half));
  return on ? 1.0 : 0.0;
}

// u 0 is the left edge as the multi-state button shows the texture.
double digitOne(double u, double v) { return segments(u, v, kB | kC); }
double digitTwo(double u, double v) { return segments(u, v, kA | kB | kG | kE | kD); }
double digitThree(double u, double v) { return segments(u, v, kA | kB | kG | kC | kD); }

// Whether the point lies within the half width of the segment from (u0, v0)
// to (u1, v1).
bool nearSegment(double u, double v, double u0, double v0, double u1, double v1, double halfWidth) {
  const double du = u1 - u0, dv = v1 - v0;
  const double t = std::fmax(0.0, std::fmin(1.0, ((u - u0) * du + (v - v0) * dv) / (du * du + dv * dv)));
  return std::hypot(u - (u0 + t * du), v - (v0 + t * dv)) <= halfWidth;
}

double lose(double u, double v) {
  return nearSegment(u, v, 0.2, 0.2, 0.8, 0.8, 0.07) || nearSegment(u, v, 0.8, 0.2, 0.2, 0.8, 0.07) ? 1.0 : 0.0;
}
double tie(double u, double v) {
  return inRoundedBox(u, v, 0.2, 0.8, 0.3, 0.42, 0.05) || inRoundedBox(u, v, 0.2, 0.8, 0.58, 0.7, 0.05) ? 1.0 : 0.0;
}
// A tick, its short stroke on the left; v 0 is the top.
double win(double u, double v) {
  const double x = u;
  return nearSegment(x, v, 0.18, 0.55, 0.4, 0.78, 0.07) || nearSegment(x, v, 0.4, 0.78, 0.82, 0.22, 0.07) ? 1.0
                                                                                                        : 0.0;
}

// The digits and the end-game marks are drawn with v 0 at the top, as
// they stand on the screen; the multi-state button shows texture row 0 at
// the bottom, so their files hold them with v turned over.
Coverage upright(Coverage picture) {
  return [picture](double u, double v) { return picture(u, 1.0 - v); };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: guiart OUTPUT_DIR\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool written = write(folder, "txbs_outline.tga", 32, outline);
  written = write(folder, "txbs_slider_notch.tga", 64, sliderNotch) && written;
  written = write(folder, "txbs_angle_notch.tga", 64, angleNotch) && written;
  written = write(folder, "txbs_angle_rings.tga", 128, angleRings) && written;
  written = write(folder, "txbs_angle_range.tga", 128, angleRange) && written;
  written = write(folder, "countdown_1.tga", 128, upright(digitOne)) && written;
  written = write(folder, "countdown_2.tga", 128, upright(digitTwo)) && written;
  written = write(folder, "countdown_3.tga", 128, upright(digitThree)) && written;
  written = write(folder, "endgame_lose.tga", 128, upright(lose)) && written;
  written = write(folder, "endgame_tie.tga", 128, upright(tie)) && written;
  written = write(folder, "endgame_win.tga", 128, upright(win)) && written;
  return written ? 0 : 1;
}
