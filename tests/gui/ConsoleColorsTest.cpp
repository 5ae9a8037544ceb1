// The GUI palette and the selection bit it gives the text models.

#include "gui/ConsoleColors.h"
#include "gui/TextBox.h"
#include "gui/TextBoxPeerImpl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool sameColor(const Color& a, const Color& b) {
  return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue() &&
         a.getAlpha() == b.getAlpha();
}

}  // namespace

TEST(ConsoleColors, ThePaletteHoldsTheBaseColoursThenTheirHighlights) {
  ConsoleColors* colors = ConsoleColors::getInstance();
  EXPECT_EQ(ConsoleColors::getInstance(), colors);
  const std::vector<Color>& table = colors->table();
  ASSERT_EQ(table.size(), 32u);
  EXPECT_TRUE(sameColor(table[13], Color(0, 255, 0, 255)));
  EXPECT_TRUE(sameColor(table[29], Color(255, 255, 255, 255)));
  // A base entry i is Color(i), while the upper half is white throughout, so a highlighted cell
  // loses its own colour.
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(sameColor(table[static_cast<size_t>(i)], Color(i))) << i;
  for (size_t i = 16; i < 32; ++i) EXPECT_TRUE(sameColor(table[i], Color(255, 255, 255))) << i;
  EXPECT_EQ(colors->whiteIndex(), 8);
  EXPECT_EQ(colors->yellowIndex(), 15);
  EXPECT_EQ(colors->greenIndex(), 13);
}

TEST(ConsoleColorsDeathTest, BuildingThePaletteMovesTheSelectionBitTo16) {
  // The bit is shared by the whole process: the check needs a fresh one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The bit is read before getInstance(), since building the palette changes it. It starts as
  // 0x80, which is -128 in a signed char.
  EXPECT_EXIT(
      {
        const int before = TextBoxPeerImpl::getSelectionBit();
        ConsoleColors::getInstance();
        const int after = TextBoxPeerImpl::getSelectionBit();
        std::fprintf(stderr, "before %d after %d\n", before, after);
        std::exit(before == static_cast<signed char>(0x80) && after == 16 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "before -128 after 16");
}

TEST(ConsoleColors, SelectedCellsPointIntoTheHighlightedHalf) {
  // Builds the palette first, which sets the selection bit to 16; the expected 29 is 13 + 16.
  ConsoleColors::getInstance();
  TextBox model(2, 6);
  model.setColor(13);
  model.setText("abcd");
  model.setCursor(0, 0);
  model.setSelectionAnchor(0, 2);
  const std::string colors = model.getVisibleRowColors(0);
  // The selection covers columns 0 and 1 and stops before the anchor's column 2: those cells hold
  // 29, "cd" keeps 13, and the two cells past the text hold 1.
  EXPECT_EQ(colors, (std::string{29, 29, 13, 13, 1, 1}));
  // Entry 29 is white, and so is Color(8).
  EXPECT_TRUE(sameColor(ConsoleColors::getInstance()->table()[static_cast<size_t>(colors[0])], Color(8)));
}
