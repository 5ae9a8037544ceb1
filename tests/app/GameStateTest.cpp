/*
 * Drives the global game state through its setters and checks what changes around it: the frame
 * drawer, mouse, countdown, reported assertions, sky box and room codes. A mode change drops the
 * current drawer and makes the one for the new mode. The drawer record counts both, so its numbers
 * add up over a test and depend on the order of the calls. Checked setters report through the
 * assertion hook, where a recorder catches the report, and then carry on with the value they were
 * given.
 */
#include "GameFiles.h"
#include "ShellFixture.h"
#include "app/GameState.h"
#include "event/SDLMouse.h"
#include "graphics/GLState.h"
#include "graphics/Structure.h"
#include "graphics/TextureManager.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using GameState::DrawerKind;
using qvtest::drawerRecord;

namespace {

class GameStateTest : public qvtest::ShellTest {};

}  // namespace

TEST_F(GameStateTest, ModesReplaceTheDrawerAndSetUpMouseAndCountdown) {
  // No drawer exists yet, so the first mode change destroys nothing. The count of destroyed
  // drawers is therefore 1 after two changes and 2 after three.
  EXPECT_EQ(GameState::getMode(), GameState::kBeforeStart);
  EXPECT_EQ(GameState::getFrameDrawer(), nullptr);
  SDLMouse* mouse = SDLMouse::getInstance();
  Countdown* countdown = Countdown::getInstance();

  GameState::setMode(GameState::kInGame);
  EXPECT_EQ(qvtest::currentDrawerKind(), DrawerKind::kGame);
  EXPECT_TRUE(mouse->isRelativeMode());
  EXPECT_TRUE(countdown->isCounting());
  EXPECT_TRUE(world()->isPaused()) << "the count holds the world";
  // Part of the count is used up and the rest paused, so that a restart shows. On a fresh count
  // the checks for the full length and for not being paused would hold even if the mode change
  // left the countdown alone.
  countdown->update(1.5f);
  countdown->pause();

  // The same mode again rebuilds the drawer and restarts the count.
  GameState::setMode(GameState::kInGame);
  EXPECT_EQ(drawerRecord().destroyed, 1);
  EXPECT_EQ(countdown->getRemaining(), Countdown::kLength);
  EXPECT_FALSE(countdown->isPaused());

  GameState::setMode(GameState::kInConsole);
  EXPECT_EQ(qvtest::currentDrawerKind(), DrawerKind::kConsole);
  EXPECT_FALSE(mouse->isRelativeMode());
  EXPECT_EQ(drawerRecord().destroyed, 2);

  qvtest::AssertRecorder asserts;
  // No drawer belongs to mode 5. The number is reported but still stored, the console drawer goes,
  // and nothing is made in its place, so the list of made drawers ends at three.
  GameState::setMode(5);
  ASSERT_EQ(asserts.count(), 1u);
  EXPECT_EQ(asserts.assertions()[0].file, "GameState");
  EXPECT_EQ(asserts.assertions()[0].line, 253);
  EXPECT_EQ(asserts.assertions()[0].condition, "false");
  EXPECT_EQ(GameState::getMode(), 5);
  EXPECT_EQ(GameState::getFrameDrawer(), nullptr);
  EXPECT_EQ(drawerRecord().made, (std::vector<DrawerKind>{DrawerKind::kGame, DrawerKind::kGame, DrawerKind::kConsole}));
}

TEST_F(GameStateTest, ViewerModeOnMakesTheViewerDrawerAndOffKeepsIt) {
  GameState::setMode(GameState::kInConsole);
  // The console drawer is replaced, which makes one destroyed and two made. Switching the viewer
  // off must then return the same pointer and leave the made count at 2.
  GameState::setViewerMode(true);
  EXPECT_EQ(qvtest::currentDrawerKind(), DrawerKind::kViewer);
  EXPECT_EQ(drawerRecord().destroyed, 1);
  EXPECT_EQ(GameState::getMode(), GameState::kInConsole) << "the mode is not touched";
  FrameDrawer* viewer = GameState::getFrameDrawer();
  GameState::setViewerMode(false);
  EXPECT_EQ(GameState::getFrameDrawer(), viewer);
  EXPECT_EQ(drawerRecord().made.size(), 2u);
}

TEST_F(GameStateTest, CheckedSettersReportABadValueAndStoreItAllTheSame) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::function<void()> set;
    std::function<double()> get;
    // Held as the float widened to double, as the getter's result is. The float -0.1f and the
    // double -0.1 differ, so a plain -0.1 in the table would not compare equal.
    double stored;
    const char* condition;  // null: no report
    int line;
  };
  auto sens = [] { return GameState::getMouseSensitivity(); };
  auto id = [] { return GameState::getID(); };
  auto track = [] { return GameState::getTrack(); };
  auto height = [] { return GameState::getHeight(); };
  // The edges of each condition: 0 passes ">= 0" but fails "> 0". Negative zero passes, since -0.0
  // >= 0 holds, and it equals the stored 0.0. NaN fails every ordered comparison, so it is
  // reported like a negative number.
  const Case cases[] = {
      {[] { GameState::setMouseSensitivity(-0.1f); }, sens, -0.1f, "newSens >= 0", 320},
      {[] { GameState::setMouseSensitivity(0.0f); }, sens, 0.0, nullptr, 0},
      {[] { GameState::setMouseSensitivity(-0.0f); }, sens, 0.0, nullptr, 0},
      {[nan] { GameState::setMouseSensitivity(nan); }, sens, nan, "newSens >= 0", 320},
      {[] { GameState::setID(0); }, id, 0, "newID > 0", 178},
      {[] { GameState::setID(7); }, id, 7, nullptr, 0},
      {[] { GameState::setTrack(-1); }, track, -1, "newTrack >= 0", 306},
      {[] { GameState::setTrack(0); }, track, 0, nullptr, 0},
      {[] { GameState::setHeight(0); }, height, 0, "newHeight > 0", 363},
      {[] { GameState::setHeight(1); }, height, 1, nullptr, 0},
  };
  qvtest::AssertRecorder asserts;
  int index = 0;
  for (const Case& c : cases) {
    // The recorder keeps what it has seen, so it is emptied to make the count and entry 0 belong
    // to this case.
    asserts.clear();
    c.set();
    if (c.condition == nullptr) {
      EXPECT_EQ(asserts.count(), 0u) << "case " << index;
    } else {
      // This has to stop the test when it fails, because the next lines read entry 0.
      ASSERT_EQ(asserts.count(), 1u) << "case " << index;
      EXPECT_EQ(asserts.assertions()[0].file, "GameState");
      EXPECT_EQ(asserts.assertions()[0].condition, c.condition);
      EXPECT_EQ(asserts.assertions()[0].line, c.line);
    }
    // NaN is not equal to itself, so it needs a check of its own.
    if (std::isnan(c.stored)) {
      EXPECT_TRUE(std::isnan(c.get())) << "case " << index;
    } else {
      EXPECT_EQ(c.get(), c.stored) << "case " << index;
    }
    ++index;
  }
}

TEST_F(GameStateTest, TheSkyBoxLoadsClampedAndIsPresentOnlyWhenItLoaded) {
  // The two directions get different values, so a restore that swaps them or writes one value to
  // both is noticed.
  const GLint kWrapS = GL_REPEAT;
  const GLint kWrapT = GL_CLAMP;
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, kWrapS);
  TextureManager::setIdealTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, kWrapT);
  qvtest::fileGameFile("models/gamestate-sky.cob", "a sky model");
  GameState::clearSkybox();
  EXPECT_FALSE(GameState::hasSkybox());

  // The pass without the extension must come first, as nothing in the loop turns the flag off
  // again.
  for (bool clampToEdge : {false, true}) {
    if (clampToEdge) {
      // The driver names the extension; the probe can only switch it on.
      RecordingGL gl;
      gl.setString(GL_EXTENSIONS, "GL_EXT_clamp_to_edge");
      checkGLExtensions();
    }
    ASSERT_EQ(hasClampToEdge(), clampToEdge);
    GameState::setSkybox("models/gamestate-sky.cob");
    EXPECT_TRUE(GameState::hasSkybox());
    const graphics::Structure& sky = GameState::getSkybox();
    EXPECT_EQ(sky.getName(), "models/gamestate-sky.cob");
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S), kWrapS) << "restored";
    EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_T), kWrapT) << "restored";
  }

  {
    qvtest::LogCapture log("e");
    // The earlier sky is still in place here. A failed load must replace it with the unnamed
    // structure, not leave it showing, and must restore the wrap parameters just as a successful
    // load does.
    GameState::setSkybox("models/gamestate-no-sky.cob");
    EXPECT_EQ(log.text(), "Parser::load(): couldn't load model models/gamestate-no-sky.cob\n");
  }
  EXPECT_FALSE(GameState::hasSkybox()) << "a sky that did not load is not drawn";
  EXPECT_EQ(GameState::getSkybox().getName(), graphics::Structure::kUnnamed);
  EXPECT_EQ(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S), kWrapS);

  // A sky is loaded again so that clearing has something to remove; the failed load had already
  // left none.
  GameState::setSkybox("models/gamestate-sky.cob");
  GameState::clearSkybox();
  EXPECT_FALSE(GameState::hasSkybox());
  EXPECT_EQ(GameState::getSkybox().getName(), graphics::Structure::kUnnamed);
}

TEST_F(GameStateTest, RoomCodesAreReadOnceOnTheFirstLookup) {
  qvtest::fileGameFile(GameState::kRoomCodeFile, "CO models/rooms/corridor.cob\n");
  // This lookup is the one that reads the file, so the file has to be written before it.
  EXPECT_EQ(GameState::getRoomModelName("CO"), "models/rooms/corridor.cob");
  // A later change of the file is not seen during the run.
  qvtest::fileGameFile(GameState::kRoomCodeFile, "CO models/rooms/other.cob\nPT models/rooms/pit.cob\n");
  EXPECT_EQ(GameState::getRoomLetterCode("models/rooms/corridor.cob"), "CO");
  qvtest::LogCapture log("e");
  // PT is only in the second text of the file, so it counts as unknown: the code itself comes back
  // as the name, and the log says so.
  EXPECT_EQ(GameState::getRoomModelName("PT"), "PT");
  EXPECT_EQ(log.text(), "GameState::getRoomModelName(PT): Invalid room code, returning twoLetterCode as model name.\n");
}
