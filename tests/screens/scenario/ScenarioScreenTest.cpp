/*
 * Runs the scenario screen, the go button's manager and the start command against a recording
 * world, so that choosing, logging in, winning and starting can be checked without a real arena. A
 * test picks a scenario with choose(), which hands the screen a menu event; the screen calls into
 * StubWorld and queues events, and the test reads both. Reading the queue empties it, so a bare
 * read before a step drops what earlier steps left there. StubWorld does not pass the chosen path
 * on to the match maker, so tests that need it there set it themselves.
 */
#include "ScenarioFixture.h"
#include "consoleqv/tutorial/TutorialStateMachine.h"
#include "event/EventTypes.h"
#include "match/ScenarioChoice.h"
#include "screens/scenario/GoManager.h"
#include "match/MatchWorld.h"
#include "match/PointWeightManager.h"
#include "support/LogCapture.h"
#include "util/ConsoleCommand.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

namespace {

using qvtest::LogCapture;

// The world as the scenario screen and the go button see it, recording.
class StubWorld : public MatchWorld {
public:
  // Puts the stub in the place of the current world and keeps the one it replaced, which the
  // destructor puts back. Stubs must therefore be destroyed in the reverse order of their
  // creation.
  StubWorld() : mPrevious(install(this)) {}
  ~StubWorld() override { install(mPrevious); }
  void selectScenario(const std::string& path) override {
    selected.push_back(path);
    current = path;
  }
  // An arena exists as soon as a scenario was selected; selecting an empty path takes it away
  // again.
  bool hasArena() override { return !current.empty(); }
  // The title is built from the path, so a label that shows it also proves which scenario was
  // current when the label was filled.
  std::string getScenarioTitle() override { return "Title of " + current; }
  std::string getScenarioDescription() override { return "Line one|Line two"; }
  std::string getCurrentScenarioVMF() override { return current; }
  void replayScenario() override { replays++; }
  void restartScenario() override { restarts++; }
  void setRandomSeed(int32_t value) override { seed = value; }
  void setUseRandomSeed(bool use) override { drawSeed = use; }
  bool isScenarioRunning() override { return running; }
  void setMatchLineup(const MatchLineup& lineup) override { lineups.push_back(lineup); }

  std::vector<std::string> selected;
  std::vector<MatchLineup> lineups;
  std::string current;
  int replays = 0;
  int restarts = 0;
  int32_t seed = 0;
  bool drawSeed = false;
  // No method of the stub changes this: a started match leaves it false, so a test can start
  // several in a row and sets it by hand for a match under way.
  bool running = false;

private:
  // Declared last so that it is initialised last: install(this) runs when the fields above are
  // ready.
  MatchWorld* mPrevious;
};

class ScenarioScreen : public qvtest::ScenarioTest {
protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    // Both strings hold the path that scenario() returns; choose() sends it as the key of a menu
    // row, and the world records it.
    brawl = scenario("s_Brawl", "The Brawl", "Battle1 r");
    intro = scenario("t_Intro", "Intro", "Tutorial1 r");
    // One slot for team 1 and one for team 2, the same two that the slot string "P 1U+ 2U+" sets
    // up.
    addLabelledSlot(1, 1);
    addLabelledSlot(2, 1);
    // Starting a match turns 0 into 30 but keeps another value, such as 50, so the count must
    // begin at 0 for a start to show.
    namedCounts().set("MemSnapshotFrames", 0);
  }
  void TearDown() override {
    GoManager::destroyInstance();
    // Looked up with findInstance() and tested for null, because a test may end without having
    // used the manager.
    if (PointWeightManager* manager = PointWeightManager::findInstance()) delete manager;
    ScenarioTest::TearDown();
  }
  // Takes the event by value, so that a test can write a temporary and handleEvent() still gets a
  // named object it may change.
  void handle(Event event) { screen().handleEvent(event); }
  void choose(const std::string& menuName, const std::string& path) {
    handle(Event(EvMinorChange, menuName, "", 0, 0, 0, 0, 0.0f, path));
  }
  // The queued events but those of the loading screen and the tree's roots.
  static std::vector<Event> screenEvents() {
    std::vector<Event> kept;
    for (const Event& event : queuedEvents()) {
      if (event.type != EvConsoleFinishLoadingUI && event.type != EvGotRootActiveState) kept.push_back(event);
    }
    return kept;
  }
  Button* button(const std::string& name) { return dynamic_cast<Button*>(tree->findComponent(name)); }
  bool goEnabled() {
    // The screen merely queues this notification, so it is handed to GoManager here. The button's
    // state and its hover help are brought up to date by it, and a test that reads the help must
    // call goEnabled() first.
    Event notify(EvGoManagerChangeNotify);
    GoManager::getInstance()->handleEvent(notify);
    return button("GoButton")->isEnabled();
  }
  // Fills both slots.
  void fillSlots() {
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with
    // unfilled slots.
    ASSERT_TRUE(match().initSlotsFromString("P 1U+ 2U+"));
    // Marks the slots as filled without loading a vehicle file. This has to follow
    // initSlotsFromString(), which sets the slots up anew, and precede updateSlotLabels(), which
    // works from them.
    for (const MatchSlot& slot : match().getSlots()) const_cast<MatchSlot&>(slot).loaded = true;
    PointWeightManager::getInstance()->setLimits(10, 10);
    PointWeightManager::getInstance()->updateSlotLabels();
  }

  // As a member it is installed before SetUp runs and stays until after TearDown, so the screen
  // meets the stub throughout.
  StubWorld world;
  std::string brawl;
  std::string intro;
};

TEST_F(ScenarioScreen, ChoosingAScenarioSelectsItAndChoosingItAgainOnlyShowsIt) {
  choose("BattleRadioMenu", brawl);
  EXPECT_EQ(world.selected, std::vector<std::string>{brawl});
  EXPECT_EQ(screen().getCurrentScenarioPath(), brawl);
  EXPECT_EQ(screen().getCurrentCategory(), "Battle");
  EXPECT_EQ(nameField->getText(), "Title of " + brawl);
  EXPECT_EQ(label("WiringScenarioNameLabel")->getText(), "Title of " + brawl);
  EXPECT_NE(description->getText().find("Line one\nLine two"), std::string::npos) << description->getText();
  // A chosen scenario opens the way to the vehicles, while the component and wiring buttons stay
  // off.
  EXPECT_TRUE(button("VehicleButton")->isEnabled());
  EXPECT_FALSE(button("ComponentButton")->isEnabled());
  EXPECT_FALSE(button("WiringButton")->isEnabled());
  std::vector<Event> events = screenEvents();
  EXPECT_EQ(types(events), (std::vector<int>{EvScenarioSelected, EvHelpSelection, EvScenarioSelectedUI,
                                             EvGoManagerChangeNotify}));
  // The help and UI events carry the class name, "s_Brawl", and not the path that the world was
  // given.
  EXPECT_EQ(events[1].sender, "Scenario");
  EXPECT_EQ(events[1].s, "s_Brawl");
  EXPECT_EQ(events[2].s, "s_Brawl");

  // The second pick queues neither EvScenarioSelected nor EvScenarioSelectedUI, but the help text
  // and the go button are still refreshed.
  choose("BattleRadioMenu", brawl);
  EXPECT_EQ(world.selected.size(), 1u);
  EXPECT_EQ(types(screenEvents()), (std::vector<int>{EvHelpSelection, EvGoManagerChangeNotify}));

  // Another widget's change is no choice, nor is a row no scenario stands
  // on: an empty category's, a heading, none.
  choose("SomeSlider", intro);
  for (const char* key : {"No scenarios in this category yet.", "Level 1", ""}) {
    // The keys come both from another category's menu and from the chosen scenario's own, as
    // neither may disturb the choice.
    choose("SportsRadioMenu", key);
    choose("BattleRadioMenu", key);
  }
  EXPECT_EQ(world.selected.size(), 1u);
  EXPECT_EQ(screen().getCurrentScenarioPath(), brawl);
}

// A category's menu shown with no row picked changes without a scenario:
// the Brawl stays chosen, and nothing is asked of an arena or filed.
TEST_F(ScenarioScreen, AMenuChangeWithoutAScenarioKeepsTheChosenOne) {
  // The login is needed because "lastScenario" is kept in the player's records; an empty path
  // filed by mistake would show there.
  ASSERT_TRUE(users().login("ann"));
  choose("BattleRadioMenu", brawl);
  qvtest::LogCapture log("e");
  queuedEvents().clear();
  choose("TutorialRadioMenu", "");
  EXPECT_EQ(world.selected, std::vector<std::string>{brawl});
  EXPECT_EQ(screen().getCurrentScenarioPath(), brawl);
  EXPECT_EQ(screen().getCurrentCategory(), "Battle");
  EXPECT_EQ(nameField->getText(), "Title of " + brawl);
  std::string last;
  EXPECT_TRUE(users().getStringRecord("lastScenario", last));
  EXPECT_EQ(last, brawl);
  EXPECT_TRUE(screenEvents().empty());
  EXPECT_EQ(log.text(), "");
}

// The console opened over a match: another scenario would pull the arena
// from under it, so the choice is refused on the console line.
// The lists are the logged-in player's: with nobody logged in the menus
// list only the built-in scenarios, and the tutorial's would choose nothing.
TEST_F(ScenarioScreen, NoScenarioIsChosenWhileAMatchIsUnderWay) {
  ASSERT_TRUE(users().login("ann"));
  choose("BattleRadioMenu", brawl);
  screenEvents();
  // Set after the first choice, which would otherwise be refused as well and leave no chosen
  // scenario to keep.
  world.running = true;
  choose("TutorialRadioMenu", intro);
  EXPECT_EQ(world.selected, std::vector<std::string>{brawl});
  EXPECT_EQ(screen().getCurrentScenarioPath(), brawl);
  const std::vector<Event> events = screenEvents();
  ASSERT_EQ(types(events), std::vector<int>{EvDoDisplayConsoleString});
  EXPECT_EQ(events[0].s, ScenarioScreenManager::kMatchUnderWayLine);
}

TEST_F(ScenarioScreen, ATutorialScenarioSwitchesTheOverlayOn) {
  ASSERT_TRUE(users().login("tutee"));
  choose("TutorialRadioMenu", intro);
  EXPECT_TRUE(TutorialStateMachine::getInstance()->isOn());
  // A choice from another category switches the overlay off again, so it does not outlast the
  // tutorial.
  choose("BattleRadioMenu", brawl);
  EXPECT_FALSE(TutorialStateMachine::getInstance()->isOn());
}

TEST_F(ScenarioScreen, SelectingEmptiesTheComponentListsAndRemembersTheScenario) {
  ASSERT_TRUE(users().login("ann"));
  // Both lists are filled first, so that finding them empty afterwards is the work of the
  // selection.
  ScenarioChoice::current().setAllowedComponents("Radar");
  ScenarioChoice::current().setExcludedComponents("Drive");
  choose("BattleRadioMenu", brawl);
  EXPECT_TRUE(ScenarioChoice::current().getAllowedComponents().empty());
  EXPECT_TRUE(ScenarioChoice::current().getExcludedComponents().empty());
  std::string last;
  EXPECT_TRUE(users().getStringRecord("lastScenario", last));
  EXPECT_EQ(last, brawl);
}

TEST_F(ScenarioScreen, ALoginSwitchesTheModeAtOnceAndFilesTheUsersProtectedScenarios) {
  const std::string secret = scenario("Secret", "Secret", "Misc1 r", "k");
  screen().findComponents();
  ASSERT_TRUE(users().login("ann"));
  // The grant follows the login because it belongs to the player: what ann is granted is hers and
  // is listed once the login event is handled.
  ASSERT_TRUE(screen().grantNewScenario(secret));
  qvtest::EventCollector delivered;
  // The collector sees events dispatched at once, not those waiting in the queue, so finding the
  // mode switch here proves that it went out inside handle(). Being a local object, it has to be
  // removed before the test ends.
  EventDispatcher::addHandler(&delivered, EventDispatcher::kPriorityScreens);
  handle(Event(EvLoginUserChanged));
  EventDispatcher::removeHandler(&delivered);
  ASSERT_EQ(delivered.events.size(), 1u);
  EXPECT_EQ(delivered.events[0].type, EvSetConsoleMode);
  EXPECT_EQ(delivered.events[0].s, "ScenarioMode");
  EXPECT_EQ(paths("MiscRadioMenu"), std::vector<std::string>{secret});
  EXPECT_TRUE(world.selected.empty());
  // With a scenario chosen, the new user starts on it.
  choose("BattleRadioMenu", brawl);
  handle(Event(EvLoginUserChanged));
  // The second entry comes from the login: unlike a repeated pick in the menu, a login selects the
  // same scenario again. The protected scenario is still listed once after this second login, not
  // twice.
  EXPECT_EQ(world.selected, (std::vector<std::string>{brawl, brawl}));
  EXPECT_EQ(paths("MiscRadioMenu"), std::vector<std::string>{secret});
}

// The scenario one player chose does not stay chosen for the next: a
// player starts on his own last scenario while he has it, else on none,
// and then neither way on to the vehicles nor the go button is open.
TEST_F(ScenarioScreen, EachPlayerStartsOnHisOwnLastScenarioOrNone) {
  const std::string secret = scenario("Secret", "Secret", "Misc1 r", "k");
  // Switched on beforehand, so that the check below sees findComponents() switch it off.
  button("NavVehicles")->setEnabled(true);
  screen().findComponents();
  EXPECT_FALSE(button("NavVehicles")->isEnabled()) << "nothing is chosen yet";
  ASSERT_TRUE(users().login("alice"));
  ASSERT_TRUE(screen().grantNewScenario(secret));
  handle(Event(EvLoginUserChanged));
  choose("MiscRadioMenu", secret);
  // With the slots filled Go comes on for Alice, which makes its going off at Bob's login a
  // visible change.
  fillSlots();
  EXPECT_TRUE(button("NavVehicles")->isEnabled());
  EXPECT_TRUE(goEnabled());

  // A change of player takes two steps in this order: login() makes the records Bob's, then the
  // event lets the screen read them.
  ASSERT_TRUE(users().login("bob"));
  handle(Event(EvLoginUserChanged));
  EXPECT_EQ(screen().getCurrentScenarioPath(), "");
  EXPECT_EQ(nameField->getText(), "");
  EXPECT_FALSE(button("VehicleButton")->isEnabled());
  EXPECT_FALSE(button("NavVehicles")->isEnabled());
  EXPECT_FALSE(goEnabled());
  EXPECT_EQ(ConsoleCommand::execute("startscenario", {"startscenario"}),
            "Attempt to start scenario failed. Choose a scenario first: pick one in a category of the Scenarios "
            "screen.\n");

  // Bob's choice is his: a new player starts on none, Alice on her own.
  choose("BattleRadioMenu", brawl);
  ASSERT_TRUE(users().login("carol"));
  handle(Event(EvLoginUserChanged));
  EXPECT_EQ(screen().getCurrentScenarioPath(), "");
  EXPECT_FALSE(button("NavVehicles")->isEnabled());
  // Alice's scenario comes back from her own records. The world, the menu's selected row, the
  // category and the button must all follow it, or the screen would show one scenario and start
  // another.
  ASSERT_TRUE(users().login("alice"));
  handle(Event(EvLoginUserChanged));
  EXPECT_EQ(screen().getCurrentScenarioPath(), secret);
  EXPECT_EQ(world.selected.back(), secret);
  EXPECT_EQ(menu("MiscRadioMenu")->selectedKey(), secret);
  EXPECT_EQ(screen().getCurrentCategory(), "Misc");
  EXPECT_TRUE(button("NavVehicles")->isEnabled());
  ASSERT_TRUE(users().login("bob"));
  handle(Event(EvLoginUserChanged));
  EXPECT_EQ(screen().getCurrentScenarioPath(), brawl);
  EXPECT_EQ(menu("BattleRadioMenu")->selectedKey(), brawl);
  EXPECT_EQ(nameField->getText(), "Title of " + brawl);
}

// "loadscenario" chooses the scenario of the path: "startscenario" then
// starts exactly it, whether a menu lists it or not, whatever its
// descriptor, and no menu's selection chooses another.
TEST_F(ScenarioScreen, AScenarioChosenByItsPathIsTheOneThatStarts) {
  const std::string unlisted = scenario("s_Unlisted", "Unlisted", "Race2");
  const std::string sports = scenario("s_Goal", "Goal", "Sports1 required");
  const std::string nowhere = scenario("s_Nowhere", "Nowhere", "Foo2 required");
  screen().findComponents();
  choose("BattleRadioMenu", brawl);
  // Filling the slots once is enough for the three cases, because StubWorld::selectScenario()
  // leaves the match maker alone.
  fillSlots();
  LogCapture log;
  struct Case {
    std::string path;
    const char* category;
    const char* logged;
  };
  // "Race2" lacks its second word and falls back to Battle; "Foo2 required" is well formed but
  // names no category, so its category is empty and it is chosen all the same. A null text means
  // the log is not checked, and the last text breaks off before the path because a part of the
  // message is enough for contains().
  const Case cases[] = {
      {unlisted, "Battle", "invalid descriptor 'Race2', defaulting to BattleRadioMenu, level 1, required"},
      {sports, "Sports", nullptr},
      {nowhere, "", "descriptor 'Foo2 required' names no category (Battle, Misc, Race, Sports, Tutorial), so no "
                    "menu lists it; the scenario s_Nowhere (its source s_Nowhere.ice, compiled to "},
  };
  for (const Case& c : cases) {
    // Starts as "unset" so that the empty category of the last case proves the call wrote it.
    std::string category = "unset";
    ASSERT_TRUE(screen().chooseScenarioByPath(c.path, category)) << c.path;
    EXPECT_EQ(category, c.category) << c.path;
    EXPECT_EQ(screen().getCurrentScenarioPath(), c.path);
    EXPECT_EQ(screen().getCurrentCategory(), c.category) << c.path;
    EXPECT_EQ(nameField->getText(), "Title of " + c.path);
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.contains("ScenarioScreenManager::chooseScenarioByPath(" + c.path + "): " + c.logged)) << c.path;
    }
    // The events it queued choose nothing else.
    for (Event event : queuedEvents()) screen().handleEvent(event);
    EXPECT_EQ(ConsoleCommand::execute("startscenario", {"startscenario", "7"}), "Scenario started.\n") << c.path;
    EXPECT_EQ(world.selected.back(), c.path);
    EXPECT_EQ(world.seed, 7);
  }
  std::string category;
  // A path with no scenario behind it fails and leaves the previous choice, the last case's, in
  // place.
  EXPECT_FALSE(screen().chooseScenarioByPath("Scenarios/s_Missing.vmf", category));
  EXPECT_EQ(screen().getCurrentScenarioPath(), nowhere);
}

TEST_F(ScenarioScreen, WinningMarksTheScenarioAndTheLastWinGrantsTheFinalScenarioOnce) {
  const std::string final = scenario("S_FinalShowdown", "Final", "Battle9 r", "finale");
  ASSERT_TRUE(users().login("ann"));
  // The records are set by hand so that the outcome is fixed: the Brawl and the Intro are the two
  // scenarios won below, and the ID 42 goes into the unlock value.
  users().clearRecords();
  users().setIntRecord("ID", 42);
  users().setStringRecord("scen1", brawl);
  users().setStringRecord("scen2", intro);
  screen().findComponents();
  ASSERT_EQ(paths("BattleRadioMenu"), std::vector<std::string>{brawl});

  handle(Event(EvScenarioWon, "", "", 0, 0, 0, 1));  // no category chosen yet
  // The last argument decides who won: 1 counts for the player and 2 does not. It is sent once
  // without a category and once with the Brawl chosen, and neither may leave a record.
  handle(Event(EvScenarioWon, "", "", 0, 0, 0, 2));
  choose("BattleRadioMenu", brawl);
  handle(Event(EvScenarioWon, "", "", 0, 0, 0, 2));
  bool completed = false;
  EXPECT_FALSE(users().getBoolRecord("ScenarioCompleted-" + brawl, completed));
  handle(Event(EvScenarioWon, "", "", 0, 0, 0, 1));
  // The return value tells whether the record exists; the value read into completed is not looked
  // at.
  EXPECT_TRUE(users().getBoolRecord("ScenarioCompleted-" + brawl, completed));
  // One of the two scenarios is won, which is not yet enough for the final one.
  EXPECT_EQ(users().intRecords().count("ScenarioUnlock-" + final), 0u);

  choose("TutorialRadioMenu", intro);
  handle(Event(EvScenarioWon, "", "", 0, 0, 0, 1));
  int32_t unlock = 0;
  ASSERT_TRUE(users().getIntRecord("ScenarioUnlock-" + final, unlock));
  // The value is computed from the player's name, his ID and the scenario's own key, the "finale"
  // given to scenario() above, so it differs from a plain flag.
  EXPECT_EQ(unlock, ScenarioScreenManager::unlockCheckValue("ann", 42, "finale"));
  EXPECT_EQ(paths("BattleRadioMenu"), (std::vector<std::string>{brawl, final}));
  // The grant must already be in the user's file, not just in memory.
  EXPECT_NE(qvtest::readFile(userFile("ann")).find("ScenarioUnlock-" + final), std::string::npos);
  // Another win grants nothing more.
  users().setIntRecord("ScenarioUnlock-" + final, 5);
  handle(Event(EvScenarioWon, "", "", 0, 0, 0, 1));
  users().getIntRecord("ScenarioUnlock-" + final, unlock);
  EXPECT_EQ(unlock, 5);
}

TEST_F(ScenarioScreen, AWinWithoutACategoryIsReportedAndNotRecorded) {
  // Someone is logged in, so the missing category is what keeps the win from being recorded.
  ASSERT_TRUE(users().login("ann"));
  LogCapture log;
  handle(Event(EvScenarioWon, "", "", 0, 0, 0, 1));
  EXPECT_TRUE(log.contains("ScenarioScreenManager::handleEvent(): ScenarioWon with no current category, not "
                           "recorded.\n"));
}

TEST_F(ScenarioScreen, ReplayAndRestartGoToTheWorld) {
  // No scenario is chosen here, and both requests are passed on nevertheless.
  handle(Event(EvScenarioReplayScenario));
  handle(Event(EvScenarioRestartScenario));
  EXPECT_EQ(world.replays, 1);
  EXPECT_EQ(world.restarts, 1);
}

TEST_F(ScenarioScreen, TheGoButtonFollowsSlotsLimitsAndNolimits) {
  choose("BattleRadioMenu", brawl);
  ASSERT_TRUE(match().initSlotsFromString("P 1U+ 2U+"));
  PointWeightManager::getInstance()->setLimits(10, 10);
  // The slots exist but hold no vehicle yet, so the limits alone do not open Go.
  EXPECT_FALSE(goEnabled());
  fillSlots();
  EXPECT_TRUE(goEnabled());
  match().selectSlot(1, 1);
  // 11 points against the limit of 10 set in fillSlots(). The total applies to the selected slot,
  // and the labels must be updated before GoManager can notice it.
  match().setCurrentPointTotal(11);
  PointWeightManager::getInstance()->updateSlotLabels();
  EXPECT_FALSE(goEnabled());
  // The total is still 11; the command lifts the limit and leaves the slot as it is.
  ConsoleCommand::execute("nolimits", {"nolimits"});
  EXPECT_TRUE(goEnabled());
}

TEST_F(ScenarioScreen, StartScenarioStoresTheSeedAndStartsTheMatch) {
  choose("BattleRadioMenu", brawl);
  // As the world tells the match maker when it selects the scenario.
  match().setScenarioPath(brawl);
  fillSlots();
  queuedEvents();
  qvtest::MessageLogShell shell;
  qvtest::EventCollector delivered;
  EventDispatcher::addHandler(&delivered, EventDispatcher::kPriorityScreens);
  EXPECT_EQ(ConsoleCommand::execute("startscenario", {"startscenario"}), "Scenario started.\n");
  // Without a seed argument the world is told to draw one itself.
  EXPECT_TRUE(world.drawSeed);
  EXPECT_EQ(types(delivered.events), std::vector<int>{EvCloseConsole});
  // The world is handed the slots' vehicle files before the console closes.
  ASSERT_EQ(world.lineups.size(), 1u);
  EXPECT_EQ(world.lineups[0].scenario, brawl);
  ASSERT_EQ(world.lineups[0].slots.size(), 2u);
  for (const MatchLineup::Slot& slot : world.lineups[0].slots) {
    EXPECT_EQ(slot.vmfPath, match().getSlotVMFPath(slot.team, slot.slot)) << slot.team;
  }
  EXPECT_EQ(world.lineups[0].slotFile(2, 1), match().getSlotVMFPath(2, 1));
  EXPECT_EQ(namedCounts().get("MemSnapshotFrames"), 30);
  // A second start is possible because the stub never reports a running match by itself.
  EXPECT_EQ(ConsoleCommand::execute("startscenario", {"startscenario", "1234"}), "Scenario started.\n");
  EXPECT_FALSE(world.drawSeed);
  EXPECT_EQ(world.seed, 1234);
  EXPECT_EQ(shell.lines, (std::vector<std::string>{"Start scenario: 0", "Start scenario: 1234"}));
  // A word that is no number and 0 both count as no seed, which is also why the first start was
  // reported as "Start scenario: 0".
  for (const char* word : {"abc", "0"}) {
    ConsoleCommand::execute("startscenario", {"startscenario", word});
    EXPECT_TRUE(world.drawSeed) << word;
  }
  // A count that is already set survives the start; 30 is just the value put in place of 0.
  namedCounts().set("MemSnapshotFrames", 50);
  ConsoleCommand::execute("startscenario", {"startscenario"});
  EXPECT_EQ(namedCounts().get("MemSnapshotFrames"), 50);
  EventDispatcher::removeHandler(&delivered);
  EXPECT_EQ(ConsoleCommand::execute("startscenario", {"startscenario", "1", "2"}),
            "StartScenario [seed]: Starts the current scenario with the given (optional) random seed.\n");

  world.running = true;
  queuedEvents();
  EXPECT_EQ(ConsoleCommand::execute("startscenario", {"startscenario", "42"}),
            "Attempt to start scenario failed. A scenario is running already.\n");
  EXPECT_TRUE(queuedEvents().empty());
  // The start is refused, yet the seed has been stored: the world holds 42 and no longer draws its
  // own.
  EXPECT_EQ(world.seed, 42);
  EXPECT_FALSE(world.drawSeed);
}

TEST_F(ScenarioScreen, GoIsOffAndStartsNothingWhileNoScenarioIsChosen) {
  // With the slots filled, the missing scenario is the one thing left that can hold the match
  // back.
  fillSlots();
  EXPECT_FALSE(goEnabled());
  queuedEvents();
  EXPECT_FALSE(GoManager::getInstance()->startMatch(0));
  const std::vector<Event> events = queuedEvents();
  ASSERT_EQ(types(events), std::vector<int>{EvDoDisplayConsoleString});
  EXPECT_EQ(events[0].s, "Choose a scenario first: pick one in a category of the Scenarios screen.\n");
  EXPECT_EQ(namedCounts().get("MemSnapshotFrames"), 0) << "nothing was started";
  choose("BattleRadioMenu", brawl);
  EXPECT_TRUE(goEnabled());
}

// Go takes no press while it is off; its hover help says why, and gives
// the button its own help back once a match may start.
TEST_F(ScenarioScreen, GoWhileOffSaysWhyUnderThePointer) {
  // Gives the button a text of its own, to see it replaced while Go is off and restored later.
  button("GoButton")->setQuickHelp("Starts the match.");
  EXPECT_FALSE(goEnabled());
  EXPECT_EQ(button("GoButton")->getQuickHelp(),
            "Go is off. Choose a scenario first: pick one in a category of the Scenarios screen.");

  choose("BattleRadioMenu", brawl);
  // The refusal names the scenario by the match maker's path, which StubWorld does not set.
  match().setScenarioPath(brawl);
  ASSERT_TRUE(match().initSlotsFromString("P 1U+ 2U+"));
  EXPECT_FALSE(goEnabled());
  EXPECT_EQ(button("GoButton")->getQuickHelp(),
            "Go is off. Match is not ready to be started. Team 1, slot 1 of the scenario s_Brawl (its source "
            "s_Brawl.ice, compiled to " + brawl + ") holds no vehicle: put one into it on the Vehicles screen.");
  // offReason() is the help without its opening "Go is off. ", which is 11 characters long with
  // the trailing space.
  EXPECT_EQ(GoManager::getInstance()->offReason(), button("GoButton")->getQuickHelp().substr(11));

  fillSlots();
  EXPECT_TRUE(goEnabled());
  EXPECT_EQ(button("GoButton")->getQuickHelp(), "Starts the match.");
  EXPECT_EQ(GoManager::getInstance()->offReason(), "");
}

TEST_F(ScenarioScreen, AMatchThatIsNotReadyIsNotStarted) {
  choose("BattleRadioMenu", brawl);
  // The world tells the match maker the scenario it chose.
  match().setScenarioPath(brawl);
  // The text that messages use for the scenario. Within this test the name hides the fixture's
  // scenario() function.
  const std::string scenario = "the scenario s_Brawl (its source s_Brawl.ice, compiled to " + brawl + ")";
  ASSERT_TRUE(match().initSlotsFromString("P 1U+ 2U+"));
  queuedEvents();
  EXPECT_FALSE(GoManager::getInstance()->startMatch(0));
  std::vector<Event> events = queuedEvents();
  ASSERT_EQ(types(events), std::vector<int>{EvDoDisplayConsoleString});
  EXPECT_EQ(events[0].sender, "GoManager");
  const std::string notReady =
      "Match is not ready to be started. Team 1, slot 1 of " + scenario + " holds no vehicle: put one into it on the "
      "Vehicles screen.";
  EXPECT_EQ(events[0].s, notReady + "\n");
  // The command's one-line reply carries the reason.
  EXPECT_EQ(ConsoleCommand::execute("startscenario", {"startscenario"}),
            "Attempt to start scenario failed. " + notReady + "\n");

  // A default vehicle the scenario names and no folder holds: the log says
  // which slot of which scenario, and so does the refusal.
  LogCapture missing;
  // The call fails over team 2's missing default vehicle, but the slots stay set up, so the
  // refusal below can still name that slot.
  EXPECT_FALSE(match().initSlotsFromString("P 1U+ 2R-HillHovr.vmf"));
  EXPECT_TRUE(missing.contains("Can't open VMF file for AI vehicle HillHovr.vmf (looked for " +
                               match().getScenarioDirectory() + "HillHovr.vmf and Scenarios/Vehicles/HillHovr.vmf): "
                               "team 2, slot 1 of " + scenario))
      << missing.text();
  EXPECT_TRUE(missing.contains("MatchMaker::initSlotsFromString: Couldn't find default vehicle HillHovr.vmf (P 1U+ "
                               "2R-HillHovr.vmf): team 2, slot 1 of " + scenario + ".\n"))
      << missing.text();
  // Team 1's slot is reported first while it is empty; marking it as filled lets the refusal get
  // to team 2.
  const_cast<MatchSlot&>(match().getSlots()[0]).loaded = true;
  queuedEvents();
  EXPECT_EQ(ConsoleCommand::execute("startscenario", {"startscenario"}),
            "Attempt to start scenario failed. Match is not ready to be started. Team 2, slot 1 of " + scenario +
                " holds no vehicle: its default vehicle HillHovr.vmf is neither in " + match().getScenarioDirectory() +
                " nor in Scenarios/Vehicles/.\n");
  ASSERT_TRUE(match().initSlotsFromString("P 1U+ 2U+"));
  queuedEvents();
  // A press of another button starts nothing.
  Event other(EvMajorChange, "VehicleButton");
  EXPECT_FALSE(GoManager::getInstance()->handleEvent(other));
  EXPECT_TRUE(queuedEvents().empty());
  // Covers the whole test: none of the refused starts above may have passed a lineup on.
  EXPECT_TRUE(world.lineups.empty()) << "nothing was handed to the world";
}

}  // namespace
