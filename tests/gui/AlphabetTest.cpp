/*
 * Checks how Alphabet turns strings into queued glyph quads and how a flush draws them. The tests
 * queue text through drawString, queueString, drawStringIndexedColors or drawCaret, then read back
 * the vertex, texture and colour arrays of a font size before drawQueued empties them. The gl
 * object records OpenGL calls, which are compared as strings. Positions in GUI units become pixels
 * through the display size: 10 units are one pixel at 800 by 600, 12.5 at 640 by 480. Glyph counts
 * are exact, so a test needs empty queues at its start.
 */
#include "GuiFixture.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/Alphabet.h"
#include "gui/GuiMode.h"
#include "support/LogCapture.h"
#include "support/TargaFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qvtest::GuiTest;

std::vector<float> glyphFloats(const float* data, int glyph, int perGlyph) {
  return std::vector<float>(data + glyph * perGlyph, data + (glyph + 1) * perGlyph);
}

// The colour of a queued glyph's first vertex.
std::vector<float> glyphColor(int size, int glyph) {
  // A glyph takes 16 colour floats: four vertices of four components, alpha last.
  const float* c = Alphabet::getInstance()->glyphColors(size) + glyph * 16;
  return std::vector<float>(c, c + 4);
}

// The pen position of a queued glyph, from its first vertex.
std::pair<float, float> pen(int size, int glyph) {
  // Eight floats a glyph are four x, y corners, the top left first. Taking off the 0.375 added to
  // each coordinate gives back whole pixels.
  const float* v = Alphabet::getInstance()->glyphVertices(size) + glyph * 8;
  return {v[0] - 0.375f, v[1] - 0.375f};
}

}  // namespace

TEST_F(GuiTest, AGlyphIsQueuedAtWholePixelsWithItsCellOfTheTexture) {
  Alphabet* font = Alphabet::getInstance();
  font->drawString("A", 1000, 500, Color(255, 255, 255), 1.0f, 0);
  ASSERT_EQ(font->queuedGlyphs(0), 1);
  // 1000 by 500 units are pixel 100, 50. The corners run top left, bottom left, bottom right, top
  // right around a cell 8 wide and 9 high.
  EXPECT_EQ(glyphFloats(font->glyphVertices(0), 0, 8),
            (std::vector<float>{100.375f, 50.375f, 100.375f, 59.375f, 108.375f, 59.375f, 108.375f, 50.375f}));
  // In texels of a 128 grid, u runs from 1 to 9 and v from 127 down to 118, so the top of the
  // glyph has the larger v.
  EXPECT_EQ(glyphFloats(font->glyphTexCoords(0), 0, 8),
            (std::vector<float>{0.0078125f, 0.9921875f, 0.0078125f, 0.921875f, 0.0703125f, 0.921875f, 0.0703125f,
                                0.9921875f}));
  // Column 9 of row 5 of the large font's 256-texel grid.
  font->drawString("~", 0, 0, Color(8), 1.0f, 2);
  // Indices 0 and 4 are the left and right u, 105 and 117 texels of 256, which is the cell width
  // of 12. Indices 1 and 3 are the top and bottom v, 175 and 160, a height of 15.
  const std::vector<float> uv = glyphFloats(font->glyphTexCoords(2), 0, 8);
  EXPECT_FLOAT_EQ(uv[0], 0.41015625f);
  EXPECT_FLOAT_EQ(uv[4], 0.45703125f);
  EXPECT_FLOAT_EQ(uv[1], 0.68359375f);
  EXPECT_FLOAT_EQ(uv[3], 0.625f);
}

TEST_F(GuiTest, TextIsPlacedFromTheSavedTranslationAndFollowsNewlines) {
  Alphabet* font = Alphabet::getInstance();
  font->translate(800, 600);
  font->pushTranslation();
  // 800 by 600 units are 80 by 60 pixels; 100 units more are 10 pixels.
  font->drawString("ab\ncd", 100, 100, Color(8), 1.0f, 1);
  ASSERT_EQ(font->queuedGlyphs(1), 4) << "the newline queues nothing";
  EXPECT_EQ(pen(1, 0), std::make_pair(90.0f, 70.0f));
  // The medium font advances 7 pixels a character, from 90 to 97.
  EXPECT_EQ(pen(1, 1), std::make_pair(97.0f, 70.0f));
  EXPECT_EQ(pen(1, 2), std::make_pair(90.0f, 81.0f)) << "back to the line start, one cell lower";
  font->popTranslation();
  EXPECT_EQ(font->savedTranslationX(), 0.0f);
  font->drawString("", 0, 0, Color(8), 1.0f, 0);
  EXPECT_EQ(font->queuedGlyphs(0), 0);
}

TEST_F(GuiTest, CharactersOutsideTheLayoutUseTheSpaceCell) {
  Alphabet* font = Alphabet::getInstance();
  // The fourth character is a real space, the reference for the other three. The bytes 0x80 and
  // 0xff are negative where char is signed, so they also test a table lookup by a negative index.
  font->drawString(std::string("\t\x80\xff "), 0, 0, Color(8), 1.0f, 0);
  ASSERT_EQ(font->queuedGlyphs(0), 4);
  const std::vector<float> space = glyphFloats(font->glyphTexCoords(0), 3, 8);
  for (int glyph = 0; glyph < 3; ++glyph) EXPECT_EQ(glyphFloats(font->glyphTexCoords(0), glyph, 8), space) << glyph;
}

TEST_F(GuiTest, TheShadowFlagQueuesADarkCopyFirstOnePixelRightAndDown) {
  namedFlags().set("drawFontBG", true);
  Alphabet* font = Alphabet::getInstance();
  font->drawString("Hi", 0, 0, Color(255, 255, 0, 200), 0.5f, 0);
  ASSERT_EQ(font->queuedGlyphs(0), 4);
  // Shadow and letter alternate: index 0 is the shadow of H and index 1 is H itself. Were all
  // shadows queued first, index 1 would be the shadow of i.
  EXPECT_EQ(pen(0, 0), std::make_pair(1.0f, 1.0f));
  EXPECT_EQ(pen(0, 1), std::make_pair(0.0f, 0.0f));
  // The shadow ignores the text's alpha of 200 and scales from 255: 255 times 0.5 is 127.5, cut to
  // 127.
  EXPECT_EQ(glyphColor(0, 0),
            (std::vector<float>{52 / 255.0f, 51 / 255.0f, 97 / 255.0f, 127 / 255.0f}));
  // 200 times 0.5 is 100.
  EXPECT_EQ(glyphColor(0, 1), (std::vector<float>{1.0f, 1.0f, 0.0f, 100 / 255.0f}));
}

TEST_F(GuiTest, QueuesGrowByDoublingAndTheFlushEmptiesThem) {
  Alphabet* font = Alphabet::getInstance();
  EXPECT_EQ(font->glyphCapacity(0), 1);
  std::vector<int> capacities;
  for (int i = 0; i < 1000; ++i) {
    // queueString takes pixels, not GUI units, so the pen is expected at exactly i, 2 * i.
    font->queueString("W", i, 2 * i, Color(8), 1.0f, 0);
    if (capacities.empty() || capacities.back() != font->glyphCapacity(0)) capacities.push_back(font->glyphCapacity(0));
  }
  EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024}));
  ASSERT_EQ(font->queuedGlyphs(0), 1000);
  // Growth must carry over the glyphs already queued. Index 511 fills the last slot of the 512
  // block just before it doubles.
  for (int i : {0, 1, 511, 999}) EXPECT_EQ(pen(0, i), std::make_pair(float(i), float(2 * i))) << i;
  font->drawQueued();
  EXPECT_EQ(font->queuedGlyphs(0), 0);
  // The flush drops the glyphs but keeps the storage, so the next frame need not grow it again.
  EXPECT_EQ(font->glyphCapacity(0), 1024);
  EXPECT_EQ(gl.callsNamed({"glDrawArrays"}), (std::vector<std::string>{glCall("glDrawArrays", GL_QUADS, 0, 4000)}));
}

TEST_F(GuiTest, TheFlushDrawsEachFontsGlyphsInPixelSpaceSmallFirst) {
  Alphabet* font = Alphabet::getInstance();
  font->drawString("L", 0, 0, Color(8), 1.0f, 2);
  font->drawString("ss", 0, 0, Color(8), 1.0f, 0);
  font->drawQueued();
  // The large glyph was queued first, yet the small font's two glyphs (8 vertices) are drawn
  // before it. One projection serves both fonts, with y growing downwards, and the empty medium
  // queue causes no draw call.
  EXPECT_EQ(gl.callsNamed({"glOrtho", "glDrawArrays"}),
            (std::vector<std::string>{glCall("glOrtho", 0.0, 800.0, 600.0, 0.0, -1.0, 1.0),
                                      glCall("glDrawArrays", GL_QUADS, 0, 8), glCall("glDrawArrays", GL_QUADS, 0, 4)}));
  gl.clear();
  font->drawQueued();
  EXPECT_EQ(gl.count("glDrawArrays"), 0) << "nothing queued, nothing drawn";
}

TEST_F(GuiTest, BadPaletteIndicesDrawWhiteAndNeverThrow) {
  Alphabet* font = Alphabet::getInstance();
  // The index string below is built with an explicit length of 4, because its last byte is zero
  // and would otherwise end it after three.
  const std::vector<Color> palette = {Color(255, 0, 0, 100), Color(0, 255, 0)};
  // 1 is green, 2 is past the end, -1 is a negative signed byte, and the
  // last character has no index at all.
  EXPECT_NO_THROW(font->drawStringIndexedColors("abcde", std::string("\x01\x02\xff\x00", 4), palette, 0.5f, 0, 0, 0));
  ASSERT_EQ(font->queuedGlyphs(0), 5);
  const std::vector<float> white = {1.0f, 1.0f, 1.0f, 127 / 255.0f};
  EXPECT_EQ(glyphColor(0, 0), (std::vector<float>{0.0f, 1.0f, 0.0f, 127 / 255.0f}));
  EXPECT_EQ(glyphColor(0, 1), white);
  EXPECT_EQ(glyphColor(0, 2), white);
  // Index 0 is a valid entry, not a terminator: red with alpha 100 times 0.5, which is 50.
  EXPECT_EQ(glyphColor(0, 3), (std::vector<float>{1.0f, 0.0f, 0.0f, 50 / 255.0f}));
  EXPECT_EQ(glyphColor(0, 4), white);
}

TEST_F(GuiTest, SizesAreMeasuredInPixelsAndGuiUnitsAndCheckedAgainstTheThreeFonts) {
  Alphabet* font = Alphabet::getInstance();
  // The last character counts with its whole cell and those before it with the advance: 6 + 8 is
  // 14 for the small font. No characters must give 0, not a leftover cell minus an advance.
  EXPECT_EQ(font->textWidthPixels(2, 0), 14);
  EXPECT_EQ(font->textWidthPixels(0, 0), 0);
  EXPECT_EQ(font->textWidthPixels(80, 2), 12 + 79 * 9);
  EXPECT_EQ(font->cellHeightPixels(1), 11);
  EXPECT_FLOAT_EQ(font->cellHeight(1), 110.0f);
  EXPECT_FLOAT_EQ(font->textWidth(2, 0), 140.0f);
  EXPECT_EQ(Alphabet::checkFontSize(2).layout.cellWidth, 12);
  EXPECT_STREQ(Alphabet::checkFontSize(2).layout.name, "Large");
  for (int bad : {3, -1, 1000}) {
    try {
      Alphabet::checkFontSize(bad);
      // ADD_FAILURE records the failure without leaving the loop, so the remaining bad sizes are
      // still tried.
      ADD_FAILURE() << bad << " was accepted";
    } catch (const std::range_error& error) {
      EXPECT_STREQ(error.what(), "Alphabet::FONTSIZE");
    }
  }
  EXPECT_THROW(font->drawString("x", 0, 0, Color(8), 1.0f, 3), std::range_error);
  // The size is checked before anything is queued, so a rejected call leaves all three queues
  // untouched.
  EXPECT_EQ(font->queuedGlyphs(0) + font->queuedGlyphs(1) + font->queuedGlyphs(2), 0);
}

TEST_F(GuiTest, TheCaretStandsBeforeItsColumnAsTheVerticalLineGlyph) {
  Alphabet* font = Alphabet::getInstance();
  namedFlags().set("drawFontBG", true);
  // Small font at 800 by 600: a cell is 80 by 90 units, an advance 60.
  font->drawCaret(1, 0, 1000, 1000, Color(8), 1.0f, 0);
  font->drawCaret(0, 2, 1000, 1000, Color(8), 1.0f, 0);
  ASSERT_EQ(font->queuedGlyphs(0), 2) << "no shadow for the caret";
  // The first two arguments are row, then column. Row 1 puts y at 100 + 9, and the bar stands 2
  // pixels left of its column: 100 - 2 is 98, and for column 2, 100 + 2 * 6 - 2 is 110.
  EXPECT_EQ(pen(0, 0), std::make_pair(98.0f, 109.0f));
  EXPECT_EQ(pen(0, 1), std::make_pair(110.0f, 100.0f));
  EXPECT_EQ(glyphFloats(font->glyphTexCoords(0), 0, 8)[0],
            static_cast<float>(6 * 9 + 1) / 128.0f) << "the bar's cell: column 6 of row 7";
}

TEST_F(GuiTest, TheLargestFontThatFitsTheGridIsChosen) {
  Alphabet* font = Alphabet::getInstance();
  display.setSize(640, 480, 16);
  // 19 pixels a row; 80 large characters need 723 > 640, medium ones 562.
  EXPECT_EQ(font->getFontToFitConsole(8000, 6000, 80, 25), 1);
  display.setSize(1024, 768, 16);
  // The box is 128 pixels wide here. Twenty small characters need 8 + 19 * 6 = 122, medium ones 9
  // + 19 * 7 = 142, so only the small font fits.
  EXPECT_EQ(font->getFontToFitConsole(1000, 300, 20, 1), 0);
  EXPECT_EQ(font->getFontToFitConsole(8000, 6000, 10, 10), 2);
}

TEST_F(GuiTest, AGridNoFontFitsIsReportedWithSuggestionsAndGetsTheSmallFont) {
  Alphabet* font = Alphabet::getInstance();
  display.setSize(640, 480, 16);
  qvtest::LogCapture log("e");
  // The small font is also the answer when it fits, so only the log tells the two cases apart. At
  // this size the box is 80 by 24 pixels and 20 small characters need 122.
  EXPECT_EQ(font->getFontToFitConsole(1000, 300, 20, 1), 0);
  const std::vector<std::string> lines = log.lines();
  // This has to be an ASSERT, since the range below would run past the end of a shorter log. For
  // the small font, 13 characters take 8 + 12 * 6 = 80 pixels, and the suggested box is 122 * 12.5
  // = 1525 by 9 * 12.5 = 112.5 units, cut to 112.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"Alphabet::getFontToFitConsole: can't put 20x1 chars into 1000x300 space",
                                      "For Small font, try 13x2 chars, or 1525x112 box",
                                      "For Medium font, try 11x2 chars, or 1775x137 box",
                                      "For Large font, try 8x1 chars, or 2287x187 box"}));
  // No rows at all count as one row and no box at all fits nothing.
  log.clear();
  EXPECT_EQ(font->getFontToFitConsole(8000, 6000, 10, 0), 2);
  EXPECT_EQ(font->getFontToFitConsole(8000, 6000, 10, -3), 2);
  EXPECT_EQ(font->getFontToFitConsole(0, 0, 1, 1), 0);
  EXPECT_TRUE(log.contains("can't put 1x1 chars into 0x0 space"));
}

TEST_F(GuiTest, PositionsAndSizesFromLayoutsOutsideAnyScreenStayDefined) {
  // Layouts and scripts may give any float and any int: text far away, not
  // a number, or a grid of more columns than an int can measure.
  Alphabet* font = Alphabet::getInstance();
  // Close to the largest finite float, so scaling it can overflow. Converting a float outside the
  // int range to int is undefined in C++, hence the need for a clamped conversion.
  const float far = 3.0e38f;
  font->drawString("ab", far, -far, Color(8), 1.0e30f, 0);
  font->drawString("ab", std::nanf(""), 0.0f, Color(8), 1.0f, 0);
  // Starting at the largest int, the advance to the second letter would overflow a plain signed
  // addition. The smallest int is written as a subtraction because 2147483648 does not fit an int
  // literal.
  font->queueString("abc", 2147483647, -2147483647 - 1, Color(8), 1.0f, 0);
  ASSERT_EQ(font->queuedGlyphs(0), 7);
  EXPECT_EQ(pen(0, 2), std::make_pair(0.0f, 0.0f)) << "not a number counts as 0";
  EXPECT_EQ(glyphColor(0, 0)[3], 1.0f) << "an alpha scale past 1 stops at opaque";
  // The width stops at the largest int instead of wrapping to a negative number, which would seem
  // to fit any box.
  EXPECT_EQ(font->textWidthPixels(2147483647, 2), 2147483647);
  EXPECT_EQ(font->getFontToFitConsole(8000, 6000, 2147483647, 2147483647), 0);
  // Conversion cuts towards zero, so -2.5 gives -2 and not -3.
  EXPECT_EQ(gui::truncateToInt(-2.5f), -2);
  EXPECT_EQ(gui::truncateToInt(1.0e20f), 2147483647);
}

TEST_F(GuiTest, FontTexturesAreClampedAndUnfilteredWhileOtherTexturesKeepTheIdealParameters) {
  for (const char* name : {"textures/font_small2.tga", "textures/font_medium2.tga", "textures/font_large2.tga"}) {
    qvtest::fileTargaOfColour(name, 128, 128, {255, 255, 255, 128});
  }
  // These values are the opposite of what the fonts use, so the checks after getInstance can tell
  // whether the shared settings were put back.
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  Alphabet* font = Alphabet::getInstance();
  EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR) << "restored";
  EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S), GL_REPEAT) << "restored";
  graphics::Texture* small = TextureManager::getTexture(font->textureHandle(0));
  ASSERT_NE(small, nullptr);
  // A texture already uploaded would not set its parameters again. Uncaching it makes the flush
  // upload it, and clearing gl leaves only the calls from that flush.
  if (!small->isNotCached()) small->uncache();
  gl.clear();
  font->drawString("A", 0, 0, Color(8), 1.0f, 0);
  font->drawQueued();
  const std::vector<std::string> parameters = gl.callsNamed({"glTexParameteri"});
  // Each expected call is searched for on its own, so the order of the calls and any extra ones do
  // not matter.
  for (const std::string& expected :
       {glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP),
        glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP),
        glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST),
        glCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)}) {
    EXPECT_NE(std::find(parameters.begin(), parameters.end(), expected), parameters.end()) << expected;
  }
  EXPECT_FALSE(small->isNotCached()) << "the flush uploads the font it draws with";
}
