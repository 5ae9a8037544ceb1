/*
 * Checks how a cell cursor and the scrolled window over rows of unequal length follow each other.
 * Each test places the scroll and the cursor, makes a move, and reads both back, with x counting
 * columns, z counting rows and (-1, -1) meaning no cursor. Glides are read at chosen milliseconds
 * by advancing a fake clock. The second fixture differs only in turning the scissor flag off,
 * which changes which cells are listed and how long settling takes.
 */
#include "consoleqv/holobox/HoloBoxCursor.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

namespace {

using Cells = std::vector<HoloBoxCursor::Cell>;

// Rows of 5, 12 and 3 bricks behind a 9 by 1 window.
struct CursorTest : ::testing::Test {
  explicit CursorTest(bool scissor = true) : clock(scissor) {
    clock.at(100);
    cursor.setRowLengths({5, 12, 3});
    cursor.setViewSize(9.0f, 1.0f);
  }
  std::pair<float, float> scroll() {
    float x = 0;
    float z = 0;
    cursor.getScroll(x, z);
    return {x, z};
  }
  std::pair<int, int> cell() const {
    int x = 0;
    int z = 0;
    cursor.getCursor(x, z);
    return {x, z};
  }
  // Declared before the cursor, so the movers' clock is installed before the cursor is built and
  // removed after it is gone.
  qvtest::FakeMoverClock clock;
  HoloBoxCursor cursor;
};

struct UnclippedCursorTest : CursorTest {
  UnclippedCursorTest() : CursorTest(false) {}
};

// The furthest x is the row's length less the window's width, and never below 0: row 1 allows 12 -
// 9 = 3, while row 2, with 3 bricks, allows 0. Reaching row 2 therefore also pulls x back from 3
// to 0.
TEST_F(CursorTest, DragClampsToTheRowItStandsOn) {
  cursor.dragBy(0.0f, 1.0f);
  cursor.dragBy(50.0f, 0.0f);
  EXPECT_EQ(scroll(), std::make_pair(3.0f, 1.0f));
  cursor.dragBy(0.0f, 1.0f);
  EXPECT_EQ(scroll(), std::make_pair(0.0f, 2.0f));
  cursor.dragBy(-4.0f, 9.0f);
  EXPECT_EQ(scroll(), std::make_pair(0.0f, 2.0f));
  HoloBoxCursor empty;
  empty.dragBy(3.0f, 2.0f);
  // Starting at 1 shows that the zeros below were really written by getScroll.
  float x = 1;
  float z = 1;
  empty.getScroll(x, z);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(z, 0.0f);
}

// A move to a shorter row lands on its last column: 7 becomes 2 in the row of 3, and 11 becomes 4
// in the row of 5.
TEST_F(CursorTest, MovesKeepToShorterRowsAndStopAtTheEnds) {
  cursor.setCursor(7, 1);
  cursor.moveCursor(0, 1, false, false);
  EXPECT_EQ(cell(), std::make_pair(2, 2));
  cursor.setCursor(0, 1);
  cursor.stepLeft(false);
  EXPECT_EQ(cell(), std::make_pair(0, 1));
  cursor.setCursor(11, 1);
  cursor.stepRight(false);
  EXPECT_EQ(cell(), std::make_pair(11, 1));
  cursor.stepUp(false);
  EXPECT_EQ(cell(), std::make_pair(4, 0));
  cursor.stepUp(false);
  EXPECT_EQ(cell(), std::make_pair(4, 0));
  // No cursor: the steps do nothing.
  cursor.setCursor(-1, -1);
  cursor.stepDown(false);
  EXPECT_EQ(cell(), std::make_pair(-1, -1));
}

TEST_F(CursorTest, MovingOutOfTheWindowGlidesItOver) {
  cursor.setScroll(0.0f, 1.0f);
  cursor.setCursor(0, 1);
  // Column 11 has to become the last of nine visible, so the scroll goes to 11 - 8 = 3. Halfway,
  // after 300 ms, it is at 1.5.
  cursor.moveCursor(11, 0, true, true);
  EXPECT_FALSE(cursor.isSettled());
  clock.advance(300);
  EXPECT_NEAR(scroll().first, 1.5f, 1e-3f);
  clock.advance(301);
  EXPECT_NEAR(scroll().first, 3.0f, 1e-4f);
  EXPECT_TRUE(cursor.isSettled());
  // Now column 1 lies left of the window, which moves just far enough to make it the first visible
  // column.
  cursor.moveCursor(-10, 0, true, true);
  clock.advance(700);
  EXPECT_NEAR(scroll().first, 1.0f, 1e-4f);
  // Another row: the row comes into the window.
  cursor.moveCursor(0, 1, true, true);
  clock.advance(700);
  EXPECT_NEAR(scroll().second, 2.0f, 1e-4f);
}

// The nearest whole cell wins and a half goes up: 2.4 settles to 2, 2.5 to 3. The glide takes 400
// ms, so 2.4 has reached 2.2 after 200. With false the snap needs no time at all.
TEST_F(CursorTest, SettleSnapsToWholeCells) {
  cursor.setScroll(2.4f, 0.0f);
  cursor.settle(true);
  clock.advance(200);
  EXPECT_NEAR(scroll().first, 2.2f, 1e-3f);
  clock.advance(201);
  EXPECT_NEAR(scroll().first, 2.0f, 1e-4f);
  cursor.setScroll(2.5f, 0.0f);
  cursor.settle(true);
  clock.advance(401);
  EXPECT_NEAR(scroll().first, 3.0f, 1e-4f);
  cursor.setScroll(2.4f, 0.0f);
  cursor.settle(false);
  EXPECT_EQ(scroll().first, 2.0f);
  EXPECT_TRUE(cursor.isSettled());
}

TEST_F(UnclippedCursorTest, OnlyWholeCellsOfOneRowAndNoneDuringAGlide) {
  cursor.setScroll(0.5f, 1.2f);
  // The window spans 0.5 to 9.5, so columns 0 and 9 are cut and left out; z 1.2 counts as row 1.
  EXPECT_EQ(cursor.visibleCells(), (Cells{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}));
  cursor.setScroll(1.0f, 1.2f);
  cursor.settle(true);
  EXPECT_TRUE(cursor.visibleCells().empty());
  clock.advance(50);
  EXPECT_TRUE(cursor.visibleCells().empty());
  // The list stays empty through the 50th millisecond and is filled on the next.
  clock.advance(1);
  EXPECT_EQ(cursor.visibleCells().size(), 9u);
}

// The list goes row by row and runs past the window's edge: 0.5 to 9.5 touches columns 0 to 9, and
// column 10 is listed as well.
TEST_F(CursorTest, ClippedWindowListsPartlyVisibleCells) {
  cursor.setScroll(0.5f, 1.0f);
  const Cells cells = cursor.visibleCells();
  // Columns 0 to 10 of rows 1 and 2 (row 2 has only three).
  ASSERT_EQ(cells.size(), 11u + 3u);
  EXPECT_EQ(cells.front(), std::make_pair(0, 1));
  EXPECT_EQ(cells[10], std::make_pair(10, 1));
  EXPECT_EQ(cells.back(), std::make_pair(2, 2));
}

TEST(HoloBoxCursorViewTest, ViewSizeResetsTheScrollOnlyWithRows) {
  qvtest::FakeMoverClock clock;
  HoloBoxCursor cursor;
  cursor.setScroll(2.0f, 1.0f);
  cursor.setViewSize(9.0f, 1.0f);
  float x = 0;
  float z = 0;
  cursor.getScroll(x, z);
  EXPECT_EQ(x, 2.0f);
  cursor.setRowLengths({4});
  // The size is the same as before, so the reset does not depend on a change of size.
  cursor.setViewSize(9.0f, 1.0f);
  cursor.getScroll(x, z);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(z, 0.0f);
}

TEST_F(CursorTest, StepIntoViewFollowsTheWindow) {
  cursor.setScroll(0.0f, 1.0f);
  cursor.setCursor(1, 1);
  int dx = 9;
  int dz = 9;
  EXPECT_FALSE(cursor.stepIntoView(dx, dz));
  cursor.dragBy(2.0f, 0.0f);
  EXPECT_TRUE(cursor.stepIntoView(dx, dz));
  // The window now starts at column 2, so the cursor on column 1 needs one step right.
  EXPECT_EQ(std::make_pair(dx, dz), std::make_pair(1, 0));
  cursor.setCursor(11, 1);
  cursor.setScroll(11.6f, 1.0f);
  EXPECT_TRUE(cursor.stepIntoView(dx, dz));
  // Column 11 is the row's last, so there is no step to give although the answer is true.
  EXPECT_EQ(std::make_pair(dx, dz), std::make_pair(0, 0));
  cursor.setCursor(-1, -1);
  cursor.setScroll(0.0f, 0.0f);
  EXPECT_TRUE(cursor.stepIntoView(dx, dz));
  // From (-1, -1) this step leads to cell (0, 0), the first in the window.
  EXPECT_EQ(std::make_pair(dx, dz), std::make_pair(1, 1));
}

TEST_F(CursorTest, AGlideFromNoCellContinuesFromWhereTheViewIsSeen) {
  cursor.setScroll(0.0f, 1.0f);
  cursor.setCursor(0, 1);
  cursor.moveCursor(11, 0, true, true);
  clock.advance(300);
  ASSERT_NEAR(scroll().first, 1.5f, 1e-3f);
  // The cursor is taken away while the glide from 0 to 3 is only halfway.
  cursor.setCursor(-1, -1);
  cursor.moveCursor(1, 0, true, true);
  // Frozen where it was seen, not dropped back to the start of the glide.
  EXPECT_NEAR(scroll().first, 1.5f, 1e-3f);
  clock.advance(1000);
  EXPECT_NEAR(scroll().first, -1.0f, 1e-3f);
}

}  // namespace
