/*
 * Runs the tutorial's console commands as lists of words and compares their exact replies, then
 * checks what they did to the tutorial machine and the event queue. The fixture gives each test a
 * fresh machine, switched off and without states until a file is loaded. Commands within a test
 * act on that one machine, so their order matters.
 */
#include "TutorialFixture.h"

#include "consoleqv/tutorial/TutorialCommands.h"
#include "event/EventTypes.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "gui/EditField.h"
#include "util/Color.h"

#include <gtest/gtest.h>

namespace {

using qvtest::TutorialTest;
using TutorialCommands = TutorialTest;

// The whole list goes to the command, its own name included, so arguments start at index 1. The
// list must not be empty, as words[0] names the command.
std::string runTutorialCommand(const std::vector<std::string>& words) { return ConsoleCommand::execute(words[0], words); }

}  // namespace

TEST_F(TutorialCommands, ToggleSwitchesAndTakesTheFocusAwayWhenOn) {
  EXPECT_EQ(runTutorialCommand({"toggletutorial", "x"}), "ToggleTutorial: switches the tutorial on or off. (Currently off.)\n");
  EXPECT_FALSE(machine->isOn());
  EXPECT_TRUE(queuedEvents().empty());

  EXPECT_EQ(runTutorialCommand({"toggletutorial"}), "Tutorial is now on\n");
  EXPECT_TRUE(machine->isOn());
  // Reading the queue also empties it: after the toggle back to off the queue must be empty,
  // though this event was never delivered.
  const std::vector<Event> posted = queuedEvents();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].type, EvDoLoseFocus);

  EXPECT_EQ(runTutorialCommand({"ToggleTutorial"}), "Tutorial is now off.\n");
  EXPECT_FALSE(machine->isOn());
  EXPECT_TRUE(queuedEvents().empty());
  EXPECT_TRUE(ConsoleCommand::find("toggletutorial")->showInHelp());
  EXPECT_FALSE(ConsoleCommand::find("showtutorialmachine")->showInHelp());
}

TEST_F(TutorialCommands, SwitchedOnFromTheCommandLineTheLineKeepsTheKeys) {
  tree->createRoot("Console", true);
  RegionMode& mode = modeOf("Console", "Main");
  tree->setActiveMode("Main");
  CommandConsole* line = place(mode, new CommandConsole(8000, 3000, 300, 300, 80, 20), 0, 5700, 8000, 300);
  line->setName("CommandConsole");
  line->open();
  // Drops whatever opening the line has queued, so that the loop below sees just the events the
  // toggle posts.
  queuedEvents();
  ASSERT_EQ(tree->focusedComponent(), line);
  EXPECT_EQ(runTutorialCommand({"toggletutorial"}), "Tutorial is now on\n");
  EXPECT_TRUE(machine->isOn());
  for (const Event& posted : queuedEvents()) EXPECT_NE(posted.type, EvDoLoseFocus);
  EXPECT_TRUE(line->isOpen());
  EXPECT_TRUE(line->commandField()->hasFocus());
}

TEST_F(TutorialCommands, StatesAreShownAndSet) {
  struct Case {
    std::vector<std::string> words;
    std::string reply;
  };
  const std::string setUsage =
      "SetTutorialState newstate: Changes the current tutorial state to newstate, if it's valid.\n";
  const Case before[] = {
      {{"showtutorialstate"}, "Current tutorial state is ''\n"},
      {{"showtutorialstate", "x"}, "ShowTutorialState: displays the current state of the tutorial state machine.\n"},
      {{"showtutorialmachine"}, "All states: \n"},
      {{"showtutorialmachine", "x"}, "ShowTutorialMachine: displays the entire tutorial state machine.\n"},
      {{"settutorialstate"}, setUsage},
      {{"settutorialstate", "A", "B"}, setUsage},
  };
  for (const Case& c : before) EXPECT_EQ(runTutorialCommand(c.words), c.reply) << c.words[0];

  load("s: Start - 0\ns: B - 0\nt: Start TutorialNextUI/x B\nt: Start MajorChange Start\n"
       "t: B TutorialPrevUI TutorialOff\nt: - TutorialNextUI B\n");
  // The rows run in order on one machine: X is refused, B is entered, and tutorialon acts as a
  // switch, which leaves B in place and makes the last check hold. The dump lists B before Start
  // though the file has them the other way round, keeps each state's transitions in file order,
  // and puts those of source "-" under "All states".
  const Case after[] = {
      {{"showtutorialstate"}, "Current tutorial state is 'Start'\n"},
      {{"settutorialstate", "X"}, "Can't change state to 'X' - it's invalid.\n"},
      {{"settutorialstate", "B"}, "Current tutorial state is now 'B'\n"},
      {{"settutorialstate", "tutorialon"}, "Current tutorial state is now 'B'\n"},
      {{"showtutorialmachine"},
       "State: B\n  TutorialPrevUI -> TutorialOff\n"
       "State: Start\n  TutorialNextUI/x -> B\n  MajorChange -> Start\n"
       "All states: \n  TutorialNextUI -> B\n"},
  };
  for (const Case& c : after) EXPECT_EQ(runTutorialCommand(c.words), c.reply) << c.words[0] << " " << c.words.back();
  EXPECT_TRUE(machine->isOn());
}

TEST_F(TutorialCommands, ColoursAreReadLowByteFirst) {
  struct Case {
    const char* word;
    Color color;
  };
  // Red is the low byte, then green, blue and alpha: 65280 is 0xFF00, so green is 255. The prefix
  // picks the base, so 010 is octal 8. A word that is no number gives 0 in each part.
  const Case cases[] = {
      {"0xFFFFFFFF", Color(255, 255, 255, 255)},
      {"0", Color(0, 0, 0, 0)},
      {"255", Color(255, 0, 0, 0)},
      {"65280", Color(0, 255, 0, 0)},
      {"0XFF0000FF", Color(255, 0, 0, 255)},
      {"010", Color(8, 0, 0, 0)},
      {"green", Color(0, 0, 0, 0)},
      {"0x1FFFFFFFF", Color(255, 255, 255, 255)},
      {"-1", Color(255, 255, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const Color color = tutorialColorFromWord(c.word);
    EXPECT_EQ(color.getRed(), c.color.getRed());
    EXPECT_EQ(color.getGreen(), c.color.getGreen());
    EXPECT_EQ(color.getBlue(), c.color.getBlue());
    EXPECT_EQ(color.getAlpha(), c.color.getAlpha());
  }
  EXPECT_EQ(runTutorialCommand({"settutorialcolor", "255", "65280"}), "New colors have been set.\n");
  EXPECT_EQ(machine->getForeColor().getRed(), 255);
  EXPECT_EQ(machine->getBackColor().getGreen(), 255);
  EXPECT_EQ(machine->getBackColor().getAlpha(), 0);
  EXPECT_EQ(runTutorialCommand({"settutorialcolor", "1"}),
            "SetTutorialColor forecolor backcolor: Changes the colors used to draw the tutorial.\n"
            " Example: settutorialcolor 0xFFFFFFFF 0");
}
