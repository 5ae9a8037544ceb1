#include "TreeFixture.h"

#include <gtest/gtest.h>

namespace {

using qvtest::TreeTest;

// The callout's filled box as (left, top, right, bottom), from its quad.
struct Box {
  float left, top, right, bottom;
};

struct Callout : TreeTest {
  // Draws the callout and reads the filled box back: the first quad drawn.
  Box draw(const std::string& text, float x, float y, float pointerX = -1.0f, float pointerY = -1.0f) {
    gl.clear();
    tree->drawCallout(text, x, y, pointerX, pointerY, Color(240, 240, 240), Color(0, 0, 0), 1.0f);
    const std::vector<std::string> calls = gl.callsNamed({"glBegin", "glVertex3f"});
    for (size_t i = 0; i + 4 < calls.size(); ++i) {
      if (calls[i] != glCall("glBegin", GL_QUADS)) continue;
      float x1, y1, z1, x3, y3, z3;
      sscanf(calls[i + 1].c_str(), "glVertex3f(%f, %f, %f)", &x1, &y1, &z1);
      sscanf(calls[i + 3].c_str(), "glVertex3f(%f, %f, %f)", &x3, &y3, &z3);
      return Box{x1, z1, x3, z3};
    }
    ADD_FAILURE() << "no box drawn";
    return Box{};
  }
  // The box's outline and the pointer line are drawn as strips.
  int strips() const { return static_cast<int>(gl.draws().size()); }
};

}  // namespace

TEST_F(Callout, ABoxStandsAboveThePointAndStaysOnTheScreen) {
  ASSERT_EQ(Alphabet::getInstance()->cellHeight(1), 110.0f);
  struct Case {
    const char* text;
    float x, y;
    Box box;
  };
  const Case cases[] = {
      {"Hello", 4000, 3000, {3765, 2630, 4235, 2800}},
      {"Hello", 7900, 3000, {7480, 2630, 7950, 2800}},  // moved in from the right edge
      {"Hello", 4000, 100, {3765, 300, 4235, 470}},     // below the point near the top edge
      {"a||b", 4000, 3000, {3905, 2520, 4095, 2800}},   // two lines; the empty one vanishes
      {"", 4000, 3000, {3950, 2740, 4050, 2800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    const Box box = draw(c.text, c.x, c.y);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
  }
  // A line wider than the screen goes on more lines, and the box stays
  // inside the screen's margins.
  for (const std::string& wide : {std::string(120, 'w'), "Go is off. " + std::string(30, ' ') + std::string(200, 'x'),
                                   std::string("Go is off. Match is not ready to be started. Team 1, slot 1 of the "
                                               "scenario s_Brawl (its source s_Brawl.ice, compiled to "
                                               "Scenarios/s_Brawl.vmf) holds no vehicle.")}) {
    SCOPED_TRACE(wide);
    const Box box = draw(wide, 4000, 3000);
    EXPECT_GE(box.left, 50.0f);
    EXPECT_LE(box.right, 7950.0f);
    EXPECT_LT(box.top, 2630.0f) << "more than one line";
  }
}

TEST(CalloutLines, ALineLongerThanTheColumnsBreaksAtItsLastBlankWithinThem) {
  struct Case {
    const char* text;
    int columns;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Go is off. Choose a scenario first", 12, {"Go is off.", "Choose a", "scenario", "first"}},
      {"one|two three", 5, {"one", "two", "three"}},
      {"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},  // a longer word is cut
      {"fits exactly", 12, {"fits exactly"}},
      {" lead", 3, {" le", "ad"}},  // a blank at the start is no place to break
      {"a b", 0, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.columns));
    EXPECT_EQ(ComponentTree::calloutLines(c.text, c.columns), c.lines);
  }
}

TEST_F(Callout, APointerLineIsDrawnOnlyForAPointerOnTheScreen) {
  draw("Hello", 4000, 3000);
  EXPECT_EQ(strips(), 1) << "the outline alone";
  draw("Hello", 4000, 3000, -1.0f, 500.0f);
  EXPECT_EQ(strips(), 1);
  draw("Hello", 4000, 3000, 4000.0f, 5000.0f);
  ASSERT_EQ(strips(), 2);
  // Below the box and within its width: from the middle of its bottom edge.
  const std::vector<float>& line = gl.draws()[0].vertices.values;
  ASSERT_GE(line.size(), 6u);
  EXPECT_NEAR((line[0] + line[3]) * 0.5f, 4000.0f, 0.01f);
  EXPECT_NEAR((line[2] + line[5]) * 0.5f, 2800.0f, 0.01f);
}
