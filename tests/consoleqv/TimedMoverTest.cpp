/*
 * Checks the position of a timed mover against a fake clock in milliseconds: eased moves, placing,
 * idle movers and braking. A mover keeps a base and a displacement; an update evaluates the
 * displacement for a given time, and the first update after the end adds it to the base and leaves
 * the mover at rest.
 */
#include "consoleqv/holobox/TimedMover.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

namespace {

TEST(TimedMoverTest, EasedMoveFollowsTheCurveAndFoldsOnlyAfterItsEnd) {
  qvtest::FakeMoverClock clock;
  clock.at(100);
  TimedMover mover;
  mover.moveBy(2.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(mover.getTurnTime(), 600);
  EXPECT_EQ(mover.getEndTime(), 1100);
  const struct {
    int32_t at;
    float x;
  } table[] = {{350, 0.25f}, {600, 1.0f}, {850, 1.75f}, {1100, 2.0f}};
  // The first half follows 2t² of the distance, the second mirrors it. At 350, t is 0.25 and x is
  // 2 * 2 * 0.0625 = 0.25; at 850 it is 2 - 0.25 = 1.75. Even at 1100 the move is not yet folded.
  for (const auto& row : table) {
    mover.updateTo(row.at);
    EXPECT_NEAR(mover.getDisplacement().x, row.x, 1e-4f) << row.at;
    EXPECT_EQ(mover.getBase().x, 0.0f) << row.at;
    EXPECT_FALSE(mover.isAtRest()) << row.at;
  }
  // Evaluating earlier moves back: nothing accumulates.
  mover.updateTo(350);
  EXPECT_NEAR(mover.getPosition().x, 0.25f, 1e-4f);
  mover.updateTo(5000);
  EXPECT_NEAR(mover.getBase().x, 2.0f, 1e-4f);
  EXPECT_EQ(mover.getDisplacement().x, 0.0f);
  EXPECT_TRUE(mover.isAtRest());
  EXPECT_EQ(mover.getLastTime(), -1);
}

TEST(TimedMoverTest, ShortMovesIdleMoversAndPlacingAtRest) {
  qvtest::FakeMoverClock clock;
  clock.at(40);
  TimedMover mover;
  mover.placeAt(1.0f, 2.0f, 3.0f);
  // Below a millisecond: ends at the first later evaluation, unmoved.
  mover.moveBy(5.0f, 0.0f, 0.0f, 0.0005f);
  EXPECT_EQ(mover.getEndTime(), 40);
  mover.updateTo(41);
  EXPECT_TRUE(mover.isAtRest());
  EXPECT_EQ(mover.getPosition().x, 1.0f);

  mover.moveBy(4.0f, 0.0f, 0.0f, 1.0f);
  clock.at(300);
  mover.update();
  // Placing cancels the running move: nothing of the 4 units is left.
  mover.placeAt(7.0f, 0.0f, 0.0f);
  EXPECT_TRUE(mover.isAtRest());
  EXPECT_EQ(mover.getPosition().x, 7.0f);

  // A move begun at the clock's first millisecond stays idle.
  clock.at(0);
  TimedMover idle;
  idle.moveBy(3.0f, 0.0f, 0.0f, 1.0f);
  idle.updateTo(500);
  EXPECT_EQ(idle.getPosition().x, 0.0f);
  EXPECT_FALSE(idle.isAtRest());
}

TEST(TimedMoverTest, PositionIsTheLastEvaluationUntilUpdated) {
  qvtest::FakeMoverClock clock;
  clock.at(10);
  TimedMover mover;
  mover.moveBy(0.0f, 0.0f, 2.0f, 1.0f);
  clock.at(510);
  mover.update();
  clock.at(760);
  // The clock stands at 760 but the last evaluation was at 510, halfway, hence 1.0 until update is
  // called.
  EXPECT_NEAR(mover.getPosition().z, 1.0f, 1e-4f);
  mover.update();
  EXPECT_NEAR(mover.getPosition().z, 1.75f, 1e-4f);
}

TEST(TimedMoverTest, BrakesEndAtRest) {
  qvtest::FakeMoverClock clock;
  clock.at(10);
  TimedMover mover;
  mover.startAccelerating(2.0f, 0.0f, 0.0f);
  clock.at(1010);
  mover.update();
  // One second at acceleration 2 covers 1 unit and reaches speed 2; braking to zero over another
  // second covers 1 more, so x ends at 2.
  mover.brakeWithin(1.0f);
  EXPECT_EQ(mover.getEndTime(), 2010);
  mover.updateTo(3000);
  EXPECT_NEAR(mover.getPosition().x, 1.0f + 1.0f, 1e-3f);
  EXPECT_TRUE(mover.isAtRest());
  // A brake on no acceleration ends at once rather than at a wild time.
  TimedMover still;
  still.startAccelerating(0.0f, 0.0f, 0.0f);
  still.brakeByFactor(0.5f);
  EXPECT_EQ(still.getEndTime(), still.getLastTime());
}

}  // namespace
