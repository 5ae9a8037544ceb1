// splashart OUTPUT_DIR: draws the loading screen's pictures (the opening
// logo, the title, the maker's logo, two scenes and the version digits) into
// Targa files in the output directory. Every picture is drawn from shapes
// and the message screen's built-in font, so the same build always makes
// the same files.
#include "Canvas.h"
#include "util/linux/vesk_messagefont.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};

// The version digits: a 4 by 4 grid of cells, the bottom row first, as the
// loading screen looks characters up.
Canvas numbers() {
  constexpr int kSize = 256;
  constexpr int kCells = 4;
  constexpr int kCell = kSize / kCells;
  constexpr int kScale = 7;
  const char* const grid[kCells] = {"KLMW", "90.-", "5678", "1234"};
  Canvas canvas(kSize, kSize, kBlack);
  for (int row = 0; row < kCells; ++row) {
    const int top = kSize - (row + 1) * kCell;
    for (int column = 0; column < kCells; ++column) {
      const std::string character(1, grid[row][column]);
      const int x = column * kCell + (kCell - kVeskGlyphSize * kScale) / 2;
      const int y = top + (kCell - kVeskGlyphSize * kScale) / 2;
      canvas.text(character, x, y, kScale, kWhite);
    }
  }
  return canvas;
}

Canvas openingLogo() {
  Canvas canvas(256, 256, kBlack);
  canvas.verticalGradient({40, 10, 60}, {5, 0, 15});
  canvas.ring(128, 110, 70, 82, {210, 170, 255});
  canvas.ring(128, 110, 44, 52, {150, 110, 220});
  canvas.fillTriangle(128, 58, 88, 150, 168, 150, {230, 200, 255});
  const std::string name = "VESK";
  canvas.text(name, 128 - Canvas::textWidth(name, 5) / 2, 200, 5, kWhite);
  return canvas;
}

// 256 by 128: textures are powers of two up to 256 wide.
Canvas title() {
  Canvas canvas(256, 128, kBlack);
  canvas.verticalGradient({10, 20, 70}, {240, 120, 40});
  // A ridge of hills along the bottom.
  for (int peak = 0; peak < 6; ++peak) {
    const int x = peak * 50 - 10;
    canvas.fillTriangle(x, 128, x + 30, 85 + (peak % 3) * 7, x + 65, 128, {30, 20, 40});
  }
  const std::string name = "QUINTAVER";
  const int width = Canvas::textWidth(name, 3);
  canvas.text(name, (256 - width) / 2 + 2, 27, 3, {60, 20, 10});
  canvas.text(name, (256 - width) / 2, 25, 3, {255, 230, 160});
  return canvas;
}

Canvas makerLogo() {
  Canvas canvas(128, 128, kBlack);
  canvas.fillDisc(64, 54, 40, {110, 30, 90});
  canvas.fillDisc(52, 42, 10, {190, 90, 170});
  canvas.fillTriangle(64, 10, 58, 22, 76, 16, {60, 140, 50});
  const std::string name = "PLUMTREX";
  canvas.text(name, 64 - Canvas::textWidth(name, 2) / 2, 106, 2, kWhite);
  return canvas;
}

// A hover vehicle crossing dunes by day.
Canvas dayScene() {
  Canvas canvas(256, 256, kBlack);
  canvas.verticalGradient({90, 150, 230}, {250, 220, 150});
  canvas.fillDisc(200, 50, 22, {255, 250, 200});
  canvas.fillTriangle(-40, 256, 90, 160, 220, 256, {210, 170, 100});
  canvas.fillTriangle(100, 256, 230, 180, 330, 256, {190, 150, 80});
  canvas.fillRect(70, 150, 170, 172, {70, 70, 90});
  canvas.fillTriangle(170, 150, 200, 161, 170, 172, {70, 70, 90});
  canvas.fillRect(95, 136, 135, 150, {120, 160, 200});
  canvas.fillRect(80, 178, 160, 182, {40, 40, 40});
  return canvas;
}

// An arena tower under the night sky.
Canvas nightScene() {
  Canvas canvas(256, 256, kBlack);
  canvas.verticalGradient({5, 5, 30}, {40, 30, 80});
  for (int star = 0; star < 40; ++star) canvas.set((star * 73) % 256, (star * 37) % 150, kWhite);
  canvas.fillDisc(60, 60, 18, {230, 230, 210});
  canvas.fillDisc(68, 54, 16, {12, 10, 40});
  canvas.fillRect(0, 210, 256, 256, {25, 25, 35});
  canvas.fillRect(150, 90, 180, 210, {60, 60, 80});
  canvas.fillTriangle(145, 90, 165, 60, 185, 90, {90, 90, 120});
  canvas.fillRect(160, 110, 170, 120, {255, 200, 60});
  canvas.fillRect(160, 140, 170, 150, {255, 200, 60});
  return canvas;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: splashart OUTPUT_DIR\n");
    return 2;
  }
  const std::string folder = argv[1];
  if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "splashart: cannot make %s: %s\n", folder.c_str(), std::strerror(errno));
    return 1;
  }
  struct Picture {
    const char* name;
    Canvas (*draw)();
  };
  // Lower-case file names: the texture manager asks for lower-cased paths,
  // and a loose folder that no archive indexes is searched by exact name.
  const Picture pictures[] = {{"vesklogo.tga", &openingLogo}, {"quintaver.tga", &title},
                              {"plumtrex.tga", &makerLogo},   {"splasha.tga", &dayScene},
                              {"splashb.tga", &nightScene},   {"numbers.tga", &numbers}};
  for (const Picture& picture : pictures) {
    if (!picture.draw().writeTarga(folder + "/" + picture.name)) return 1;
  }
  return 0;
}
