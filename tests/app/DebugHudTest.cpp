/*
 * Draws debug HUDs on an 800 by 600 fake display and compares the text lines that reach the
 * alphabet, with their places, sizes and colours. drawnWithReadout() draws once and collects
 * everything; drawn() leaves out the frame-rate read-out, so a test sees just its own lines. Tests
 * with a local DebugHud start from empty slots, while those that go through the shell bindings or
 * the debugmsg command share the singleton and must take their lines away again. Two global flags
 * decide what shows, so the fixture sets and clears them.
 */
#include "FakeDisplay.h"
#include "ShellRecordingGL.h"
#include "app/DebugConsole.h"
#include "app/DebugHud.h"
#include "app/ShellBindings.h"
#include "app/ViewerFrameDrawer.h"
#include "app/StartupValues.h"
#include "gui/Alphabet.h"
#include "util/ConsoleCommand.h"
#include "util/XMsg.h"
#include "util/NamedValueTable.h"
#include "util/SlowableClock.h"
#include "support/LogCapture.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A line that counts how often it was asked for its text.
class CountingFunctor : public MakeDebugHudFunctor<CountingFunctor> {
public:
  // The count lives with the test, because the functor is passed to addAutoItem as a temporary and
  // the test reads the count later.
  explicit CountingFunctor(int* asked) : mAsked(asked) {}
  std::string getText() override {
    ++*mAsked;
    return "live";
  }
  Color getColor(const Color& itemColor) override { return itemColor; }

private:
  int* mAsked;
};

struct HudTest : testing::Test {
  void SetUp() override {
    // The flags have to be registered before the tests set them by name.
    registerDebugFlags();
    namedFlags().set("drawDebugHUD", true);
    display.setSize(800, 600, 16);
    // No slow-motion line unless a test makes the clock fall behind.
    SlowableClock::getInstance()->resetClocks();
  }
  // The flags outlive the fixture, so they are switched off for whatever test runs next.
  void TearDown() override {
    namedFlags().set("drawDebugHUD", false);
    namedFlags().set("drawExtendedHUD", false);
  }

  // Draws the HUD once and gives everything it drew.
  static std::vector<Alphabet::QueuedString> drawnWithReadout(DebugHud& hud) {
    // The alphabet keeps the strings of its last flush. If this draw flushes nothing, those
    // strings are from an earlier one, so an unchanged flush count means an empty result.
    const int flushes = Alphabet::getInstance()->getFlushCount();
    hud.draw();
    if (Alphabet::getInstance()->getFlushCount() == flushes) return {};
    return Alphabet::getInstance()->getLastDrawn();
  }
  static std::string particleLine() { return ParticleCountFunctor().getText(); }
  static bool isReadout(const Alphabet::QueuedString& line) {
    // Compares beginnings only, since the numbers after "FPS: " and "Frame: " change from draw to
    // draw. The particle line has no fixed beginning here, so its functor is asked for the whole
    // text.
    for (const std::string& start : {std::string("FPS: "), std::string("Frame: "), particleLine()}) {
      if (line.text.rfind(start, 0) == 0) return true;
    }
    return false;
  }
  // Draws the HUD once and gives the lines it drew besides its read-out.
  static std::vector<Alphabet::QueuedString> drawn(DebugHud& hud) {
    std::vector<Alphabet::QueuedString> lines;
    for (const Alphabet::QueuedString& line : drawnWithReadout(hud)) {
      if (!isReadout(line)) lines.push_back(line);
    }
    return lines;
  }

  FakeDisplay display;
  // The extended HUD's graph draws through the shell's GL table.
  ShellRecordingGL gl;
};

HudStringFunctor line(const std::string& text) { return HudStringFunctor(text, Color(3)); }

}  // namespace

TEST_F(HudTest, SlotsFillTheLeftColumnFromTheTopBeforeTheRightColumn) {
  DebugHud hud;
  // 800 by 600 with 15-pixel large cells: rows 17 pixels apart from y = 2
  // down to 580, one left and one right slot each.
  EXPECT_EQ(hud.getRowStep(), 17);
  // Rows at 2 + 17 * i reach 580 at i = 34, which makes 35 rows and, with two columns, 70 slots.
  EXPECT_EQ(hud.freeSlotCount(), 70u);
  for (int i = 0; i < 35; ++i) ASSERT_NE(hud.addAutoItem(line("left " + std::to_string(i)), Color(3)), nullptr);
  // The left column is full after 35 lines, so the 36th opens the right column at the top row.
  hud.addAutoItem(line("abc"), Color(3));
  const std::vector<Alphabet::QueuedString> lines = drawn(hud);
  ASSERT_EQ(lines.size(), 36u);
  for (int i : {0, 1, 2, 34}) {
    EXPECT_EQ(lines[i].x, 10);
    EXPECT_EQ(lines[i].y, 2 + 17 * i);
  }
  // Right-aligned to x = 790: three large characters (a 12-pixel cell and
  // two 9-pixel advances) start at 760.
  EXPECT_EQ(lines[35].text, "abc");
  EXPECT_EQ(lines[35].x, 760);
  EXPECT_EQ(lines[35].y, 2);
  EXPECT_EQ(lines[35].size, 2);
  EXPECT_EQ(lines[35].color, Color(3));
}

TEST_F(HudTest, ARemovedLineGivesItsSlotBackAndAFullHudRefusesNewLines) {
  DebugHud hud;
  DebugHud::ItemID first = hud.addAutoItem(line("one"), Color(3));
  hud.addAutoItem(line("two"), Color(3));
  EXPECT_TRUE(hud.removeItem(first));
  // An id is good for one removal; a second try and a null id both answer false and free nothing.
  EXPECT_FALSE(hud.removeItem(first));
  EXPECT_FALSE(hud.removeItem(nullptr));
  hud.addAutoItem(line("three"), Color(3));
  std::vector<Alphabet::QueuedString> lines = drawn(hud);
  ASSERT_EQ(lines.size(), 2u);
  // Lines are drawn in the order they were added, not by slot: "three" took the freed top slot but
  // still comes after "two".
  EXPECT_EQ(lines[0].text, "two");
  EXPECT_EQ(lines[1].text, "three");
  EXPECT_EQ(lines[1].y, 2) << "the top slot is free again";
  while (hud.freeSlotCount() > 0) hud.addAutoItem(line("filler"), Color(3));
  // With no slot left the caller gets a null id, which it has to check before keeping it.
  EXPECT_EQ(hud.addAutoItem(line("no room"), Color(3)), nullptr);
}

TEST_F(HudTest, LinesShowOnlyWithTheFlagButAreAskedEveryFrame) {
  DebugHud hud;
  int asked = 0;
  hud.addAutoItem(CountingFunctor(&asked), Color(3));
  EXPECT_EQ(drawn(hud).size(), 1u) << "a single line is drawn too";
  EXPECT_EQ(asked, 1);
  hud.addAutoItem(line("second"), Color(3));
  EXPECT_EQ(drawn(hud).size(), 2u);
  // Hiding the lines does not stop the questions: this third draw asks the functor again and shows
  // nothing, so the count goes from 2 to 3.
  namedFlags().set("drawDebugHUD", false);
  EXPECT_TRUE(drawnWithReadout(hud).empty());
  EXPECT_EQ(asked, 3);
}

TEST_F(HudTest, AnAlwaysShownLineIsDrawnWithoutTheFlagAndItsSlotForgetsThatWhenFreed) {
  DebugHud hud;
  namedFlags().set("drawDebugHUD", false);
  hud.addAutoItem(line("debug"), Color(3));
  // The debug line holds the first slot even while hidden, so the score goes to the second row, at
  // y = 2 + 17 = 19.
  DebugHud::ItemID score = hud.addAutoItem(line("Score 3 : 1"), Color(5), DebugHud::Showing::kAlways);
  std::vector<Alphabet::QueuedString> lines = drawnWithReadout(hud);
  ASSERT_EQ(lines.size(), 1u) << "no read-out and no debug line without the flag";
  EXPECT_EQ(lines[0].text, "Score 3 : 1");
  EXPECT_EQ(lines[0].x, 10);
  EXPECT_EQ(lines[0].y, 2 + 17);
  // The freed slot goes to a debug line again.
  ASSERT_TRUE(hud.removeItem(score));
  // Takes the slot the score had. If the slot kept its always-shown mark, this line would appear
  // without the flag.
  hud.addAutoItem(line("debug two"), Color(3));
  EXPECT_TRUE(drawnWithReadout(hud).empty());
  namedFlags().set("drawDebugHUD", true);
  EXPECT_EQ(drawn(hud).size(), 2u);
}

TEST_F(HudTest, AScenarioMessageFromTheShellIsShownWithoutTheDebugHud) {
  namedFlags().set("drawDebugHUD", false);
  // The shell puts its messages on the HUD singleton, so the lines are read from there and not
  // from a local HUD.
  ShellBindings shell;
  const ShellHost::HudLine message = shell.addHudLine("Team 1: 4", Color(14));
  ASSERT_NE(message, 0);
  shell.changeHudLine(message, "Team 1: 9", Color(14));
  const std::vector<Alphabet::QueuedString> lines = drawnWithReadout(*DebugHud::getInstance());
  // Removed before the checks, so that a failing assertion cannot leave the message on the
  // singleton for later tests.
  shell.removeHudLine(message);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Team 1: 9");
  EXPECT_EQ(lines[0].color, Color(14));
  EXPECT_TRUE(drawnWithReadout(*DebugHud::getInstance()).empty()) << "a removed message is gone";
}

TEST(FrameRate, CountsTheFramesOfEachHalfSecondAndTimesTheLastFrame) {
  FrameRate rate;
  EXPECT_EQ(rate.framesPerSecond(), 0.0f);
  // Twenty frames a second, then ten.
  int32_t now = 1000;
  // The first frame only starts the timing. Nine more at 50 ms reach 1450, which is 450 ms and too
  // short for a rate.
  rate.frame(now);
  for (int i = 0; i < 9; ++i) rate.frame(now += 50);
  EXPECT_EQ(rate.framesPerSecond(), 0.0f) << "not yet half a second";
  // At 1500 the half second is complete: 10 frames in 0.5 seconds give 20 a second. The next five
  // frames at 100 ms end at 2000 and give 5 / 0.5 = 10.
  rate.frame(now += 50);
  EXPECT_FLOAT_EQ(rate.framesPerSecond(), 20.0f);
  EXPECT_EQ(rate.lastFrameMilliseconds(), 50);
  for (int i = 0; i < 5; ++i) rate.frame(now += 100);
  EXPECT_FLOAT_EQ(rate.framesPerSecond(), 10.0f);
  EXPECT_EQ(rate.lastFrameMilliseconds(), 100);
  EXPECT_EQ(FrameRateFunctor(rate, Color(8)).getText(), "FPS: 10.0");
  EXPECT_EQ(FrameTimeFunctor(rate, Color(8)).getText(), "Frame: 100 ms");
  // After a restart there is no measured rate, and the line shows dashes instead of a number.
  rate.restart();
  EXPECT_EQ(FrameRateFunctor(rate, Color(8)).getText(), "FPS: --");
}

TEST_F(HudTest, EitherFlagShowsTheFrameRateAtTheTopRightAndTheExtendedHudMore) {
  DebugHud hud;
  hud.addAutoItem(line("mine"), Color(3));
  struct Case {
    bool hud;
    bool extended;
    std::vector<std::string> readout;
    bool graph;
  };
  const std::vector<std::string> full = {"FPS: ", "Frame: ", particleLine()};
  // The cases run on one HUD in this order on purpose: returning from the extended HUD to the
  // plain one must take away the two extra lines and the graph, and the last case must take away
  // everything.
  for (const Case& c : {Case{true, false, {"FPS: "}, false}, Case{false, true, full, true}, Case{true, true, full, true},
                        Case{true, false, {"FPS: "}, false}, Case{false, false, {}, false}}) {
    namedFlags().set("drawDebugHUD", c.hud);
    namedFlags().set("drawExtendedHUD", c.extended);
    std::vector<Alphabet::QueuedString> readout;
    // Forgets the bars of the case before, so the count below is 0 or 30 for this draw alone.
    gl.clear();
    for (const Alphabet::QueuedString& shown : drawnWithReadout(hud)) {
      if (isReadout(shown)) readout.push_back(shown);
    }
    const std::string which = std::to_string(c.hud) + std::to_string(c.extended);
    ASSERT_EQ(readout.size(), c.readout.size()) << which;
    for (size_t row = 0; row < readout.size(); ++row) {
      EXPECT_EQ(readout[row].text.rfind(c.readout[row], 0), 0u) << which << " " << readout[row].text;
      // The read-out fills the right column from the top, one row each, although the left column
      // is nearly empty.
      EXPECT_EQ(readout[row].y, 2 + 17 * static_cast<int>(row)) << which;
      EXPECT_GT(readout[row].x, 400) << "right column: " << which;
      EXPECT_EQ(readout[row].color, Color(8)) << which;
    }
    // The graph is in float mode just while the extended HUD is on, since it plots frame times.
    EXPECT_EQ(DebugConsole::getMode() == DebugConsole::kFloatValues, c.graph) << which;
    EXPECT_EQ(gl.callsNamed({"glRecti"}).size(), c.graph ? 30u : 0u) << "the frame-time bars: " << which;
    EXPECT_EQ(hud.readoutCount(), c.readout.size()) << which;
  }
  // Of the 70 slots only the one held by "mine" is still taken.
  EXPECT_EQ(hud.freeSlotCount(), 69u) << "the read-out gave its slots back";
}

// The viewer's notice of a refused model starts below the frame rate, not
// under it.
TEST_F(HudTest, TheViewersNoticeStartsBelowTheReadout) {
  DebugHud hud;
  namedFlags().set("drawDebugHUD", false);
  hud.draw();
  // With both flags off there is no read-out to avoid, and the notice starts at its usual top of
  // 10.
  EXPECT_EQ(ViewerFrameDrawer::noticeTop(hud), 10);
  for (const char* flag : {"drawDebugHUD", "drawExtendedHUD"}) {
    // The first flag stays on in the second pass, so that pass has both flags set and the longer
    // read-out of three lines.
    namedFlags().set(flag, true);
    const std::vector<Alphabet::QueuedString> drawn = drawnWithReadout(hud);
    ASSERT_FALSE(drawn.empty()) << flag;
    for (const Alphabet::QueuedString& line : drawn) {
      if (!isReadout(line)) continue;
      // The lower edge of a line is its y plus the cell height of its font, and the notice may
      // touch that edge but not cross it.
      EXPECT_GE(ViewerFrameDrawer::noticeTop(hud), line.y + Alphabet::getInstance()->cellHeightPixels(line.size))
          << flag << ": " << line.text;
    }
  }
}

TEST_F(HudTest, TextGetsTheLargestFontItFitsAndIsCutToTheSmallLineOtherwise) {
  DebugHud hud;
  // Half the width less the margin, 390 pixels: 64 small, 55 medium, 43 large.
  struct Case {
    size_t length;
    int size;
    size_t kept;
  };
  // A large line of 43 characters is 12 + 42 * 9 = 390 pixels and just fits; one more makes 399
  // and drops to medium. Each limit is tried with the last length that fits and the first that
  // does not. An empty text gets the large font.
  for (const Case& c : {Case{43, 2, 43}, Case{44, 1, 44}, Case{55, 1, 55}, Case{56, 0, 56}, Case{64, 0, 64},
                        Case{70, 0, 64}, Case{0, 2, 0}}) {
    // fitText shortens its argument in place, so each case needs a string of its own. Only the
    // length of 70 is cut, to the 64 characters of a small line.
    std::string text(c.length, 'x');
    EXPECT_EQ(hud.fitText(text), c.size) << c.length;
    EXPECT_EQ(text.size(), c.kept) << c.length;
  }
}

TEST_F(HudTest, TheSlowMotionLineShowsWhileTheClockFallsBehindAndGoesWhenItCatchesUp) {
  DebugHud hud;
  hud.addAutoItem(line("other"), Color(3));
  SlowableClock* clock = SlowableClock::getInstance();
  // Listens from before the clock falls behind, so that both the start and the end of slow motion
  // are caught.
  qvtest::LogCapture log("k");
  // A frame far longer than the clock's step.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // The tick is where the clock notices the 150 ms that went by and turns slow motion on.
  clock->graphicsTick();
  ASSERT_TRUE(clock->isSlowMotion());
  const std::string slowText = XMsg("SLOWMOTION").str();
  std::vector<Alphabet::QueuedString> lines = drawn(hud);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, slowText);
  EXPECT_EQ(lines[1].color, Color(8));
  // A further draw in the same slow spell, which must reuse the line instead of adding another.
  drawn(hud);
  // shownCount() includes the read-out, so its lines are taken off to leave "other" and the
  // slow-motion line.
  EXPECT_EQ(hud.shownCount() - hud.readoutCount(), 2u) << "one slow-motion line however long it lasts";
  clock->resetClocks();
  EXPECT_EQ(drawn(hud).size(), 1u) << "the other line alone";
  EXPECT_EQ(hud.shownCount() - hud.readoutCount(), 1u);
  std::vector<std::string> notes;
  // Picks out the slow-motion notes from whatever else is logged. Two draws in the slow spell
  // still give one note for its start and one for its end.
  for (const std::string& text : log.lines()) {
    if (text.rfind("Slow Motion", 0) == 0) notes.push_back(text);
  }
  EXPECT_EQ(notes, (std::vector<std::string>{"Slow Motion", "Slow Motion off"}));
}

namespace {

std::string debugmsg(const ConsoleCommand::Words& args) {
  // executeArgs expects the command's own name as the first word, so it is put before the
  // arguments.
  ConsoleCommand::Words words = {"debugmsg"};
  words.insert(words.end(), args.begin(), args.end());
  return ConsoleCommand::find("debugmsg")->executeArgs(words);
}

// The lines of the HUD singleton with this text, as drawn now.
std::vector<Alphabet::QueuedString> shownLines(const std::string& text) {
  std::vector<Alphabet::QueuedString> found;
  // Each call draws the singleton once more and needs the drawDebugHUD flag, which the fixture
  // sets.
  for (const auto& line : HudTest::drawn(*DebugHud::getInstance())) {
    if (line.text == text) found.push_back(line);
  }
  return found;
}

}  // namespace

TEST_F(HudTest, DebugMsgCreatesUpdatesAndDeletesNamedMessages) {
  // The first word is not a number, so it is the name and the rest is the text.
  EXPECT_EQ(debugmsg({"keep", "second", "line"}), "\nMessage keep created.\n");
  // A leading number is the colour, which moves the name to the second word: colour 5, name
  // "warn", text "low fuel".
  EXPECT_EQ(debugmsg({"5", "warn", "low", "fuel"}), "\nMessage warn created.\n");
  std::vector<Alphabet::QueuedString> lines = shownLines("low fuel");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].color, Color(5));
  EXPECT_EQ(debugmsg({"warn", "fuel", "ok"}), "\nMessage warn updated.\n");
  lines = shownLines("fuel ok");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].color, Color(8)) << "without a colour word the message turns white";
  // A name with no text deletes the message. Doing it again finds nothing and answers with an
  // empty line.
  EXPECT_EQ(debugmsg({"warn"}), "\nMessage warn deleted.\n");
  EXPECT_TRUE(shownLines("fuel ok").empty());
  EXPECT_EQ(debugmsg({"warn"}), "\n");
  // A word that is not wholly a number is the name; 16 and above is black.
  EXPECT_EQ(debugmsg({"12x", "note"}), "\nMessage 12x created.\n");
  // 99 is wholly a number and so is read as the colour, but it lies past 15 and turns into colour
  // 0.
  EXPECT_EQ(debugmsg({"99", "dark", "text"}), "\nMessage dark created.\n");
  EXPECT_EQ(shownLines("text").at(0).color, Color(0));
  // The messages sit on the shared singleton, so those still left are deleted by name.
  for (const char* name : {"keep", "12x", "dark"}) debugmsg({name});
}

TEST_F(HudTest, DebugMsgWithoutANameAnswersWithItsUsage) {
  const std::string usage = ConsoleCommand::find("debugmsg")->getUsage();
  // Only the beginning of the usage is compared; the calls below check that it comes back whole.
  EXPECT_EQ(usage.substr(0, 38), "\nUsage: debugmsg msgname Arbitrary tex");
  EXPECT_EQ(debugmsg({}), usage);
  // A lone number is taken as the colour, which leaves no name.
  EXPECT_EQ(debugmsg({"5"}), usage);
}

TEST_F(HudTest, AMessageThatGotNoSlotIsRecordedAndItsUpdatesAreIgnored) {
  DebugHud* hud = DebugHud::getInstance();
  // Takes every free slot until addAutoItem answers null, and keeps the ids so the slots can be
  // given back.
  std::vector<DebugHud::ItemID> fillers;
  while (DebugHud::ItemID id = hud->addAutoItem(line("filler"), Color(3))) fillers.push_back(id);
  // The message gets a name but no line. Update and delete still find it by name and answer as
  // usual, though nothing appears on the screen.
  EXPECT_EQ(debugmsg({"late", "no", "room"}), "\nMessage late created.\n");
  EXPECT_EQ(debugmsg({"late", "still", "none"}), "\nMessage late updated.\n");
  EXPECT_TRUE(shownLines("still none").empty());
  EXPECT_EQ(debugmsg({"late"}), "\nMessage late deleted.\n");
  // Without this the singleton would stay full and refuse the lines of later tests.
  for (DebugHud::ItemID id : fillers) hud->removeItem(id);
}
