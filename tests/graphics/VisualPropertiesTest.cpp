// Compiled alone: its kRed and fade() have the names of helpers of another test here.
#include "graphics/VisualProperties.h"

#include <gtest/gtest.h>

namespace {

// Starts from the defaults and sets only what a fade needs, with the time still at 0, so the
// current colour is the start colour.
VisualProperties fade(int mode, float seconds, const Color& from, const Color& to) {
  VisualProperties p;
  p.setMode(mode);
  p.setFadeTime(seconds);
  p.setStartColor(from);
  p.setEndColor(to);
  return p;
}

const Color kRed(255, 0, 0, 255);
const Color kBlue(0, 0, 255, 255);

}  // namespace

TEST(VisualProperties, TheDefaultIsOpaqueWhiteForEver) {
  VisualProperties p;
  EXPECT_EQ(p.getCurrentColor(), Color(255, 255, 255, 255));
  EXPECT_TRUE(p.isOpaque());
  EXPECT_TRUE(p.isOutline());
  EXPECT_FALSE(p.isPingPong());
  // Without a fade time no amount of time finishes it.
  p.advance(1000.0f);
  EXPECT_FALSE(p.isFinished());
  EXPECT_FALSE(p.isReversing());
}

TEST(VisualProperties, AOneWayFadeRunsToItsEndColourAndFinishes) {
  VisualProperties p = fade(1, 2.0f, kRed, kBlue);
  p.advance(1.0f);
  // Halfway, red and blue are both 127.5, and the fraction is cut off.
  EXPECT_EQ(p.getCurrentColor(), Color(127, 0, 127, 255));
  EXPECT_FALSE(p.isFinished());
  p.advance(1.5f);
  EXPECT_EQ(p.getCurrentColor(), kBlue);
  EXPECT_TRUE(p.isFinished());
  p.reset();
  EXPECT_EQ(p.getCurrentColor(), kRed) << "starts again from the start colour";
  EXPECT_FALSE(p.isFinished());
}

TEST(VisualProperties, APingPongFadeTurnsAtTheEndAndReflectsTheUndershoot) {
  VisualProperties p = fade(3, 2.0f, kRed, kBlue);
  // Half a second too long: the time stops at 2.0 and the direction turns.
  p.advance(2.5f);
  EXPECT_TRUE(p.isReversing());
  EXPECT_FLOAT_EQ(p.getElapsed(), 2.0f) << "the overshoot is dropped";
  p.advance(3.0f);
  EXPECT_FALSE(p.isReversing());
  EXPECT_FLOAT_EQ(p.getElapsed(), 1.0f) << "2 - 3 = -1, reflected";
  EXPECT_FALSE(p.isFinished());
}

TEST(VisualProperties, OnlyAFullyOpaqueCurrentColourIsOpaque) {
  // A fade time of 0 keeps the start colour, so the end colour's alpha of 254 never counts.
  VisualProperties still = fade(2, 0.0f, kRed, Color(0, 0, 255, 254));
  still.advance(5.0f);
  EXPECT_TRUE(still.isOpaque()) << "no fade: the start colour";
  VisualProperties fading = fade(2, 1.0f, kRed, Color(0, 0, 255, 254));
  // Past the end the end colour holds, and 254 is already not opaque.
  fading.advance(2.0f);
  EXPECT_FALSE(fading.isOpaque());
  EXPECT_TRUE(fading.isFilled());
  // A mode outside the known ones is neither outline, filled nor ping-pong.
  VisualProperties odd = fade(7, 1.0f, kRed, kBlue);
  EXPECT_FALSE(odd.isOutline() || odd.isFilled() || odd.isPingPong());
}
