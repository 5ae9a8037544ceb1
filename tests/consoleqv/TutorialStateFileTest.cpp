/*
 * Loads tutorial state files and checks both what the reader logs and the states, transitions and
 * overlays it keeps. Reading comes first, line by line, then names are linked to each other, and
 * then the state "Start" is entered; each stage has reports of its own. The fixture's load writes
 * the text into a private folder and returns just what that load logged. The last two tests feed
 * events through the shipped tutorial to show that its states can be reached.
 */
#include "TutorialFixture.h"

#include "event/EventTypes.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace {

using qvtest::TutorialTest;
using TutorialFile = TutorialTest;

// An s: line holds name, sound, number and overlay names; a t: line source, event with an optional
// /argument, and target; an o: line name, six numbers and a quoted text. Each name used here is
// defined and both states have a way out, so loading logs nothing.
const char* const kComplete =
    "s: Start - 0 tip\n"
    "t: Start MouseClickLeft/OKButton Next\n"
    "s: Next - 0\n"
    "t: Next TutorialPrevUI Start\n"
    "o: tip 100 200 0 0 -1 0 \"Line one|Line two\"\n";

}  // namespace

TEST_F(TutorialFile, LinesAreReportedOneByOneAndReadingGoesOn) {
  struct Case {
    const char* name;
    std::string file;
    std::string log;
  };
  // Ends the log of each file that leaves no state "Start" to enter, including those whose one
  // line was refused.
  const std::string noStart = "Tutorial transition to invalid state 'Start'\n";
  // A refused line is logged with its text and dropped. In the last row the link reports come as
  // overlays, then sources, then targets. Targets follow the order of their source names, not of
  // the file: Elsewhere's TutorialOff comes before Start's Nowhere. TutorialOff is reported like
  // any other name without an s: line.
  const Case cases[] = {
      {"comments and blanks", "' a comment\n// another\n/x\n\n     \n'x y z\n", noStart},
      {"a state alone", "s: Start - 0\n", "Couldn't find transition out of state 'Start'\n"},
      {"an unquoted text", "o: tip 100 200 0 0 -1 0 Line one|Line two\n",
       "invalid o: line (must be 7 args) in tutorial state file 'o: tip 100 200 0 0 -1 0 Line one|Line two'\n" +
           noStart},
      {"five t: tokens", "t: Start TutorialNextUI Next extra\n",
       "invalid t: line (< 4 args) in tutorial state file 't: Start TutorialNextUI Next extra'\n" + noStart},
      {"three s: tokens", "s: Start -\n", "invalid s: line (< 4 args) in tutorial state file 's: Start -'\n" + noStart},
      {"Nop", "t: - Nop A\n", "Invalid transition event 'Nop' specified\n" + noStart},
      {"a lone slash", "t: - MouseClickLeft/ A\n", "Invalid transition event 'MouseClickLeft/' specified\n" + noStart},
      {"two slashes", "t: - MouseClickLeft/a/b A\n",
       "Invalid transition event 'MouseClickLeft/a/b' specified\n" + noStart},
      {"a name of other case", "t: - tutorialnextui A\n",
       "Invalid transition event 'tutorialnextui' specified\n" + noStart},
      {"upper-case keyword", "S: Start - 0\n", "unknown line in tutorial state file 'S: Start - 0'\n" + noStart},
      {"a complete machine", kComplete, ""},
      {"CR LF line ends", "s: Start - 0 tip\r\nt: Start TutorialNextUI Start\r\no: tip 1 2 3 4 5 6 \"x\"\r\n", ""},
      {"missing references",
       "s: Start - 0 ghost\nt: Start TutorialNextUI Nowhere\nt: Elsewhere TutorialNextUI TutorialOff\n",
       "Couldn't find named overlay 'ghost'\n"
       "Couldn't find source state 'Elsewhere' to go with transition.\n"
       "Couldn't find target state 'TutorialOff' to go with transition.\n"
       "Couldn't find target state 'Nowhere' to go with transition.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new instance per row keeps one row's states from satisfying the references of the next.
    // The pointer must be fetched again, as load works through it.
    TutorialStateMachine::destroyInstance();
    machine = TutorialStateMachine::getInstance();
    EXPECT_EQ(load(c.file), c.log);
  }
}

TEST_F(TutorialFile, RecordsHoldWhatTheLinesSay) {
  EXPECT_EQ(load(kComplete), "");
  ASSERT_EQ(machine->getOverlays().count("tip"), 1u);
  const tutorial::TutorialOverlay& tip = machine->getOverlays().at("tip");
  EXPECT_EQ(tip.x, 100.0f);
  EXPECT_EQ(tip.y, 200.0f);
  EXPECT_EQ(tip.pointerX, -1.0f);
  EXPECT_EQ(tip.text, "Line one|Line two");
  const tutorial::TutorialState& start = machine->getStates().at("Start");
  EXPECT_EQ(start.sound, "-");
  EXPECT_EQ(start.overlayNames, std::vector<std::string>{"tip"});
  // The slash splits the event word: the part before it becomes the event type, the part after it
  // the argument.
  const auto& transition = machine->getTransitions().find("Start")->second;
  EXPECT_EQ(transition.eventType, EvMouseClickLeft);
  EXPECT_EQ(transition.argument, "OKButton");
  EXPECT_EQ(transition.target, "Next");
  EXPECT_EQ(machine->getStateName(), "Start");
  // Loading enters "Start" but does not switch the tutorial on.
  EXPECT_FALSE(machine->isOn());
}

TEST_F(TutorialFile, FirstDefinitionsStayNumbersThatAreNoneReadAsZeroAndTransitionsKeepFileOrder) {
  // The first s: and o: line of a name wins. "x7", "x" and "y" are no numbers and read as 0,
  // without costing the line its other fields, while 1e3 reads as 1000.
  const std::string file =
      "s: Start one.wav x7 a\n"
      "s: Start two.wav 5 b\n"
      "o: a x 2 3 4 y 6 \"first\"\n"
      "o: a 9 9 9 9 9 9 \"second\"\n"
      "o: b 1e3 -2.5 0 0 0 0 \"\"\n"
      "t: - TutorialNextUI One\n"
      "t: Start TutorialNextUI Start\n"
      "t: - TutorialNextUI Two\n";
  load(file);
  EXPECT_EQ(machine->getStates().at("Start").sound, "one.wav");
  EXPECT_EQ(machine->getStates().at("Start").number, 0);
  const tutorial::TutorialOverlay& a = machine->getOverlays().at("a");
  EXPECT_EQ(a.text, "first");
  EXPECT_EQ(a.x, 0.0f);
  EXPECT_EQ(a.pointerX, 0.0f);
  EXPECT_EQ(machine->getOverlays().at("b").x, 1000.0f);
  EXPECT_EQ(machine->getOverlays().at("b").y, -2.5f);
  EXPECT_EQ(machine->getOverlays().at("b").text, "");
  // The transition of "Start" lies between these two in the file, yet both are found under "-", in
  // the order they were read. One and Two have no s: line, but their transitions are kept all the
  // same.
  auto global = machine->getTransitions().equal_range("-");
  ASSERT_EQ(std::distance(global.first, global.second), 2);
  EXPECT_EQ(global.first->second.target, "One");
  EXPECT_EQ(std::next(global.first)->second.target, "Two");
}

TEST_F(TutorialFile, AMissingFileChangesNothing) {
  load(kComplete);
  log->clear();
  // Calls the machine directly, because the fixture's load would first write a file. The states
  // and the current state of the earlier load must survive the failure.
  machine->load("text/none.tsm");
  // The log ends every text with a line feed.
  EXPECT_EQ(log->text(), "Unable to open state machine input file 'text/none.tsm'\n");
  EXPECT_EQ(machine->getStates().size(), 2u);
  EXPECT_EQ(machine->getStateName(), "Start");

  TutorialStateMachine::destroyInstance();
  machine = TutorialStateMachine::getInstance();
  machine->load("text/none.tsm");
  EXPECT_EQ(machine->getStateName(), "");
  EXPECT_TRUE(machine->getStates().empty());
}

TEST_F(TutorialFile, TheShippedTutorialLinksWithoutAReport) {
  const std::string shipped = qvtest::readFile(qvtest::sourceDir() + "/data/text/tutorial.tsm");
  ASSERT_FALSE(shipped.empty());
  load(shipped);
  EXPECT_TRUE(log->lines().empty()) << log->text();
  EXPECT_EQ(machine->getStateName(), "Start");
  // Each pair is an event name and its string; the state expected after it stands at the same
  // index in reached.
  const char* const path[][2] = {{"LoginNewUserCreatedUI", ""},
                                 {"SetConsoleMode", "ScenarioMode"},
                                 {"SetConsoleMode", "VehicleMode"}};
  const char* const reached[] = {"Named", "Scenarios", "Vehicles"};
  for (size_t step = 0; step < 3; ++step) {
    Event e = event(eventTypeFromName(path[step][0]), path[step][1]);
    machine->handleEvent(e);
    EXPECT_EQ(machine->getStateName(), reached[step]);
  }
  // The machine was off until now, so it has to be switched on first, or the final check would
  // hold without any step. Two steps lead from Vehicles past the last state.
  machine->setOn(true);
  for (int step = 0; step < 2; ++step) {
    Event next = event(EvTutorialNextUI);
    machine->handleEvent(next);
  }
  EXPECT_FALSE(machine->isOn()) << "the last state's step switches the tutorial off";
}

// Switched on anywhere, the tutorial shows the tip of the screen the player
// is on: a login of a player made before, and every screen opened, move it
// along from wherever it was.
TEST_F(TutorialFile, TheShippedTipsFollowTheScreens) {
  load(qvtest::readFile(qvtest::sourceDir() + "/data/text/tutorial.tsm"));
  Event loggedIn = event(EvLoginNewUserUI, "ada");
  machine->handleEvent(loggedIn);
  EXPECT_EQ(machine->getStateName(), "Named");
  // The screens are visited in sequence on one machine, so VehicleMode is tried from Named and
  // again from Scenarios, and must lead to Vehicles both times.
  const char* const screens[][2] = {{"VehicleMode", "Vehicles"}, {"OptionsQuit", "Start"},
                                    {"ScenarioMode", "Scenarios"}, {"VehicleMode", "Vehicles"}};
  for (const auto& screen : screens) {
    Event opened = event(EvSetConsoleMode, screen[0]);
    machine->handleEvent(opened);
    EXPECT_EQ(machine->getStateName(), screen[1]) << screen[0];
  }
}
