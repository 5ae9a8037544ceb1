/*
 * Checks where labels put their text and in which colours. Drawing a label queues glyphs in the
 * shared Alphabet, and the tests read the corners and colours back from its arrays. The queue
 * keeps growing until resetInstance(), so a test that draws more than once resets it in between;
 * otherwise index 0 would still mean a glyph of the earlier drawing.
 */
#include "GuiFixture.h"
#include "gui/Alphabet.h"
#include "gui/ConsoleColors.h"
#include "gui/DumbText.h"
#include "gui/Label.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using qvtest::GuiTest;

namespace {

using Rgba = std::array<int, 4>;

// The colour of queued glyph i of a font, as bytes.
Rgba glyphColor(int size, int i) {
  // A glyph has four corners of four colour floats, so glyph 5 starts at float 80. The values are
  // rounded because a byte divided by 255 and multiplied back can fall just short of a whole
  // number.
  const float* c = Alphabet::getInstance()->glyphColors(size) + i * 16;
  return {static_cast<int>(std::lround(c[0] * 255)), static_cast<int>(std::lround(c[1] * 255)),
          static_cast<int>(std::lround(c[2] * 255)), static_cast<int>(std::lround(c[3] * 255))};
}

// The pixel corner of queued glyph i of a font.
std::array<float, 2> glyphCorner(int size, int i) {
  // Four corners of two floats make 8 per glyph. Taking off the 0.375 that queued vertices carry
  // leaves whole pixels to compare.
  const float* v = Alphabet::getInstance()->glyphVertices(size) + i * 8;
  return {v[0] - 0.375f, v[1] - 0.375f};
}

// Pixels of a GUI length at 800 by 600: a tenth.
float px(float units) { return std::trunc(units / 10.0f); }

}  // namespace

TEST_F(GuiTest, ALabelPlacesItsTextByTheAlignmentBits) {
  struct Case {
    int alignment;
    float across;  // 0 left, 0.5 centre, 1 right
    float down;
  };
  // The low two bits place the text across: 1 and 3 centre it, 2 puts it right. The next two place
  // it down: 4 is the middle, 8 the bottom. So 10 = 8 + 2 is bottom right.
  for (const Case& c : {Case{5, 0.5f, 0.5f}, Case{0, 0, 0}, Case{10, 1, 1}, Case{3, 0.5f, 0}, Case{2, 1, 0},
                        Case{4, 0, 0.5f}}) {
    Alphabet::resetInstance();
    Label label("abc", c.alignment, Color(255, 255, 255));
    label.setPosition(math::Position(math::Point(1000, 0, 500), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    label.setSize(4000, 1000);
    label.setAlpha(1.0f);
    label.drawSelf();
    const Alphabet* alphabet = Alphabet::getInstance();
    const int size = label.getFontSize();
    EXPECT_EQ(size, Alphabet::kLarge);
    const float w = alphabet->textWidth(3, size);
    const float h = alphabet->cellHeight(size);
    ASSERT_EQ(alphabet->queuedGlyphs(size), 3) << c.alignment;
    // The space the text leaves free is shared out by the alignment: at the right the text starts
    // at 5000 - w, in the centre half of 4000 - w goes before it.
    EXPECT_EQ(glyphCorner(size, 0), (std::array<float, 2>{px(1000 + (4000 - w) * c.across), px(500 + (1000 - h) * c.down)}))
        << c.alignment;
  }
}

TEST_F(GuiTest, ALabelDimsWhenDisabledButNotItsPaletteColours) {
  Label label("ab", 0, Color(200, 100, 40, 255));
  label.setSize(4000, 1000);
  label.setAlpha(1.0f);
  label.setEnabled(false);
  label.drawSelf();
  const int size = label.getFontSize();
  // A disabled label draws its own colour at a quarter, 200 / 4 = 50, and keeps the alpha.
  EXPECT_EQ(glyphColor(size, 0), (Rgba{50, 25, 10, 255}));
  Alphabet::resetInstance();

  // One index for four characters: the last index given is repeated for the rest.
  label.setTextAndColors({"abcd", std::string(1, '\x0d')});
  EXPECT_EQ(label.getColorIndices(), std::string(4, '\x0d'));
  label.setText("abcdef");
  EXPECT_EQ(label.getColorIndices(), std::string(6, '\x0d')) << "new characters take the last index";
  label.drawSelf();
  // Index 13 is '\x0d'. The label is still disabled here, yet the palette colour comes out
  // undimmed.
  const Color entry = ConsoleColors::getInstance()->table()[13];
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(glyphColor(size, i), (Rgba{entry.getRed(), entry.getGreen(), entry.getBlue(), 255})) << i;
  }
  Alphabet::resetInstance();
  // A plain text colour replaces the palette indices for the whole label.
  label.setTextColor(Color(0, 0, 255, 255));
  EXPECT_FALSE(label.usesColorIndices());
  label.setEnabled(true);
  label.drawSelf();
  EXPECT_EQ(glyphColor(size, 5), (Rgba{0, 0, 255, 255}));
}

TEST_F(GuiTest, LabelsAreSafeBeforeTheirSizeAndIgnoreInput) {
  Label fresh;
  EXPECT_EQ(fresh.getFontSize(), Alphabet::kSmall);
  fresh.setText("xyz");
  fresh.setAlpha(1.0f);
  fresh.drawSelf();
  EXPECT_EQ(Alphabet::getInstance()->queuedGlyphs(Alphabet::kSmall), 3);
  fresh.setName("Text");
  EXPECT_FALSE(fresh.handleComponentEvent(Event(EvMouseDownLeft, "", "Text")));
  DumbText dumb("hi");
  EXPECT_FALSE(dumb.handleComponentEvent(Event(EvMouseDownLeft, "", "")));
}

TEST_F(GuiTest, DumbTextIsGreenLargeTextInARedOutline) {
  DumbText dumb("debug");
  EXPECT_EQ(dumb.getAlpha(), 1.0f);
  dumb.setPosition(math::Position(math::Point(200, 0, 300), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  dumb.setSize(2000, 500);
  gl.clear();
  dumb.drawSelf();
  EXPECT_EQ(Alphabet::getInstance()->queuedGlyphs(Alphabet::kLarge), 5);
  EXPECT_EQ(glyphColor(Alphabet::kLarge, 0), (Rgba{0, 255, 0, 255}));
  // The text starts right at the corner of the component: 200 and 300 units are 20 and 30 pixels.
  EXPECT_EQ(glyphCorner(Alphabet::kLarge, 0), (std::array<float, 2>{20, 30}));
  EXPECT_EQ(gl.count("glDrawArrays"), 1) << "the outline";
}
