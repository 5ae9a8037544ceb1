/*
 * Feeds single mouse samples, each with a frame time of 0.05 seconds, to applyMouseLook and checks
 * how the world camera turns, slides or flies. The results sit in process-wide state: GameState
 * holds the mode, the sensitivity and the Y sign, and World holds the camera. The fixture
 * therefore puts both back before and after a test. Settings have to be written before the first
 * applyMouseLook of a test, because that call reads them once and keeps them.
 */
#include "app/GameState.h"
#include "app/MouseLook.h"
#include "app/StartupValues.h"
#include "support/ConfigScope.h"
#include "util/NamedValueTable.h"
#include "util/RegistryMap.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct MouseLook : testing::Test {
  void SetUp() override {
    GameState::reset();
    registerDebugFlags();
    GameState::setMode(GameState::kInGame);
    World::getInstance()->setCamera(Camera());
  }
  void TearDown() override {
    World::getInstance()->setCamera(Camera());
    GameState::reset();
  }
  static const math::Position& camera() { return World::getInstance()->getCamera(); }
  // The defaults describe plain looking around: relative mode with no button held. A test names
  // just what differs from that.
  static MouseSample sample(int dx, int dy, bool left = false, bool right = false, bool relative = true) {
    MouseSample mouse;
    mouse.dx = dx;
    mouse.dy = dy;
    mouse.left = left;
    mouse.right = right;
    mouse.relative = relative;
    return mouse;
  }

  qvtest::ConfigScope config;
};

}  // namespace

TEST_F(MouseLook, ByDefaultMovingTheMouseAwayPitchesTheViewUp) {
  applyMouseLook(sample(0, -10), 0.05f);
  EXPECT_FLOAT_EQ(GameState::getMouseSensitivity(), 0.005f);
  EXPECT_TRUE(GameState::getNegateMouseY());
  // 10 counts at 0.005 make a pitch of 0.05 radians. The camera starts out looking along +X, so
  // the z of its forward vector is the sine of the pitch.
  EXPECT_NEAR(camera().forward().z, std::sin(0.05f), 1e-5);
}

TEST_F(MouseLook, InvertMouseByItsPresenceAloneAndTheSensitivitySetting) {
  util::RegistryMap::lookup("user/rodevedod/world/invertmouse").setString("0");
  util::RegistryMap::lookup("user/rodevedod/world/mouse").setString("0.01");
  applyMouseLook(sample(0, -10), 0.05f);
  EXPECT_FALSE(GameState::getNegateMouseY());
  EXPECT_FLOAT_EQ(GameState::getMouseSensitivity(), 0.01f);
  // The same 10 counts at 0.01 now make 0.1 radians, with the sign turned round by the setting.
  EXPECT_NEAR(camera().forward().z, -std::sin(0.1f), 1e-5) << "away from the user now pitches down";
  // Read once: later changes of the settings have no effect.
  util::RegistryMap::lookup("user/rodevedod/world/mouse").setString("0.5");
  // Moving back 10 counts levels the view only if 0.01 is still in use; at 0.5 it would turn by 5
  // radians.
  applyMouseLook(sample(0, 10), 0.05f);
  EXPECT_NEAR(camera().forward().z, 0.0f, 1e-5);
}

TEST_F(MouseLook, MovingTheMouseRightTurnsTheViewRight) {
  applyMouseLook(sample(100, 0), 0.05f);
  EXPECT_NEAR(camera().forward().x, std::cos(0.5f), 1e-5);
  EXPECT_NEAR(camera().forward().y, -std::sin(0.5f), 1e-5) << "right of +X with +Z up is -Y";
}

TEST_F(MouseLook, BothButtonsSlideTheCameraAndNeverTurnIt) {
  applyMouseLook(sample(100, 10, true, true), 0.05f);
  // With both buttons the counts become distance: 100 at 0.005 is 0.5 units to the right (-Y), and
  // 10 is 0.05 units down.
  EXPECT_NEAR(camera().point().y, -0.5f, 1e-5);
  EXPECT_NEAR(camera().point().z, -0.05f, 1e-5);
  EXPECT_NEAR(camera().point().x, 0.0f, 1e-6);
  EXPECT_EQ(camera().forward().x, 1.0f);
  // Even outside relative mode.
  applyMouseLook(sample(-100, 0, true, true, false), 0.05f);
  EXPECT_NEAR(camera().point().y, 0.0f, 1e-5);
}

TEST_F(MouseLook, AButtonFliesTheCameraAtFourUnitsASecondTimesTheSpeedFactor) {
  GameState::setMoveSpeedFactor(5.0f);
  applyMouseLook(sample(0, 0, true), 0.05f);
  // 4 units a second, times the factor 5, times 0.05 seconds gives 1 unit forward.
  EXPECT_NEAR(camera().point().x, 1.0f, 1e-5);
  GameState::setMoveSpeedFactor(1.0f);
  applyMouseLook(sample(0, 0, false, true), 0.05f);
  // The right button flies backward: 4 * 1 * 0.05 is 0.2, so x goes from 1.0 to 0.8.
  EXPECT_NEAR(camera().point().x, 0.8f, 1e-5);
  applyMouseLook(sample(0, 0, true, false, false), 0.05f);
  EXPECT_NEAR(camera().point().x, 0.8f, 1e-5) << "nothing moves outside relative mode";
}

TEST_F(MouseLook, NothingMovesInConsoleModeOrWithoutFreeLook) {
  GameState::setMode(GameState::kInConsole);
  applyMouseLook(sample(100, 100, true), 0.05f);
  EXPECT_EQ(camera().forward().x, 1.0f);
  EXPECT_EQ(camera().point().x, 0.0f);
  EXPECT_EQ(GameState::getMouseSensitivity(), 0.0f) << "the settings wait for a game or the viewer";
  GameState::setViewerMode(true);
  namedFlags().set("allowFreeLook", false);
  applyMouseSettings();
  EXPECT_EQ(GameState::getMouseSensitivity(), 0.0f);
  namedFlags().set("allowFreeLook", true);
  applyMouseSettings();
  EXPECT_FLOAT_EQ(GameState::getMouseSensitivity(), 0.005f) << "the viewer looks around too";
}
