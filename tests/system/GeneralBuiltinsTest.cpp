#include "WorldScript.h"

#include "event/EventDispatcher.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/Structure.h"
#include "support/LogCapture.h"
#include "support/NamedAnimations.h"
#include "support/RecordingGL.h"
#include "system/ShellHost.h"
#include "system/SystemGeneral.h"
#include "support/AssertHooks.h"
#include "world/Collision2Map.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>

namespace {

// The shell as the HUD built-ins see it: the lines shown, by handle.
class FakeShell : public ShellHost {
public:
  struct Line {
    std::string text;
    Color color;
  };

  // install hands back the shell it replaces, and the destructor puts that one back, so nested
  // shells must go in reverse order. mPrevious is the last member declared, so the containers are
  // ready before this shell is installed.
  FakeShell() : mPrevious(install(this)) {}
  ~FakeShell() override { install(mPrevious); }

  HudLine addHudLine(const std::string& text, const Color& color) override {
    // Handles start at 1 and are not reused after a removal. As map keys they also put the oldest
    // line at begin() and the newest at rbegin(), which the HUD test relies on.
    mLines[++mLast] = Line{text, color};
    return mLast;
  }
  void changeHudLine(HudLine line, const std::string& text, const Color& color) override {
    // ASSERT_EQ returns from this void method on failure, so the assignment below cannot create an
    // entry for a removed line.
    ASSERT_EQ(mLines.count(line), 1u) << "a removed line was reached";
    mLines[line] = Line{text, color};
  }
  void removeHudLine(HudLine line) override { mLines.erase(line); }
  void logMessage(const std::string& line) override { mLogged.push_back(line); }
  int32_t getLastKeyHit() override { return mKey; }
  void setLastKeyHit(int32_t key) override { mKey = key; }

  std::map<HudLine, Line> mLines;
  std::vector<std::string> mLogged;
  int32_t mKey = 0;

private:
  HudLine mLast = 0;
  ShellHost* mPrevious;
};

using GeneralBuiltins = qvtest::WorldScript;

}  // namespace

TEST_F(GeneralBuiltins, NamedHandlersGoToTheListOfTheirLowerCasedType) {
  struct Case {
    const char* type;
    bool onValidObject;
    int damageHandlers;
    std::string log;
  };
  // The log ends the lookup's line, which carries no line feed of its own.
  const std::string invalid =
      "SystemGeneral::getVisible(): Invalid objectID: SystemGeneral::sys_registerNamedHandler(update)\n";
  const std::string notImplemented = "SystemGeneral::sys_registerNamedHandler(update): Function not implemented.\n";
  const Case cases[] = {
      {"Damage", true, 1, ""},
      {"damages", true, 0, ""},
      {"", true, 0, ""},
      {"update", true, 0, notImplemented},
      {"update", false, 0, invalid + notImplemented},
  };
  for (const Case& c : cases) {
    // Each valid case gets a fresh object, so handlers from an earlier row cannot add to the
    // count. "Damage" gives 1 while "damages" gives 0: case is ignored, but the whole word must
    // match.
    Moving* target = nullptr;
    const ObjectID id = c.onValidObject ? addMoving(&target) : 999;
    qvtest::LogCapture log;
    run("named", c.type, id);
    EXPECT_EQ(log.text(), c.log) << c.type;
    if (target != nullptr) {
      EXPECT_EQ(target->getDamageHandlers().size(), c.damageHandlers) << c.type;
    }
  }
  qvtest::LogCapture log;
  // ID 0 is passed over in silence, while 999 in the table above makes the lookup complain.
  run("named", "damage", 0);
  EXPECT_EQ(log.text(), "");
}

TEST_F(GeneralBuiltins, TimerIDsGrowAndAreNeverGivenAgain) {
  {
    qvtest::LogCapture log;
    EXPECT_EQ(call<int>("badTimer"), 0);
    EXPECT_TRUE(log.contains("TimerHandlerList::addHandler(")) << log.text();
  }
  const int first = call<int>("timer", 1.0f);
  const int second = call<int>("timer", 1.0f);
  EXPECT_GT(first, 0);
  EXPECT_GT(second, first);
  // Removing the first timer frees an ID below the second. A scheme that filled gaps would hand it
  // out again, and the next check would fail.
  EXPECT_EQ(call<int>("unTimer", first), 1);
  const int third = call<int>("timer", 1.0f);
  EXPECT_GT(third, second);
  qvtest::LogCapture log("");
  EXPECT_EQ(call<int>("pause", third + 100), 0);
  EXPECT_EQ(call<int>("unTimer", third + 100), 0);
  EXPECT_EQ(call<int>("pause", third), 1);
}

TEST_F(GeneralBuiltins, PairHandlersAddressOneEntryInEitherOrder) {
  // Registered as 5, 3 but counted as 3, 5, and removed and counted the other way round, so both
  // orders must lead to the same entry.
  run("pair", 5, 3);
  EXPECT_EQ(Collision2Map::getInstance()->handlerCount(3, 5), 1);
  run("unpair", 3, 5);
  EXPECT_EQ(Collision2Map::getInstance()->handlerCount(5, 3), 0);
  const size_t entries = Collision2Map::getInstance()->size();
  // A pair with ID 0 must not add an entry, hence the size taken just before.
  run("pair", 0, 3);
  EXPECT_EQ(Collision2Map::getInstance()->size(), entries);
}

TEST_F(GeneralBuiltins, HudMessagesAreCreatedChangedAndDeletedByID) {
  FakeShell shell;
  // Has to come before runHandlers near the end of the test, which is expected to take down the
  // line still showing.
  SystemGeneral::installHudCleanup();
  // ID 0 asks for a new line and the answer is its ID. For an existing ID, 0 means done and -1
  // means unknown, so a new ID may be neither. An empty text with colour -1 deletes the line.
  const int id = call<int>("hud", 0, "a", 3);
  ASSERT_NE(id, 0);
  ASSERT_NE(id, -1);
  ASSERT_EQ(shell.mLines.size(), 1u);
  EXPECT_EQ(shell.mLines.begin()->second.color, Color(3));

  EXPECT_EQ(call<int>("hud", id, "b", 5), 0);
  EXPECT_EQ(shell.mLines.begin()->second.text, "b");
  EXPECT_EQ(shell.mLines.begin()->second.color, Color(5));

  EXPECT_EQ(call<int>("hud", id, "", -1), 0);
  EXPECT_TRUE(shell.mLines.empty());
  // The deleted ID is gone: neither a change nor a delete reaches the line.
  EXPECT_EQ(call<int>("hud", id, "c", 5), -1);
  EXPECT_EQ(call<int>("hud", id, "", -1), -1);
  EXPECT_EQ(call<int>("hud", id + 50, "c", 5), -1);

  // Colour 16 ends up as Color(0), whereas 3 and 5 above pass through unchanged.
  const int palette = call<int>("hud", 0, "x", 16);
  EXPECT_EQ(shell.mLines.rbegin()->second.color, Color(0));
  World::getInstance()->getHandlerRegistry().runHandlers();
  EXPECT_TRUE(shell.mLines.empty());
  // Cleaning up drops the ID along with the line, so a script that kept it gets -1 instead of
  // reaching a removed line.
  EXPECT_EQ(call<int>("hud", palette, "y", 2), -1);
}

TEST_F(GeneralBuiltins, DisplayedTextReachesTheConsoleAndTheMessageLog) {
  FakeShell shell;
  // Clears earlier events so that the count of 1 below belongs to this call; the reset at the end
  // leaves none for later tests.
  EventDispatcher::reset();
  qvtest::LogCapture log("z");  // the scripts' letter
  run("show", "hello");
  EXPECT_EQ(shell.mLogged, std::vector<std::string>{"results: hello"});
  EXPECT_EQ(log.text(), "results: hello\n");
  ASSERT_EQ(EventDispatcher::readyEventCount(), 1);
  EventDispatcher::reset();
}

TEST_F(GeneralBuiltins, GlobalPropertiesOutliveTheMachineThatSetThem) {
  EXPECT_EQ(call<std::string>("getProp", "never.set"), "");
  run("setProp", "shared.key", "value");
  qvtest::TestMachine other;
  load(other, probe, "ScenarioSystemObject", 0);
  // Read through a different machine than the one that set it, so the value cannot be held in the
  // setter's own state.
  EXPECT_EQ(callOn<std::string>(other, "getProp", "shared.key"), "value");
}

TEST_F(GeneralBuiltins, NamedDataOfScopeAboveZeroBelongsToEachMachine) {
  qvtest::TestMachine other;
  load(other, probe, "ScenarioSystemObject", addMoving());
  // The name gains one "+" per call through the same object.
  EXPECT_EQ(call<int>("shared", "SharedCounter", "n", 1), 2);
  EXPECT_EQ(call<int>("shared", "SharedCounter", "n", 1), 3);
  EXPECT_EQ(callOn<int>(other, "shared", "SharedCounter", "n", 1), 2);
  {
    qvtest::LogCapture log;
    EXPECT_EQ(call<int>("shared", "Point", "p", 1), -1);
    EXPECT_TRUE(log.contains("class isn't derived from NamedData")) << log.text();
  }
  // An answer of 2 means a fresh object, so the refused Point left nothing behind under the name
  // "p".
  EXPECT_EQ(call<int>("shared", "SharedCounter", "p", 1), 2);
}

TEST_F(GeneralBuiltins, SharedNamedDataWithoutAnArenaReportsAndGivesNull) {
  for (int scope : {0, -1}) {
    // Made anew for each scope, so the count of 1 is for that scope alone.
    qvtest::AssertRecorder asserts;
    EXPECT_EQ(call<int>("shared", "SharedCounter", "n", scope), -1) << scope;
    EXPECT_EQ(asserts.count(), 1u) << scope;
    EXPECT_TRUE(asserts.fired("arena")) << scope;
  }
}

// The mode asked for reaches the animation player of the object's model.
TEST_F(GeneralBuiltins, PlayAnimationMapsUnknownModesToTheFirst) {
  qvtest::LogCapture log("");
  const int entity = call<int>("entity");
  call<int>("visLine", entity);
  graphics::KeyframeHelper* keys = qvtest::namedAnimations({"spin"});
  graphics::Structure model;
  model.setKeyframes(keys);
  GetVisible(entity)->addModel(model, nullptr);
  for (auto mode : {std::pair<int, int>{7, 0}, {2, 2}, {1, 1}, {-1, 0}}) {
    // No case expects -5, so a play call that left the mode alone would be noticed. Modes 7 and -1
    // become 0, while 1 and 2 are kept.
    keys->setPlaybackMode(-5);
    EXPECT_TRUE(call<bool>("play", entity, "spin", mode.first)) << mode.first;
    EXPECT_EQ(keys->getPlaybackMode(), mode.second) << mode.first;
  }
}

TEST_F(GeneralBuiltins, HighlightingDrawsTheObjectAtOnceAndAnswersFalse) {
  const int entity = call<int>("entity");
  call<int>("colBox", entity, 1.0f);
  GetVisible(entity)->updateCollisionArea();
  RecordingGL gl;
  qvtest::LogCapture log("e");
  // The answer is 0 whether or not the object exists, so the recorded GL calls have to prove that
  // something was drawn.
  EXPECT_EQ(call<int>("highlight", entity), 0);
  EXPECT_GT(std::count(gl.calls().begin(), gl.calls().end(), glCall("glBegin", GL_LINES)), 0) << "its outline";
  EXPECT_EQ(log.text(), "");
  gl.clear();
  EXPECT_EQ(call<int>("highlight", 4321), 0);
  EXPECT_TRUE(gl.calls().empty());
  EXPECT_EQ(log.text(), "SystemGeneral::sys_highlightObject(4321, 3): couldn't find object\n");
  EXPECT_EQ(call<int>("highlight", 0), 0);
  EXPECT_EQ(log.lines().size(), 1u) << "0 names no object and is not looked up";
}

TEST_F(GeneralBuiltins, PrintFloatToLogWritesOnlyUnderItsLetter) {
  {
    qvtest::LogCapture log("z");
    run("logFloat", "x", 2.5f);
    EXPECT_EQ(log.text(), "x: 2.5\n");
  }
  qvtest::LogCapture log("ewi");
  // The same call as above, but its letter "z" is not among those captured here.
  run("logFloat", "x", 2.5f);
  EXPECT_EQ(log.text(), "");
}

TEST_F(GeneralBuiltins, MotionOfACallerThatIsNoObjectIsLoggedAndZero) {
  // owner is the object behind the fixture's own machine, which gives a non-zero reading to set
  // against the machine loaded with ID 0.
  owner->setVelocity(math::Vector(3.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(call<float>("velX"), 3.0f);
  qvtest::TestMachine arena;
  load(arena, probe, "ScenarioSystemObject", 0);
  qvtest::LogCapture log;
  EXPECT_FLOAT_EQ(callOn<float>(arena, "absX"), 0.0f);
  EXPECT_FLOAT_EQ(callOn<float>(arena, "velX"), 0.0f);
  EXPECT_FLOAT_EQ(callOn<float>(arena, "velAtX"), 0.0f);
  EXPECT_EQ(log.text(),
            "SystemGeneral::sys_getObjectAbsolutePosition(): ObjectID 0 not a valid object.\n"
            "SystemGeneral::sys_getObjectLinearVelocity(): ObjectID 0 not a valid object.\n"
            "SystemGeneral::sys_getObjectLinearVelocityAt(): ObjectID 0 not a valid object.\n");
}

TEST_F(GeneralBuiltins, SharedNamedDataLivesInTheScenariosPool) {
  // Set up before the arena loads, so the final count of 0 covers the load as well as the calls.
  qvtest::AssertRecorder asserts;
  ObjectID arena = 0;
  {
    qvtest::LogCapture quiet("");  // the probe is no full scenario
    arena = World::getInstance()->loadArena(probe);
  }
  ASSERT_NE(arena, 0);
  ASSERT_NE(World::getInstance()->getArenaVM(), nullptr);
  qvtest::TestMachine second;
  load(second, probe, "ScenarioSystemObject", addMoving());
  EXPECT_EQ(call<int>("shared", "SharedCounter", "s", 0), 2);
  // Continues at 3 from another machine, where scope 1 would have started again at 2.
  EXPECT_EQ(callOn<int>(second, "shared", "SharedCounter", "s", 0), 3);
  // Without a team a vehicle's team pool is the scenario's pool.
  EXPECT_EQ(callOn<int>(second, "shared", "SharedCounter", "s", -1), 4);
  // The arena's ID is packed in front of the rest: an ID of 7 would give 709.
  EXPECT_EQ(call<int>("describe", arena), arena * 100 + 1 + 8);
  EXPECT_EQ(asserts.count(), 0u);
}

TEST_F(GeneralBuiltins, TheScenariosArenaAskingForItsVelocityGetsZero) {
  qvtest::AssertRecorder asserts;
  ObjectID arena = 0;
  {
    qvtest::LogCapture quiet("");
    arena = World::getInstance()->loadArena(probe);
  }
  ASSERT_NE(World::getInstance()->getArenaVM(), nullptr);
  qvtest::LogCapture log;
  // Runs in the arena's own machine. Unlike the caller with ID 0 in the earlier motion test, this
  // one has a real ID, which the message must name, yet it still counts as no valid object.
  EXPECT_FLOAT_EQ(qvtest::callMain<float>(World::getInstance()->getArenaVM(), "velX"), 0.0f);
  EXPECT_EQ(log.text(), "SystemGeneral::sys_getObjectLinearVelocity(): ObjectID " + std::to_string(arena) +
                            " not a valid object.\n");
}
