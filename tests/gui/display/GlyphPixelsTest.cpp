// The three fonts drawn into an 800 by 600 window of a real X server (Xvfb
// under ctest, Mesa's software renderer): every glyph of each font, alone
// at a whole-pixel position, must come out on the screen texel for texel as
// its cell in the font texture, its grey level the texture's coverage. That
// holds only with the pixel-centre offset, the flipped v axis, the right
// pitch and unfiltered texels together. Skips when no X server answers.

#include "FakeDisplay.h"
#include "GuiWindow.h"
#include "app/GLFunctions.h"
#include "app/ShellEngineHost.h"
#include "app/StartupValues.h"
#include "assets/ImageData.h"
#include "assets/Targa.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "gui/Alphabet.h"
#include "gui/FontLayout.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kGap = 4;
constexpr int kMargin = 10;
constexpr int kTolerance = 1;

struct Screen {
  std::vector<uint8_t> rgba;
  // Grey of the pixel (x, y) counted from the top-left corner.
  int grey(int x, int y) const { return rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4]; }
};

// Coverage of the texel (x, y) counted from the image's top-left corner; the
// rows of the file run bottom-up.
int coverage(const ImageData& image, int x, int y) {
  uint8_t r, g, b, a;
  image.getRGB(x, image.height - 1 - y, r, g, b, a);
  return a;
}


class GlyphPixels : public testing::Test {
protected:
  void SetUp() override {
    const std::string skip = openGuiWindow(display, kWidth, kHeight);
    if (!skip.empty()) GTEST_SKIP() << skip;
  }
  void TearDown() override {
    Alphabet::resetInstance();
    // SDL and its GL library stay loaded until the process ends: the leak
    // checker can then still name the libraries whose caches outlive it.
    qvgl::clearGLFunctions();
  }

  // Draws every glyph of the size on black and reads the window back.
  Screen drawAll(int size) {
    graphics::GLCalls& gl = graphics::glCalls();
    gl.glViewport(0, 0, kWidth, kHeight);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const FontLayout::Font& font = FontLayout::kFonts[size];
    Alphabet* text = Alphabet::getInstance();
    for (int p = 0; p < FontLayout::kCharacterCount; ++p) {
      int x = 0, y = 0;
      place(font, p, x, y);
      text->queueString(std::string(1, FontLayout::kCharacters[p]), x, y, Color(255, 255, 255), 1.0f, size);
    }
    text->drawQueued();
    gl.glFinish();
    Screen screen;
    screen.rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, screen.rgba.data());
    return screen;
  }

  // Each character in a grid of its own, cells kGap pixels apart.
  static void place(const FontLayout::Font& font, int p, int& x, int& y) {
    x = kMargin + (p % FontLayout::kColumns) * (font.cellWidth + kGap);
    y = kMargin + (p / FontLayout::kColumns) * (font.cellHeight + kGap);
  }

  FakeDisplay display;
};

}  // namespace

TEST_F(GlyphPixels, EveryGlyphOfEachFontReachesTheScreenTexelForTexel) {
  for (int size = 0; size < Alphabet::kSizeCount; ++size) {
    const FontLayout::Font& font = FontLayout::kFonts[size];
    SCOPED_TRACE(font.name);
    ImageData image;
    ASSERT_TRUE(Targa::readFromFile((qvtest::gameDir() + "/" + font.texture).c_str(), image));
    ASSERT_EQ(image.width, font.textureWidth);
    const Screen screen = drawAll(size);
    qvtest::keepPicture(screen.rgba, kWidth, kHeight, std::string("glyphs_") + font.name + ".tga");
    int wrong = 0;
    int inked = 0;
    for (int p = 0; p < FontLayout::kCharacterCount; ++p) {
      int x = 0, y = 0;
      place(font, p, x, y);
      const int left = FontLayout::cellLeft(font, p % FontLayout::kColumns);
      const int top = FontLayout::cellTop(font, p / FontLayout::kColumns);
      for (int ty = 0; ty < font.cellHeight; ++ty) {
        for (int tx = 0; tx < font.cellWidth; ++tx) {
          const int expected = coverage(image, left + tx, top + ty);
          const int seen = screen.grey(x + tx, y + ty);
          if (expected > 0) ++inked;
          if (std::abs(expected - seen) > kTolerance && ++wrong <= 5) {
            ADD_FAILURE() << "character " << p << " texel (" << tx << "," << ty << "): texture " << expected
                          << ", screen " << seen;
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(inked, 500) << "the glyphs have ink";
  }
}

// The mark before a completed scenario's title is a check mark in each font,
// not the arrow the face's U+2191 would draw there: its short stroke leaves
// the top left of its ink empty, its long one fills the top right, and its
// lowest ink, the point of the tick, lies left of the middle.
TEST(FontTextures, TheCompletedMarkIsACheckMarkInEveryFont) {
  const int p = static_cast<int>(std::string(FontLayout::kCharacters).find(FontLayout::kCheckMark));
  for (const FontLayout::Font& font : FontLayout::kFonts) {
    SCOPED_TRACE(font.name);
    ImageData image;
    ASSERT_TRUE(Targa::readFromFile((qvtest::gameDir() + "/" + font.texture).c_str(), image));
    const int left = FontLayout::cellLeft(font, p % FontLayout::kColumns);
    const int top = FontLayout::cellTop(font, p / FontLayout::kColumns);
    const auto ink = [&](int x, int y) { return coverage(image, left + x, top + y); };
    int x0 = font.cellWidth, y0 = font.cellHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < font.cellHeight; ++y) {
      for (int x = 0; x < font.cellWidth; ++x) {
        if (ink(x, y) < 64) continue;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
    EXPECT_GE(x1 - x0, 3) << "the mark has ink across the cell";
    EXPECT_GE(y1 - y0, 4) << "the mark is as tall as a letter";
    if (x1 < x0) continue;
    const float midX = 0.5f * (x0 + x1), midY = 0.5f * (y0 + y1);
    float total = 0, topLeft = 0, topRight = 0, lowest = 0, lowestX = 0;
    for (int y = 0; y < font.cellHeight; ++y) {
      for (int x = 0; x < font.cellWidth; ++x) {
        const float a = static_cast<float>(ink(x, y));
        total += a;
        if (y < midY && x < midX) topLeft += a;
        if (y < midY && x > midX) topRight += a;
        if (y == y1) lowest += a, lowestX += a * x;
      }
    }
    EXPECT_LT(topLeft, 0.1f * total) << "ink at the top left, as an arrow has";
    EXPECT_GT(topRight, 0.25f * total) << "no long stroke up to the right";
    EXPECT_LT(lowestX / lowest, midX) << "the lowest ink is not the tick's point";
  }
}
