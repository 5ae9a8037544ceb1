#include "graphics/KeyframeHelper.h"
#include "graphics/TestClock.h"
#include "graphics/WorldLink.h"
#include "util/Position.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace {

// A helper with keys at frames 0 and 100, one frame a second, to loop.
graphics::KeyframeHelper looping(bool whilePaused) {
  graphics::KeyframeHelper helper;
  helper.setPositionKey(0, math::Vector(0, 0, 0));
  helper.setPositionKey(100, math::Vector(100, 0, 0));
  helper.prepareKeyframes();
  helper.setFPS(1);
  helper.addAnimation(graphics::KeyframeAnimation("spin", "", 0, 100));
  helper.setPlaybackMode(graphics::KeyframeHelper::PLAY_LOOP);
  if (whilePaused) helper.setUpdateWhilePaused();
  return helper;
}

}  // namespace

TEST(WorldKeyframes, TheWorldKeepsCopiesAndStepsThemByTheClock) {
  TestClock clock;
  graphics::WorldLink* link = nullptr;
  World* world = World::getInstance();
  link = graphics::WorldLink::installed();
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(link->hasArena());
  EXPECT_EQ(link->getNumRooms(), 0);
  EXPECT_EQ(link->findRoomContaining(math::Position()), -1);
  const graphics::KeyframeHelper frozen = looping(false);
  graphics::KeyframeHelper* kept = link->addKeyframeHelper(frozen);
  graphics::KeyframeHelper* goesOn = world->addKeyframeHelper(looping(true));
  ASSERT_NE(kept, &frozen);
  // Copies start without a running animation's bounds: play on the kept ones.
  kept->playAnimation("spin");
  goesOn->playAnimation("spin");
  EXPECT_EQ(world->getNumKeyframeHelpers(), 2);
  // Running: one physics step of 1/32 s each.
  clock.step();
  world->projectMotion();
  EXPECT_FLOAT_EQ(kept->getCurrentFrame(), 1.0f / 32);
  EXPECT_FLOAT_EQ(goesOn->getCurrentFrame(), 1.0f / 32);
  // Paused: only the marked helper moves, by the frame's graphics time.
  clock.clock->setPaused(true);
  clock.frames(25);
  const float dt = clock.clock->getGraphicsDeltaT();
  ASSERT_GT(dt, 0.0f);
  world->projectMotion();
  EXPECT_FLOAT_EQ(kept->getCurrentFrame(), 1.0f / 32);
  EXPECT_FLOAT_EQ(goesOn->getCurrentFrame(), 1.0f / 32 + dt);
  World::Free();
  EXPECT_EQ(graphics::WorldLink::installed(), nullptr);
}
