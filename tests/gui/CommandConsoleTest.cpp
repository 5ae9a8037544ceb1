// The command console: opening and closing, the results of displayed
// messages, running and completing typed lines, and the stand-in console
// screen.

#include "WidgetTreeFixture.h"
#include "gui/CommandConsole.h"

#include <SDL_keysym.h>

#include <algorithm>

using qvtest::WidgetTreeTest;

namespace {

// Places a console 8000 wide and 300 high at the bottom of the GUI area, from 5700 to 6000. Tests
// send events through the tree and look both at the events that were delivered and at the
// console's two text parts, the results and the command field.
struct CommandConsoleTest : WidgetTreeTest {
  void SetUp() override {
    WidgetTreeTest::SetUp();
    console = add(new CommandConsole(8000.0f, 3000.0f, 300.0f, 300.0f, 80, 20), "Console", 0.0f, 5700.0f, 8000.0f,
                  300.0f);
    // Empties the queue so that the first send() of a test does not return events left from the
    // setup.
    deliverAll();
  }
  // The colour travels in the event's i and the text in its s. The return value holds what was
  // delivered, including events sent in response.
  std::vector<Event> show(const std::string& text, int color = 0) {
    return send(Event(EvDoDisplayConsoleString, "", "", 0, 0, 0, color, 0.0f, text));
  }
  // Sends one key event per character, as a keyboard would. The characters reach the field only
  // while the console is open and has the focus.
  void type(const std::string& text) {
    for (char c : text) send(key(c, std::string(1, c)));
  }
  std::string results() const { return console->results()->getText(); }
  std::string field() const { return console->commandField()->getText(); }
  // Delivery has to follow open() before keys are typed, because the tests count on the focus
  // being settled by then.
  void openConsole() {
    console->open();
    deliverAll();
  }

  CommandConsole* console = nullptr;
};

TEST_F(CommandConsoleTest, AnewConsoleIsClosedWithTheResultsAboveItsBox) {
  EXPECT_FALSE(console->isOpen());
  EXPECT_TRUE(console->results()->isHidden());
  EXPECT_FALSE(console->commandField()->isEditable());
  EXPECT_EQ(console->button()->getArrow(), 1);
  // The results lie above the box, so their position relative to it is negative: 3000 for the
  // whole console less 300 for the line gives 2700.
  EXPECT_EQ(console->results()->getPosition().point().z, -2700.0f);
  EXPECT_EQ(console->results()->getHeight(), 2700.0f);
  // The button takes 300 of the 8000 units at the right end, which leaves 7700 for the field and
  // puts the button at x 7700.
  EXPECT_EQ(console->commandField()->getWidth(), 7700.0f);
  EXPECT_EQ(console->button()->getPosition().point().x, 7700.0f);
}

TEST_F(CommandConsoleTest, ABangAloneClearsTheResultsOnly) {
  show("kept line");
  ASSERT_EQ(field(), "kept line");
  show("!");
  EXPECT_EQ(results(), "");
  EXPECT_EQ(console->lastLine(), "kept line");
  EXPECT_EQ(field(), "kept line");
  // Only a message that is exactly one bang clears. A second bang or a leading blank makes it
  // ordinary text.
  show("!!");
  show(" !");
  // Each message ends with the empty row the next one starts in.
  EXPECT_EQ(results(), "!!\n\n !\n\n");
}

TEST_F(CommandConsoleTest, MessagesAreSplitIntoLinesAndTheLastIsShownClosed) {
  show("A\nB");
  EXPECT_EQ(results(), "A\nB\n\n");
  EXPECT_EQ(console->lastLine(), "B");
  EXPECT_EQ(field(), "B");
  // A message of line ends alone adds a single empty row and makes the last line empty, which also
  // blanks the field.
  show("\n\r\n");
  EXPECT_EQ(console->lastLine(), "");
  EXPECT_EQ(field(), "");
  EXPECT_EQ(results(), "A\nB\n\n\n");
}

TEST_F(CommandConsoleTest, MessagesWhileOpenLeaveTheFieldUntilClosing) {
  openConsole();
  type("he");
  show("printed");
  EXPECT_EQ(field(), "he");
  // Closing replaces the half-typed "he" with the last message, which was remembered while the
  // field was left alone.
  console->close();
  EXPECT_EQ(field(), "printed");
}

TEST_F(CommandConsoleTest, OnlyTheLastRowsOfEarlierTextStay) {
  for (int i = 0; i < 300; ++i) show("message " + std::to_string(i));
  const TextBoxPeer& peer = console->results()->getPeer();
  // The limit may be passed by two rows, as many as a one-line message takes with its empty row.
  EXPECT_LE(peer.rowCount(), CommandConsole::kKeptRows + 2);
  EXPECT_GE(peer.rowCount(), CommandConsole::kKeptRows);
  const std::string text = results();
  // The tail is 14 characters: a line end, the 11 of "message 299" and two more line ends.
  EXPECT_EQ(text.substr(text.size() - 14), "\nmessage 299\n\n");
  // The line end in the search text keeps "message 10" and the like from matching.
  EXPECT_EQ(text.find("message 1\n"), std::string::npos);
}

TEST_F(CommandConsoleTest, EnterRunsTheLineAndShowsEchoAndReply) {
  openConsole();
  type("frobnicate");
  const std::vector<Event> events = send(key(SDLK_RETURN));
  const std::vector<Event> shown = ofType(events, EvDoDisplayConsoleString);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].s, "frobnicate");
  EXPECT_EQ(shown[0].i, 8);
  EXPECT_EQ(shown[1].s, "Unrecognized Command: frobnicate");
  EXPECT_EQ(shown[1].i, 13);
  // The execute event is sent once for the line, besides the two display events for echo and
  // reply.
  EXPECT_EQ(ofType(events, EvCommandConsoleExecuteUI).size(), 1u);
  EXPECT_EQ(field(), "");
  EXPECT_TRUE(console->isOpen()) << "the line keeps the focus";
  EXPECT_EQ(results(), "frobnicate\n\nUnrecognized Command: frobnicate\n\n");
  // The echo is white and the reply green.
  EXPECT_EQ(console->results()->getPeer().getColorAt(0, 0), 8);
  // The echo fills row 0 and its empty row is 1, so the reply starts in row 2.
  EXPECT_EQ(console->results()->getPeer().getColorAt(2, 0), 13);

  // Enter on an empty field still counts as running a line: echo and reply are both sent, with
  // empty texts.
  const std::vector<Event> empty = send(key(SDLK_RETURN));
  const std::vector<Event> emptyShown = ofType(empty, EvDoDisplayConsoleString);
  ASSERT_EQ(emptyShown.size(), 2u);
  EXPECT_EQ(emptyShown[0].s, "");
  EXPECT_EQ(emptyShown[1].s, "");
  EXPECT_EQ(ofType(empty, EvCommandConsoleExecuteUI).size(), 1u);
}

TEST_F(CommandConsoleTest, TabCompletesACommandWord) {
  openConsole();
  type("setconsolel");
  const std::vector<Event> events = send(key(SDLK_TAB, "\t"));
  EXPECT_EQ(field(), "setconsolelog ");
  int row = -1;
  int col = -1;
  console->commandField()->getPeer().getCursor(&row, &col);
  // The completed word has 13 letters and a blank is added after it, so the cursor stands at
  // column 14, ready for an argument.
  EXPECT_EQ(col, 14);
  const std::vector<Event> shown = ofType(events, EvDoDisplayConsoleString);
  // A completion also sends one display event with an empty text. The next test uses the absence
  // of this event to tell that nothing was completed.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].s, "");
}

TEST_F(CommandConsoleTest, NothingToCompleteLeavesTabAloneAndTypesSpaces) {
  openConsole();
  type("zzq");
  EXPECT_TRUE(ofType(send(key(SDLK_TAB, "\t")), EvDoDisplayConsoleString).empty());
  EXPECT_EQ(field(), "zzq");
  // Space is tried as a completion key too, but with no match it is typed as a normal character,
  // while Tab leaves no trace.
  EXPECT_TRUE(ofType(send(key(SDLK_SPACE, " ")), EvDoDisplayConsoleString).empty());
  EXPECT_EQ(field(), "zzq ");
}

TEST_F(CommandConsoleTest, AClosedConsoleRunsNothing) {
  EXPECT_FALSE(console->handleComponentEvent(key(SDLK_a, "a")));
  console->commandField()->setText("frobnicate");
  // The field reports a finished line with i set to 1. The closed console must ignore it even
  // though the field holds a command.
  const std::vector<Event> events =
      send(Event(EvMajorChange, "Console.editfield", "Console", 0, 0, 0, 1, 0.0f, "frobnicate"));
  EXPECT_TRUE(ofType(events, EvCommandConsoleExecuteUI).empty());
  openConsole();
  console->commandField()->setText("frobnicate");
  // The same event with i at 0 means that the field lost the focus, so nothing may run although
  // the console is open.
  const std::vector<Event> lost =
      send(Event(EvMajorChange, "Console.editfield", "Console", 0, 0, 0, 0, 0.0f, "frobnicate"));
  EXPECT_TRUE(ofType(lost, EvCommandConsoleExecuteUI).empty()) << "a lost focus is no Enter";
}

TEST_F(CommandConsoleTest, TheButtonAndTheFocusOpenAndClose) {
  // The event below carries no state of its own, so the button is toggled first, as a real click
  // would have done.
  console->button()->setToggled(true);
  send(Event(EvMajorChange, "Console.button", "Console"));
  EXPECT_TRUE(console->isOpen());
  EXPECT_TRUE(console->commandField()->isEditable());
  EXPECT_EQ(console->commandField()->getTextColor(), 15);
  EXPECT_FALSE(console->results()->isHidden());
  EXPECT_EQ(console->button()->getArrow(), 2);
  EXPECT_EQ(tree->focusedComponent(), console);
  // The sender decides what a focus event does: another component's name closes the console, and
  // the console's own field opens it again.
  send(Event(EvGotFocus, "SomethingElse"));
  EXPECT_FALSE(console->isOpen());
  EXPECT_EQ(console->commandField()->getTextColor(), 13);
  EXPECT_FALSE(console->commandField()->hasFocus());
  send(Event(EvGotFocus, "Console.editfield"));
  EXPECT_TRUE(console->isOpen());
  send(Event(EvDoLoseFocus));
  EXPECT_FALSE(console->isOpen());
}

TEST_F(CommandConsoleTest, MouseCoordinatesAreShownInGuiUnitsWhileTheFlagIsOn) {
  Event press(EvMouseDownCoords, "", "Console");
  press.x = 100;
  press.y = 45;
  EXPECT_TRUE(ofType(send(press), EvDoDisplayConsoleString).empty());
  namedFlags().set("showMouseCoords", true);
  const std::vector<Event> shown = ofType(send(press), EvDoDisplayConsoleString);
  // Switched off before the first assertion that can leave the test early, so that the flag, which
  // outlives the test, cannot stay on for others.
  namedFlags().set("showMouseCoords", false);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].s, "Mouse coords:  x = 1000, y = 450");
  EXPECT_EQ(shown[0].i, 13);
}

TEST_F(CommandConsoleTest, TheFontsFitTheConsolesAreaAtTheWindowSize) {
  // At 640 by 480 the results take the small font and the field the medium one.
  display.setSize(640, 480, 16);
  // The fonts are chosen in the constructor, so the display has to have its size before this line.
  auto* fitted = new CommandConsole(8000.0f, 3000.0f, 300.0f, 300.0f, 80, 20);
  // This console is never added to the tree, so the counted pointer is what frees it.
  RCPtr<CommandConsole> hold(fitted);
  EXPECT_EQ(fitted->results()->getFontSize(), 0);
  EXPECT_EQ(fitted->commandField()->getFontSize(), 1);
}

}  // namespace

namespace {

struct ConsoleLineTest : CommandConsoleTest {
  // Differs from show() in the value just before the colour: it marks the line as a failure, where
  // show() passes 0.
  std::vector<Event> fail(const std::string& text) {
    return send(Event(EvDoDisplayConsoleString, "", "", 0, 0, kConsoleLineFailure, 0, 0.0f, text));
  }
  // A press of the mouse button on no component: the player's next action.
  void press() { send(Event(EvMouseDownLeft, "", "", 5, 5)); }
};

}  // namespace

// A failure is covered by nothing else its own action says, stays over a
// screen change in that action, and goes at the player's next press,
// after which a success takes the line again.
TEST_F(ConsoleLineTest, AFailureStaysUntilThePlayersNextAction) {
  // Starts an action, so that the failure, the success and the screen change that follow all
  // belong to the same one.
  press();
  fail("The progress of Carol could not be saved: Permission denied");
  show("Player Carol is made: press Log in to play.");
  send(Event(EvSetConsoleMode, "", "", 0, 0, 0, 0, 0.0f, "ScenarioMode"));
  EXPECT_EQ(field(), "The progress of Carol could not be saved: Permission denied");
  EXPECT_TRUE(console->lineIsFailure());
  EXPECT_NE(results().find("Player Carol is made"), std::string::npos) << "the success is kept in the results";
  // A later failure of the same action replaces it.
  fail("Match is not ready to be started.");
  EXPECT_EQ(field(), "Match is not ready to be started.");
  press();
  EXPECT_EQ(field(), "");
  EXPECT_FALSE(console->lineIsFailure());
  show("Logged in as Carol.");
  EXPECT_EQ(field(), "Logged in as Carol.");
}

// Any line said in an earlier action goes with the screen or the player it
// spoke under; one the same action said stays.
TEST_F(ConsoleLineTest, ALineGoesWithTheScreenOrThePlayerItSpokeUnder) {
  // The events are cast to int so that both fit one list; a new screen and a new player have to
  // treat the line alike.
  for (const int change : {static_cast<int>(EvSetConsoleMode), static_cast<int>(EvLoginUserChanged)}) {
    press();
    show("A match is under way: go back to it, or leave it.");
    send(Event(change, "", "", 0, 0, 0, 0, 0.0f, "ScenarioMode"));
    EXPECT_EQ(field(), "A match is under way: go back to it, or leave it.") << change;
    // This press only makes the line belong to an earlier action. The line stays until the change
    // that follows, which then clears it.
    press();
    EXPECT_EQ(field(), "A match is under way: go back to it, or leave it.") << "a success outlives a press";
    send(Event(change, "", "", 0, 0, 0, 0, 0.0f, "ScenarioMode"));
    EXPECT_EQ(field(), "") << change;
    EXPECT_EQ(console->lastLine(), "") << change;
  }
}

// A line longer than the field is shortened there and kept whole in the
// results, and shown whole no more once the console is opened.
TEST_F(ConsoleLineTest, ALongLineIsShortenedInTheFieldAndWholeInTheResults) {
  const int columns = console->commandField()->getPeer().getWidth();
  ASSERT_GT(columns, 10);
  const std::string whole = std::string(static_cast<size_t>(columns) + 20, 'x') + " What was saved before is kept";
  show(whole);
  EXPECT_EQ(console->lastLine(), whole);
  // The last three columns go to the ending, so the shortened line fills the field exactly. A line
  // of just as many characters as there are columns is not shortened, as the end of the test
  // shows.
  EXPECT_EQ(field(), whole.substr(0, static_cast<size_t>(columns) - 3) + CommandConsole::kShortenedEnd);
  std::string unwrapped = results();
  // The results mark the places where they wrap a long line with a carriage return. These are
  // removed so that the whole line can be found in one piece.
  unwrapped.erase(std::remove(unwrapped.begin(), unwrapped.end(), '\r'), unwrapped.end());
  EXPECT_NE(unwrapped.find(whole), std::string::npos) << unwrapped;
  // Opening and closing writes the last line into the field once more, and it must be shortened
  // this time too.
  openConsole();
  console->close();
  EXPECT_EQ(field().size(), static_cast<size_t>(columns));
  const std::string fits(static_cast<size_t>(columns), 'y');
  show(fits);
  EXPECT_EQ(field(), fits);
}
