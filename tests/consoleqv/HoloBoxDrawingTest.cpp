/*
 * Drives a holo box through hit testing, edge events, clipped drawing and alpha, with fake bricks
 * and recorded GL calls as the witnesses. Tests fill rows through the fixture, move the cursor or
 * the scroll, draw, and then read the event queue, the GL log or the bricks themselves. Reading
 * the events empties the queue, so an expectation covers only what was posted since the previous
 * read.
 */
#include "HoloFixture.h"

#include <gtest/gtest.h>

namespace {

using qvtest::HoloTest;

struct HoloDrawingTest : HoloTest {
  // Drains the whole queue, so events of other kinds are lost to later reads; the order of posting
  // is kept.
  std::vector<std::string> edgeEvents() {
    std::vector<std::string> names;
    for (const Event& event : queuedEvents()) {
      const std::string name = eventTypeName(event.type);
      if (name.find("Holo") == 0 && name.find("Edge") != std::string::npos) names.push_back(name);
    }
    return names;
  }
  // Sums over every brick the factory made, shown or not, since the start of the test; nothing
  // resets the counts.
  int brickDraws() {
    int draws = 0;
    for (const auto& item : physical.made) draws += item.second->draws;
    return draws;
  }
};

// Cells are 800 GUI units square; the box starts at GUI x 400.
TEST_F(HoloDrawingTest, PickingWorksOnWholeCells) {
  fill({12, 3});
  // 12% into cell 0's margin still hits brick 0.
  EXPECT_EQ(box->componentAt(400.0f + 50.0f, 1400.0f), brick(0, 0).getName());
  // 4.5 cells of 800 is 3600 units into the box, the middle of cell 4; y 1400 is the middle of the
  // upper row of cells.
  EXPECT_EQ(box->componentAt(400.0f + 800.0f * 4.5f, 1400.0f), brick(4, 0).getName());
  EXPECT_EQ(box->componentAt(300.0f, 1400.0f), "");
  box->getCursor().setScroll(0.0f, 1.0f);
  EXPECT_EQ(box->componentAt(400.0f + 800.0f * 1.5f, 1400.0f), brick(1, 1).getName());
  // Past the short row's end: the box itself.
  EXPECT_EQ(box->componentAt(400.0f + 800.0f * 5.5f, 1400.0f), "physHB");
  // With half a column scrolled off, offset 100 gives 0.125 + 0.5 = 0.625, still cell 0, and
  // offset 500 gives 1.125, cell 1.
  box->getCursor().setScroll(0.5f, 0.0f);
  EXPECT_EQ(box->componentAt(400.0f + 100.0f, 1400.0f), brick(0, 0).getName());
  EXPECT_EQ(box->componentAt(400.0f + 500.0f, 1400.0f), brick(1, 0).getName());
}

TEST_F(HoloDrawingTest, EdgeEventsFollowTheCursorCell) {
  fill({3, 1});
  box->drawSelf();
  EXPECT_EQ(edgeEvents(), (std::vector<std::string>{"HoloHitRightEdge", "HoloHitTopEdge"}));
  box->drawSelf();
  EXPECT_TRUE(edgeEvents().empty());
  // Column 1 of 3 touches neither side, so the right edge is left; the row is unchanged, so the
  // top edge is not announced again.
  box->select(1, 0, false);
  box->drawSelf();
  EXPECT_EQ(edgeEvents(), (std::vector<std::string>{"HoloLeaveRightEdge"}));
  // Row 1 holds a single brick, which is its left and right end at once, and it is the last row.
  box->select(0, 1, false);
  box->drawSelf();
  EXPECT_EQ(edgeEvents(), (std::vector<std::string>{"HoloHitLeftEdge", "HoloHitRightEdge", "HoloLeaveTopEdge",
                                                    "HoloHitBottomEdge"}));
  RCPtr<PhysicalHoloBox> single(new PhysicalHoloBox);
  single->setName("single");
  single->setSize(7200.0f, 800.0f);
  single->populateBricks("", files({"R0C00"}), physical);
  single->select(0, 0, false);
  queuedEvents();
  single->drawSelf();
  EXPECT_EQ(edgeEvents(), (std::vector<std::string>{"HoloHitLeftEdge", "HoloHitRightEdge", "HoloHitTopEdge",
                                                    "HoloHitBottomEdge"}));
}

TEST_F(HoloDrawingTest, ClippedDrawingScissorsTheBoxAndPlacesBricksInTheirCells) {
  fill({12});
  gl.clear();
  box->draw();
  // GUI (400, 1800) is pixel (40, 180): y 600 - 180 = 420; 720 by 80 pixels.
  EXPECT_EQ(gl.callsNamed({"glScissor"}), (std::vector<std::string>{"glScissor(40,420,720,80)"}));
  // Partly visible cells count with clipping: 0 to 9 at scroll 0.
  EXPECT_EQ(brickDraws(), 10);
  EXPECT_NEAR(brick(0, 0).scaleX, 800.0f / (800.0f * 1.24f), 1e-5f);
  EXPECT_FALSE(brick(0, 0).isSelected);
  box->select(2, 0, false);
  box->draw();
  EXPECT_TRUE(brick(2, 0).isSelected);
}

TEST_F(HoloDrawingTest, WithoutClippingNoBrickIsDrawnDuringAGlide) {
  namedFlags().set("useGLScissor", false);
  fill({12});
  box->getCursor().setScroll(0.4f, 0.0f);
  box->getCursor().settle(true);
  gl.clear();
  box->draw();
  EXPECT_EQ(brickDraws(), 0);
  EXPECT_EQ(gl.count("glScissor"), 0);
  // The two edge bars are drawn all the same.
  EXPECT_EQ(gl.count("glDrawArrays"), 2);
  // Once the glide is over, the 7200 units hold nine whole cells, one fewer than the ten drawn
  // with clipping.
  clock.advance(100);
  box->draw();
  EXPECT_EQ(brickDraws(), 9);
}

TEST_F(HoloDrawingTest, AlphaReachesOnlyTheDisplayedBricks) {
  fill({2, 1});
  brick(0, 1).authorized = false;
  // Taken before filtering, because brick() indexes the displayed rows and row 1 is gone
  // afterwards. Its alpha stays at the 1.0 that fill set.
  qvtest::FakeBrick& hidden = brick(0, 1);
  box->filterLegalItems();
  box->setAlpha(0.5f);
  EXPECT_EQ(brick(0, 0).getAlpha(), 0.5f);
  EXPECT_EQ(brick(1, 0).getAlpha(), 0.5f);
  EXPECT_EQ(hidden.getAlpha(), 1.0f);
}

}  // namespace
