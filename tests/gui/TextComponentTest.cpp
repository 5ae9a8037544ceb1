// Text components: the font chosen for the grid, the model's size in
// characters, the cell under the pointer and the key map.

#include "GuiFixture.h"
#include "gui/Alphabet.h"
#include "gui/TextComponent.h"
#include "util/Position.h"

#include <SDL_keysym.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using qvtest::GuiTest;

// Keeps no parts and takes no events.
class Grid : public TextComponent {
public:
  using TextComponent::TextComponent;
  bool handleComponentEvent(const Event&) override { return false; }
};

// The screen lies in the x and z plane: the second argument becomes z, which grows downwards, and
// y stays 0.
math::Position at(float x, float y) {
  return math::Position(math::Point(x, 0.0f, y), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
}

}  // namespace

// Control with a letter gives an editing command only for the letters that have one; 'g' comes
// back unchanged. Num Lock turns the keypad keys back into themselves, but does not affect the
// separate Home, Delete and Return keys. For Insert, Control wins over Shift.
TEST(TextComponent, KeysMapToEditCommands) {
  struct Case {
    int key;
    int modifiers;
    int command;
  };
  // The modifiers are single bits, so the table can combine them with a bitwise or.
  const int shift = 1, caps = 2, alt = 4, control = 8, numLock = 16;
  const std::vector<Case> cases = {
      {'a', control, 4096},         {'a', 0, 'a'},
      {'a', control | shift, 4096}, {'b', control, 4099},
      {'c', control | alt, 4107},   {'d', control, 4105},
      {'e', control | caps, 4101},  {'f', control, 4100},
      {'u', control, 4110},         {'v', control, 4109},
      {'x', control, 4108},         {'x', shift, 'x'},
      {'g', control, 'g'},          {SDLK_KP7, 0, 4096},
      {SDLK_KP7, numLock, SDLK_KP7}, {SDLK_HOME, numLock, 4096},
      {SDLK_UP, 0, 4097},           {SDLK_KP8, 0, 4097},
      {SDLK_PAGEUP, 0, 4098},       {SDLK_KP9, 0, 4098},
      {SDLK_LEFT, control, 4099},   {SDLK_KP4, 0, 4099},
      {SDLK_RIGHT, 0, 4100},        {SDLK_KP6, 0, 4100},
      {SDLK_END, 0, 4101},          {SDLK_KP1, 0, 4101},
      {SDLK_DOWN, 0, 4102},         {SDLK_KP2, 0, 4102},
      {SDLK_PAGEDOWN, 0, 4103},     {SDLK_KP3, 0, 4103},
      {SDLK_KP5, 0, SDLK_KP5},      {SDLK_INSERT, shift, 4109},
      {SDLK_INSERT, control, 4107}, {SDLK_INSERT, control | shift, 4107},
      {SDLK_INSERT, 0, 4104},       {SDLK_KP0, shift, 4109},
      {SDLK_KP0, shift | numLock, SDLK_KP0}, {SDLK_DELETE, shift, 4108},
      {SDLK_DELETE, control, 4105}, {SDLK_DELETE, numLock, 4105},
      {SDLK_KP_PERIOD, shift, 4108}, {SDLK_KP_PERIOD, numLock, SDLK_KP_PERIOD},
      {SDLK_KP_ENTER, 0, 4106},     {SDLK_KP_ENTER, numLock, SDLK_KP_ENTER},
      {SDLK_RETURN, numLock, 4106}, {SDLK_RETURN, 0, 4106},
      {SDLK_ESCAPE, 0, SDLK_ESCAPE},
  };
  // Key codes with no command are returned as they are, so the mapping depends on SDL's numbers.
  // They are checked first, so that a different header fails here and not in the table.
  ASSERT_EQ(SDLK_KP7, 263);
  ASSERT_EQ(SDLK_HOME, 278);
  ASSERT_EQ(SDLK_INSERT, 277);
  ASSERT_EQ(SDLK_KP_ENTER, 271);
  for (const Case& c : cases) {
    EXPECT_EQ(TextComponent::translateKey(c.key, c.modifiers), c.command) << "key " << c.key << ", mod " << c.modifiers;
  }
}

// Neighbouring characters overlap, so the first takes its full 120 units and each further one only
// 90. A width of 1000 gives 1 + 880 / 90, cut down to 10 columns, and a height of 650 gives 650 /
// 150, cut down to 4 rows.
TEST_F(GuiTest, TheLargestFittingFontSetsTheModelsRowsAndColumns) {
  // 800 by 600: the large font's cells are 120 by 150 units, 90 apart.
  Grid grid(1000.0f, 650.0f, 10, 4, false);
  EXPECT_EQ(grid.getFontSize(), Alphabet::kLarge);
  EXPECT_EQ(grid.getPeer().getWidth(), 10);
  EXPECT_EQ(grid.getPeer().getHeight(), 4);
  EXPECT_TRUE(grid.acceptsFocus());

  grid.setSize(2000.0f, 1000.0f);
  // 1 + 1880 / 90 is cut down to 21 columns, and 1000 / 150 to 6 rows.
  EXPECT_EQ(grid.getPeer().getWidth(), 21);
  EXPECT_EQ(grid.getPeer().getHeight(), 6);
  grid.resizeTextModel(120.0f, 150.0f);
  // Exactly one cell still counts as one column; one unit less in each direction gives an empty
  // grid.
  EXPECT_EQ(grid.getPeer().getWidth(), 1);
  grid.resizeTextModel(119.0f, 149.0f);
  EXPECT_EQ(grid.getPeer().getWidth(), 0);
  EXPECT_EQ(grid.getPeer().getHeight(), 0);

  // 40 small characters take 242 pixels; four rows of the medium font
  // would need 44.
  Grid small(2500.0f, 400.0f, 40, 4, false);
  EXPECT_EQ(small.getFontSize(), Alphabet::kSmall);
  // The small cells are 80 units wide and 60 apart, so 1 + 2420 / 60 gives 41, one more than was
  // asked for.
  EXPECT_EQ(small.getPeer().getWidth(), 41);
  EXPECT_EQ(small.getPeer().getHeight(), 4);
}

TEST_F(GuiTest, AWidthTooNarrowForOneCharacterGivesNoColumns) {
  Grid multi(70.0f, 650.0f, 10, 4, true);
  EXPECT_EQ(multi.getPeer().getWidth(), 0);
  // Nothing fits, so the small font is taken, whose cells are 80 units
  // wide. A single-line model keeps its width.
  Grid single(70.0f, 650.0f, 10, 1, false);
  EXPECT_EQ(single.getPeer().getWidth(), 10);
  EXPECT_EQ(single.getPeer().getHeight(), 1);
}

// Converting a float outside the range of int is undefined in C++, so sizes have to be bounded
// before the conversion. NaN fails every comparison and needs its own way to zero.
TEST_F(GuiTest, HugeAndBrokenSizesGiveBoundedGrids) {
  Grid grid(1000.0f, 650.0f, 10, 4, false);
  grid.resizeTextModel(std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity());
  EXPECT_GT(grid.getPeer().getWidth(), 1000000);
  grid.resizeTextModel(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(grid.getPeer().getWidth(), 0);
  EXPECT_EQ(grid.getPeer().getHeight(), 0);
}

// The pointer is given in pixels of ten units, and the grid's position is subtracted: 14 pixels
// are 140 - 5 = 135 units, and 135 / 90 gives column 1.
TEST_F(GuiTest, ThePointerFindsTheCellOfTheView) {
  Grid grid(1000.0f, 650.0f, 10, 4, false);
  grid.setPosition(at(5.0f, 5.0f));
  int row = -1, col = -1;
  // One and a half cells right (135 units) and half a cell down (75).
  grid.cellAt(row, col, 14, 8);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 1);
  grid.cellAt(row, col, 0, 0);
  // The pointer is five units outside the grid here, but the division is cut towards zero, so it
  // still counts as the first cell.
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
  grid.cellAt(row, col, -10, -20);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(col, -1);
  grid.cellAt(row, col, 95, 61);
  // The result is not clamped to the grid: row 4 and column 10 are just past its 4 rows and 10
  // columns, and the case above gives -1. A caller must check or clamp before using them as
  // indices.
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 10);
}

TEST_F(GuiTest, TheEndOfTheTextIsTheEndOfTheLastRow) {
  Grid grid(1000.0f, 650.0f, 10, 4, false);
  // Without rows the last row is 0 and not -1, so it can be given to setCursor as it is.
  EXPECT_EQ(grid.lastRow(), 0);
  grid.cursorToEnd();
  int row = -1, col = -1;
  grid.getPeer().getCursor(&row, &col);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
  grid.getPeer().setText("ab\ncde");
  // setText already leaves the cursor at the end, so it is moved away first to give cursorToEnd
  // something to do.
  grid.getPeer().setCursor(0, 0);
  EXPECT_EQ(grid.lastRow(), 1);
  grid.cursorToEnd();
  grid.getPeer().getCursor(&row, &col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 3);
}
