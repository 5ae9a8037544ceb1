/*
 * Drives World through choosing, starting, restarting, replaying and ending a scenario, by console
 * command and by direct call. ScenarioHost stands in for the game and records mode changes, layout
 * switches and messages, while Events records what the world dispatches. The order matters
 * throughout: a scenario is selected first, which loads its arena, then started, which holds the
 * command processor until the run ends or the start fails. World and the managers around it are
 * singletons, so the fixture undoes what a test leaves behind.
 */
#include "ArenaTest.h"

#include "event/EventHandler.h"
#include "event/EventTypes.h"
#include "graphics/CameraRailer.h"
#include "graphics/OpenGLDrawer.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/TestClock.h"
#include "graphics/particles/BoxGenerator.h"
#include "graphics/particles/DefaultForger.h"
#include "graphics/particles/DefaultMover.h"
#include "graphics/particles/FloorKiller.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/CommandProcessor.h"
#include "util/ConsoleCommand.h"
#include "util/HandlerRegistry.h"
#include "util/StringUtil.h"
#include "world/Collision1Map.h"
#include "world/Collision2Map.h"
#include "world/ProjectileManager.h"
#include "world/TimerHandlerList.h"
#include "world/WorldCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Takes every event offered and keeps it, but the preview rail each
// loaded arena announces.
class Events : public event::EventHandler {
public:
  // Registered for the lifetime of the object, so events sent before it exists or after it is gone
  // are not recorded.
  Events() { EventDispatcher::addHandler(this, EventDispatcher::kPriorityScreens); }
  ~Events() override { EventDispatcher::removeHandler(this); }
  bool handleEvent(Event& event) override {
    if (event.type != EvSetCurrentPreviewRail) events.push_back(event);
    return true;
  }
  // Delivers the queue and answers everything seen so far.
  const std::vector<Event>& drain() {
    // Repeats until the queue reports nothing left, so events queued by a handler on the way are
    // delivered too. The returned list is the live member and grows over the test: clear it to
    // count new events alone.
    while (EventDispatcher::processQueue()) {
    }
    return events;
  }
  std::vector<Event> events;
};

// What the scenario control asked of the game.
class ScenarioHost : public worldtest::ArenaHost {
public:
  int getMode() override { return mode; }
  // Only calls made through the host are recorded in the list. A test that assigns the mode
  // directly puts the game into a mode without leaving a trace there.
  void setMode(int newMode) override {
    mode = newMode;
    modes.push_back(newMode);
  }
  bool isCountdownCounting() override { return counting; }
  void pauseCountdown() override { ++countdownPauses; }
  void logMessage(const std::string& line) override { messages.push_back(line); }
  // Switching a layout and emptying a text go into one list, so a test can check their order
  // against each other.
  void setLayoutRootActive(const std::string& root, bool active) override {
    layouts.push_back(root + (active ? " on" : " off"));
  }
  void clearLayoutText(const std::string& root, const std::string& component) override {
    layouts.push_back(root + "." + component + " emptied");
  }
  void setScenarioPath(const std::string& name) override { matchScenario = name; }

  int mode = GameMode::kInConsole;
  std::vector<int> modes;
  bool counting = false;
  int countdownPauses = 0;
  std::vector<std::string> messages;
  std::vector<std::string> layouts;
  std::string matchScenario;
};

class ScenarioControl : public worldtest::WorldArenaTest {
protected:
  static constexpr const char* kBattle = "Tests/Battle.vmf";

  void SetUp() override {
    WorldArenaTest::SetUp();
    // Takes away the unnamed hold for the length of the test. After that isPaused tells whether a
    // scenario holds the commands; TearDown puts the unnamed hold back.
    CommandProcessor::getInstance()->resumeProcessing("");
  }
  void TearDown() override {
    // A test may end with its scenario still running, and that run's hold would otherwise reach
    // into the next test.
    CommandProcessor::getInstance()->resumeProcessing(World::kScenarioHold);
    CommandProcessor::getInstance()->pauseProcessing("");
    World::getInstance()->setScenarioTimeout(0.0f);
    WorldArenaTest::TearDown();
  }
  static World& world() { return *World::getInstance(); }
  // The command's own name stays in the word list as its first element, so the line must hold at
  // least one word.
  static std::string command(const std::string& line) {
    std::vector<std::string> words;
    tokenize(line, " ", words);
    return ConsoleCommand::execute(words[0], words);
  }
  // Reads a variable of the arena's main script object as a raw integer. An arena has to be
  // loaded, or there is no machine to ask.
  static int scenarioField(const std::string& name) {
    VirtualMachine& vm = *world().getArenaVM();
    VmData& main = vm.getMainObject();
    return main[main.getClass()->findField(name)].getPayload();
  }
  static std::vector<std::string> types(const std::vector<Event>& events) {
    std::vector<std::string> names;
    for (const Event& event : events) names.push_back(std::to_string(event.type));
    return names;
  }

  TestClock clock;
  ScenarioHost scenarioHost;
};

}  // namespace

TEST_F(ScenarioControl, TheCommandsReplyTheirUsageToWrongArgumentCounts) {
  anchorWorldCommands();
  const std::string usage = "LoadScenario [scenarioname] - selects and loads the scenario by that name.\n";
  EXPECT_EQ(command("loadscenario"), usage);
  EXPECT_EQ(command("loadscenario a b"), usage);
  EXPECT_EQ(world().getArena(), nullptr);

  // The switch is static and outlives the test, so its value is kept here and set back after the
  // toggle.
  const bool alpha = World::isAlphaDrawingEnabled();
  EXPECT_EQ(command("togglealphadrawing x"),
            "ToggleAlphaDrawing - toggles drawing of alpha objects during simulation (for debugging only).\n");
  EXPECT_EQ(World::isAlphaDrawingEnabled(), alpha);
  EXPECT_EQ(command("togglealphadrawing"), "State toggled.");
  EXPECT_EQ(World::isAlphaDrawingEnabled(), !alpha);
  World::setAlphaDrawingEnabled(alpha);

  EXPECT_EQ(command("setscenariotimeout"),
            "SetScenarioTimeout N - causes scenarios to terminate after N seconds; N=0 means no timeout.\n");
  EXPECT_EQ(command("setscenariotimeout 30"), "Scenario timeout now set to 30 seconds.");
  EXPECT_FLOAT_EQ(world().getScenarioTimeout(), 30.0f);
  EXPECT_EQ(command("setscenariotimeout 2.5"), "Scenario timeout now set to 2.5 seconds.");
  // Zero, a negative number and a text that is no number all end up at or below 0, which means no
  // time-out.
  for (const char* off : {"0", "-1", "abc"}) {
    command(std::string("setscenariotimeout ") + off);
    EXPECT_LE(world().getScenarioTimeout(), 0.0f) << off;
  }
}

TEST_F(ScenarioControl, LoadScenarioSelectsTheArenaAndNamesItsCategory) {
  Events seen;
  EXPECT_EQ(command(std::string("loadscenario ") + kBattle),
            std::string("Category is Battle\nScenario ") + kBattle + " loaded.\n");
  EXPECT_EQ(scenarioHost.messages, (std::vector<std::string>{std::string("LoadScenario: ") + kBattle}));
  EXPECT_EQ(scenarioHost.matchScenario, kBattle);
  ASSERT_NE(world().getArena(), nullptr);
  EXPECT_EQ(scenarioField("current"), 1);
  EXPECT_EQ(world().getScenarioTitle(), "Test battle");
  EXPECT_EQ(world().getStatus(), "Team 1 leads");
  const std::vector<Event>& events = seen.drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, EvDoSelectItem);
  // Both the menu and the console mode are named after the category: "Battle" gives
  // BattleRadioMenu here and BattleScenarioMode in the next event.
  EXPECT_EQ(events[0].target, "BattleRadioMenu");
  EXPECT_EQ(events[0].s, "Test battle");
  EXPECT_EQ(events[1].type, EvSetConsoleMode);
  EXPECT_EQ(events[1].s, "BattleScenarioMode");
  EXPECT_EQ(events[2].type, EvGoManagerChangeNotify);

  qvtest::LogCapture log("e");
  // The command needs both a title and a category. The first scenario fails for want of a title,
  // the second gets past that and fails for want of a category.
  EXPECT_EQ(command("loadscenario Tests/Untitled.vmf"), "Couldn't load scenario Tests/Untitled.vmf\n");
  EXPECT_TRUE(log.contains("Couldn't get title from scenario Tests/Untitled.vmf"));
  EXPECT_EQ(command(std::string("loadscenario ") + kFullScenario),
            std::string("Couldn't load scenario ") + kFullScenario + "\n");
  EXPECT_TRUE(log.contains(std::string("Couldn't get category from scenario ") + kFullScenario));
}

TEST_F(ScenarioControl, SelectingInTheGameIsABrokenPrecondition) {
  scenarioHost.mode = GameMode::kInGame;
  // The recorder notes the failed assertion and lets the call go on, so the test can see that the
  // selection is carried out all the same.
  qvtest::AssertRecorder asserts;
  world().selectScenario(kBattle);
  ASSERT_EQ(asserts.count(), 1u);
  EXPECT_EQ(asserts.assertions()[0].condition, "gameMode != GameState::InGame");
  EXPECT_NE(world().getArenaID(), 0u);
}

TEST_F(ScenarioControl, NoScenarioChangesWhileOneRuns) {
  world().selectScenario(kBattle);
  scenarioHost.mode = GameMode::kInGame;
  const ObjectID arena = world().getArenaID();
  qvtest::AssertRecorder asserts;
  qvtest::LogCapture log("e");
  EXPECT_EQ(command(std::string("loadscenario ") + kFullScenario),
            std::string("Couldn't load scenario ") + kFullScenario + "\n");
  // Selecting in game mode would trip the assertion, as the test above shows. None is recorded, so
  // the command turned back before it got that far, leaving one error in the log and the old arena
  // in place.
  EXPECT_EQ(asserts.count(), 0u);
  EXPECT_EQ(world().getArenaID(), arena);
  EXPECT_EQ(world().getScenarioName(), kBattle);
  EXPECT_EQ(log.lines().size(), 1u);
}

// Leading blanks are skipped and the word ends at the colon, so "  Race:  x" gives "Race". A colon
// with no word before it gives an empty category.
TEST_F(ScenarioControl, CategoriesComeFromTheFirstWord) {
  EXPECT_EQ(World::categoryOf("Battle: test"), "Battle");
  EXPECT_EQ(World::categoryOf("  Race:  x"), "Race");
  EXPECT_EQ(World::categoryOf(""), "");
  EXPECT_EQ(World::categoryOf("   "), "");
  EXPECT_EQ(World::categoryOf(": x"), "");
}

// Each of the four queries logs one error. The status answers a readable sentence, the other three
// an empty string.
TEST_F(ScenarioControl, QueriesWithoutAnArenaAnswerEmpty) {
  qvtest::LogCapture log("e");
  EXPECT_EQ(world().getStatus(), "No status available.");
  EXPECT_EQ(world().getScenarioTitle(), "");
  EXPECT_EQ(world().getScenarioDescription(), "");
  EXPECT_EQ(world().getCurrentScenarioVMF(), "");
  EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(ScenarioControl, AStartDrawsASeedHoldsCommandsAndEndsBackAtTheArena) {
  Events seen;
  world().selectScenario(kBattle);
  seen.drain();
  // With random seeds off the start uses the seed set here, so the log line can be compared word
  // for word.
  world().setUseRandomSeed(false);
  world().setRandomSeed(1234);
  qvtest::LogCapture info("im");
  ASSERT_TRUE(world().startScenario());
  // The start puts the result screen away as well. Clearing the list here leaves only what the end
  // does.
  scenarioHost.layouts.clear();
  EXPECT_TRUE(info.contains("Random seed is: 1234.\n"));
  EXPECT_TRUE(info.contains("endScenario: Texture Count = "));
  // Camera rails are recorded beside the scenario's class.
  EXPECT_EQ(world().getCurrentScenarioVMF(), kBattle);
  EXPECT_EQ(CameraRailer::getInstance()->getRailFileName(), std::string(kBattle) + ".rail");
  EXPECT_TRUE(world().isScenarioRunning());
  EXPECT_EQ(scenarioHost.modes, (std::vector<int>{GameMode::kInGame}));
  EXPECT_TRUE(CommandProcessor::getInstance()->isPaused());
  EXPECT_EQ(scenarioField("loads"), 1);
  // The list still holds what came in since the selection, so a count of one also shows that
  // selecting by direct call sends nothing but the preview rail, which is filtered out.
  EXPECT_EQ(seen.drain().size(), 1u);
  EXPECT_EQ(seen.events[0].type, EvDoDisplayConsoleString);
  EXPECT_EQ(seen.events[0].s, "Random seed is: 1234.");

  // Objects of the run go at the end; the arena comes back under ID 1.
  Visible* extra = new Visible;
  ASSERT_NE(RegisterVisible(extra), 0);
  // There is no drain between the end and the check below, so an event found there was delivered
  // directly and did not wait in the queue.
  seen.events.clear();
  world().endScenario();
  EXPECT_FALSE(world().isScenarioRunning());
  EXPECT_EQ(world().getArenaID(), 1);
  EXPECT_EQ(scenarioHost.modes.back(), GameMode::kInConsole);
  EXPECT_EQ(scenarioHost.layouts, (std::vector<std::string>{"EndGameLayout.EndGameScenarioMessageText emptied",
                                                             "EndGameLayout off", "InGameLayout off"}))
      << "the run's screens do not stay over the console";
  EXPECT_FALSE(CommandProcessor::getInstance()->isPaused());
  const std::vector<std::string> lines = info.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind("endScenario: Texture Count = ", 0) == 0; }),
            2)
      << "the texture count at the start and at the end";
  // The console opens at once, before the end returns.
  ASSERT_EQ(seen.events.size(), 1u);
  EXPECT_EQ(seen.events[0].type, EvOpenConsole);
  for (ObjectID id : ObjectPool::visibles().ids) EXPECT_NE(GetVisible(id), extra);
}

TEST_F(ScenarioControl, ReplayRepeatsTheSeedOfTheRestart) {
  Events seen;
  world().selectScenario(kBattle);
  ASSERT_TRUE(world().startScenario());
  const int32_t first = world().getRandomSeed();
  // A restart draws a new seed and a replay keeps the current one. The replay therefore repeats
  // the restarted run, not the first one.
  ASSERT_TRUE(world().restartScenario());
  const int32_t restarted = world().getRandomSeed();
  EXPECT_NE(restarted, first);
  ASSERT_TRUE(world().replayScenario());
  EXPECT_EQ(world().getRandomSeed(), restarted);
  std::vector<std::string> lines;
  for (const Event& event : seen.drain()) {
    if (event.type == EvDoDisplayConsoleString) lines.push_back(event.s);
  }
  // One line per run, in the order start, restart, replay; the last two must agree.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], lines[2]);
  EXPECT_EQ(lines[2], "Random seed is: " + std::to_string(restarted) + ".");
}

// The match handed over at the start names the scenario that runs, and
// Restart and Replay run it again with the same slots' files; a lineup
// that names no scenario keeps the one chosen.
TEST_F(ScenarioControl, TheHandedMatchRunsItsScenarioAndStaysForRestartAndReplay) {
  // A different scenario is chosen on purpose, so the name after the start shows that the lineup's
  // scenario replaced it.
  world().selectScenario(kFullScenario);
  MatchLineup lineup;
  lineup.scenario = kBattle;
  lineup.slots = {{1, 1, "Vehicles/A.vmf"}, {2, 1, "Vehicles/B.vmf"}};
  world().setMatchLineup(lineup);
  ASSERT_TRUE(world().startScenario());
  EXPECT_EQ(world().getScenarioName(), kBattle);
  // Restart and replay are both called on a running scenario and must keep the lineup without its
  // being handed over again.
  for (bool (World::*again)() : {&World::restartScenario, &World::replayScenario}) {
    ASSERT_TRUE((world().*again)());
    EXPECT_EQ(world().getScenarioName(), kBattle);
    EXPECT_EQ(world().getMatchLineup().slotFile(2, 1), "Vehicles/B.vmf");
    EXPECT_EQ(world().getMatchLineup().slotFile(1, 2), "") << "a slot the match does not have";
  }
  world().endScenario();
  // An empty lineup clears the slots' files but names no scenario, so the last one stays chosen.
  world().setMatchLineup(MatchLineup());
  EXPECT_EQ(world().getScenarioName(), kBattle);
  EXPECT_EQ(world().getMatchLineup().slotFile(2, 1), "");
}

// Every start puts the last run's result screen away and empties its text,
// whichever way that run ended: Restart, Replay, or a new start after the
// run was left with its results hidden (the text is emptied in the
// component itself, not by an event the hidden layout would not take).
TEST_F(ScenarioControl, EveryStartPutsTheLastRunsResultScreenAway) {
  Events seen;
  world().selectScenario(kBattle);
  ASSERT_TRUE(world().startScenario());
  const std::vector<std::string> putAway = {"EndGameLayout.EndGameScenarioMessageText emptied", "EndGameLayout off",
                                            "InGameLayout off"};
  for (bool (World::*again)() : {&World::restartScenario, &World::replayScenario, &World::startScenario}) {
    scenarioHost.mode = GameMode::kInGame;
    // In console mode this call would leave the layouts alone, so the mode is set to the game's
    // first.
    world().showEndGameLayout("Ada wins the Brawl");
    // Restart and replay take over from a run in progress, while a plain start follows a run that
    // was ended. The end puts the screens away too, so the list is cleared after it and holds the
    // start's own calls.
    if (again == &World::startScenario) world().endScenario();
    scenarioHost.layouts.clear();
    ASSERT_TRUE((world().*again)());
    EXPECT_EQ(scenarioHost.layouts, putAway);
    EXPECT_TRUE(world().isScenarioRunning());
  }
}

TEST_F(ScenarioControl, AFailedStartReleasesTheHoldAndOpensTheConsole) {
  Events seen;
  // This scenario's arena can be selected, but its components do not load here, which makes the
  // start fail halfway.
  world().selectScenario(kFullScenario);
  seen.drain();
  qvtest::LogCapture log("e");
  EXPECT_FALSE(world().startScenario());
  EXPECT_TRUE(log.contains(std::string("World::internalStartScenario(") + kFullScenario +
                           "): loadComponents() failed, aborting scenario run"));
  EXPECT_FALSE(world().isScenarioRunning());
  // The switch to game mode comes after the components have loaded, so a start that fails there
  // has no mode to take back.
  EXPECT_TRUE(scenarioHost.modes.empty());
  EXPECT_FALSE(CommandProcessor::getInstance()->isPaused());
  // The console opens on the scenario screen, its line saying why.
  const std::vector<Event>& events = seen.drain();
  ASSERT_GE(events.size(), 3u);
  // Other events may come first, so only the last three are compared. Their order matters: the
  // console opens, turns to the scenario screen, then shows the reason.
  const std::vector<Event> last(events.end() - 3, events.end());
  EXPECT_EQ(last[0].type, EvOpenConsole);
  EXPECT_EQ(last[1].type, EvSetConsoleMode);
  EXPECT_EQ(last[1].s, "ScenarioMode");
  EXPECT_EQ(last[2].type, EvDoDisplayConsoleString);
  EXPECT_EQ(last[2].s, "The match could not be started: its vehicles and components could not be loaded (the log "
                       "says which).");
}

// Replay and Restart of a finished match whose vehicles no longer load (a
// file deleted since): the game is back in the console's mode with the
// scenario's arena, the result screen is put away, and the console opens on
// the scenario screen saying why, at every press.
TEST_F(ScenarioControl, AReplayThatCannotStartGoesBackToTheConsole) {
  Events seen;
  world().selectScenario(kFullScenario);
  for (bool (World::*again)() : {&World::replayScenario, &World::restartScenario, &World::replayScenario}) {
    scenarioHost.mode = GameMode::kInGame;  // the finished match's
    scenarioHost.modes.clear();
    scenarioHost.layouts.clear();
    seen.drain();
    qvtest::LogCapture log("e");
    EXPECT_FALSE((world().*again)());
    // Unlike a failed first start, this one begins in game mode, so exactly one switch back to the
    // console is expected.
    EXPECT_EQ(scenarioHost.modes, std::vector<int>{GameMode::kInConsole});
    EXPECT_FALSE(world().isScenarioRunning());
    EXPECT_NE(world().getArenaVM(), nullptr) << "the chosen scenario's arena is back";
    EXPECT_FALSE(CommandProcessor::getInstance()->isPaused());
    EXPECT_NE(std::find(scenarioHost.layouts.begin(), scenarioHost.layouts.end(), "EndGameLayout off"),
              scenarioHost.layouts.end());
    const std::vector<Event>& events = seen.drain();
    ASSERT_GE(events.size(), 3u);
    // The list still holds the events of the earlier presses; those of this press are at its end.
    const std::vector<Event> last(events.end() - 3, events.end());
    EXPECT_EQ(last[0].type, EvOpenConsole);
    EXPECT_EQ(last[1].s, "ScenarioMode");
    EXPECT_EQ(last[2].s, "The match could not be started: its vehicles and components could not be loaded (the log "
                         "says which).");
  }
}

TEST_F(ScenarioControl, AScenarioThatDoesNotLoadIsNotStarted) {
  Events seen;
  {
    // Takes the messages of the failed selection separately, so the capture below starts empty and
    // shows what the start itself logs.
    qvtest::LogCapture quiet("");
    world().selectScenario("Tests/Missing.vmf");
  }
  seen.drain();
  qvtest::LogCapture log("e");
  EXPECT_FALSE(world().startScenario());
  EXPECT_TRUE(log.contains("World::internalStartScenario(Tests/Missing.vmf): no arena, aborting scenario run"));
  EXPECT_FALSE(world().isScenarioRunning());
  EXPECT_TRUE(scenarioHost.modes.empty()) << "the game mode stays the console's";
  EXPECT_FALSE(CommandProcessor::getInstance()->isPaused());
  const std::vector<Event>& events = seen.drain();
  ASSERT_FALSE(events.empty());
  // The reason differs from that of missing components: here there is no arena to start with.
  EXPECT_EQ(events.back().s, "The match could not be started: the scenario could not be loaded.");
}

TEST_F(ScenarioControl, ATimeoutEndsTheRunOnceThePhysicsTimePassesIt) {
  world().selectScenario(kBattle);
  // 32 steps make a second, so this is 10 seconds, far beyond the time-out. Were they counted, the
  // first check would already end the run.
  clock.step(320);  // time before the start does not count
  ASSERT_TRUE(world().startScenario());
  // The physics time moves only while the world is not paused, so the steps below would not count
  // without this.
  world().unpause();
  world().setScenarioTimeout(2.0f);
  clock.step(64);  // exactly 2 s: not yet
  world().checkScenarioTimeout();
  EXPECT_TRUE(world().isScenarioRunning());
  world().pause();
  clock.step(10);  // a paused clock stands still
  world().checkScenarioTimeout();
  EXPECT_TRUE(world().isScenarioRunning());
  world().unpause();
  // One more step makes 2.03 seconds. The limit has to be passed, not just reached, and the 10
  // steps taken during the pause added nothing.
  clock.step(1);
  world().checkScenarioTimeout();
  EXPECT_FALSE(world().isScenarioRunning());
  // The time-out's own line comes first, then the arena's status as the result of the run.
  EXPECT_EQ(scenarioHost.messages,
            (std::vector<std::string>{"Scenario terminated early because of a timeout (2 sec).", "Team 1 leads"}));
  EXPECT_EQ(world().getArenaID(), 1);

  // No time-out: nothing ends.
  world().setScenarioTimeout(0.0f);
  ASSERT_TRUE(world().startScenario());
  world().unpause();
  // 6.25 seconds, well past the limit that ended the run before.
  clock.step(200);
  world().checkScenarioTimeout();
  EXPECT_TRUE(world().isScenarioRunning());
}

TEST_F(ScenarioControl, HelpersBeforeTheFirstResetArePermanent) {
  world().addKeyframeHelper(graphics::KeyframeHelper());
  world().addKeyframeHelper(graphics::KeyframeHelper());
  world().selectScenario(kBattle);
  ASSERT_TRUE(world().startScenario());
  // The two helpers added before any reset survive the start. The third is added during the run
  // and goes at its end.
  EXPECT_EQ(world().getNumKeyframeHelpers(), 2);
  world().addKeyframeHelper(graphics::KeyframeHelper());
  world().endScenario();
  EXPECT_EQ(world().getNumKeyframeHelpers(), 2);
  // A helper added between runs is not permanent either: the next reset drops it and leaves the
  // first two.
  world().addKeyframeHelper(graphics::KeyframeHelper());
  world().resetState();
  EXPECT_EQ(world().getNumKeyframeHelpers(), 2);
}

TEST_F(ScenarioControl, TheEndGameLayoutInConsoleModeOnlyTellsTheConsole) {
  Events seen;
  // The host starts in console mode, so the text goes to the console and the log, and the console
  // is opened. No layout is switched on, as there is no game screen to show it over.
  world().showEndGameLayout("Vehicle missing");
  const std::vector<Event>& events = seen.drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, EvDoDisplayConsoleString);
  EXPECT_EQ(events[0].i, 1);
  EXPECT_EQ(events[0].s, "\nVehicle missing");
  EXPECT_EQ(events[1].type, EvOpenConsole);
  EXPECT_EQ(scenarioHost.messages, (std::vector<std::string>{"results: Vehicle missing"}));
  EXPECT_TRUE(scenarioHost.layouts.empty());
}

TEST_F(ScenarioControl, TheEndGameLayoutInAGameStopsTheCountAndFillsTheLayout) {
  scenarioHost.mode = GameMode::kInGame;
  // While the countdown is running, it is the countdown that gets paused and the world is left as
  // it was. The other case follows at the end of the test.
  scenarioHost.counting = true;
  world().unpause();
  Events seen;
  world().showEndGameLayout("Lost");
  EXPECT_EQ(scenarioHost.countdownPauses, 1);
  EXPECT_FALSE(world().isPaused());
  EXPECT_EQ(scenarioHost.layouts, (std::vector<std::string>{"EndGameLayout on"}));
  const std::vector<Event>& events = seen.drain();
  // The order is part of the check: the console line, then the text and value of the result
  // screen, then its three buttons.
  ASSERT_EQ(events.size(), 6u);
  const struct {
    int type;
    const char* target;
  } expected[] = {{EvDoDisplayConsoleString, ""},
                  {EvDoAppendText, "EndGameScenarioMessageText"},
                  {EvDoSetValue, "EndGameWinLoseTieButton"},
                  {EvDoSetEnabledState, "EndGameLayoutReplayButton"},
                  {EvDoSetEnabledState, "EndGameLayoutRestartButton"},
                  {EvDoSetEnabledState, "EndGameLayoutBackToScenarioButton"}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(events[i].type, expected[i].type) << i;
    EXPECT_EQ(events[i].target, expected[i].target) << i;
  }
  EXPECT_EQ(events[1].s, "\nLost");
  EXPECT_FLOAT_EQ(events[2].f, -1.0f);
  EXPECT_EQ(events[3].i, 0);

  // After the count the world itself pauses.
  scenarioHost.counting = false;
  world().showEndGameLayout("Lost");
  // The count stays at 1 from the first call, so the countdown is not paused again once it has
  // stopped counting.
  EXPECT_EQ(scenarioHost.countdownPauses, 1);
  EXPECT_TRUE(world().isPaused());
}

// The world's registry runs at every end and before every restart and
// replay, but never at a first start.
TEST_F(ScenarioControl, TheRegistryRunsAtAnEndAndBeforeARestartOrAReplay) {
  struct Count : HandlerRegistry::Handler {
    void run() override { ++runs; }
    int runs = 0;
  } count;
  // Added before the selection, so the 0 after the start shows that neither selecting nor a first
  // start runs the registry.
  world().getHandlerRegistry().addHandler(&count);
  world().selectScenario(kBattle);
  ASSERT_TRUE(world().startScenario());
  EXPECT_EQ(count.runs, 0);
  ASSERT_TRUE(world().restartScenario());
  EXPECT_EQ(count.runs, 1);
  ASSERT_TRUE(world().replayScenario());
  EXPECT_EQ(count.runs, 2);
  world().endScenario();
  EXPECT_EQ(count.runs, 3);
  // The registry holds a pointer to a local object, which has to be taken out before the test
  // returns.
  world().getHandlerRegistry().removeHandler(&count);
}

// A reset forgets what a run left behind: timers, collision handlers,
// particle systems and the weapons' registrations.
TEST_F(ScenarioControl, AResetForgetsTheRunsTimersHandlersParticlesAndWeapons) {
  // The watcher is a machine of its own and not part of the arena, so its counter can still be
  // read after the reset.
  VirtualMachine& watcher = counter();
  VirtualMachine& armory = machineOf("Tests/Armory.vmf");
  VmData& main = armory.getMainObject();
  ProjectileManager::getInstance()->registerSlowProjectile(armory, main[main.getClass()->findField("theCannon")],
                                                           main[main.getClass()->findField("theShell")]);
  // Makes sure the registration took hold; otherwise the null prototype at the end would prove
  // nothing.
  ASSERT_NE(ProjectileManager::getInstance()->getPrototype("Cannon"), nullptr);
  TimerHandlerList::getInstance()->addHandler(handler(watcher, "tick"), 1.0f, true);
  Collision1Map::getInstance()->registerHandler(5, handler(watcher, "tick"));
  Collision2Map::getInstance()->registerHandler(5, 6, handler(watcher, "tick"));
  // Keeps the ID and not the pointer, because the reset destroys the system and the ID can still
  // be looked up.
  const int particles = ParticleSystemManager::getInstance()
                            ->create(DefaultMover(), FloorKiller(0.0f), BoxGenerator(), OpenGLDrawer(), DefaultForger())
                            ->getID();
  world().selectScenario(kBattle);
  world().resetState();
  EXPECT_EQ(world().getArena(), nullptr);
  EXPECT_EQ(ObjectPool::count(), 0u);
  EXPECT_EQ(TimerHandlerList::getInstance()->size(), 0u);
  // Runs the handlers for 5 to see that none is left: had the registration survived, the watcher's
  // counter would be 1.
  Collision1Map::getInstance()->invokeHandlers(5);
  EXPECT_EQ(field(watcher, "runs"), 0);
  EXPECT_EQ(Collision2Map::getInstance()->size(), 0u);
  EXPECT_EQ(ParticleSystemManager::getInstance()->find(particles), nullptr);
  EXPECT_EQ(ProjectileManager::getInstance()->getPrototype("Cannon"), nullptr);
}
