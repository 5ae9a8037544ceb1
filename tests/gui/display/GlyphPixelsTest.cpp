// The three fonts drawn into an 800 by 600 window of a real X server (Xvfb
// under ctest, Mesa's software renderer): every glyph of each font, alone
// at a whole-pixel position, must come out on the screen texel for texel as
// its cell in the font texture, its grey level the texture's coverage. That
// holds only with the pixel-centre offset, the flipped v axis, the right
// pitch and unfiltered texels together. Skips when no X server answers.

#include "FakeDisplay.h"
#include "GuiWindow.h"
#include "app/GLFunctions.h"
#include "app/GuiShellHooks.h"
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
