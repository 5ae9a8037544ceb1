// The console's debug tree: the two commands that flip it and the rows it
// takes.
#include "GuiFixture.h"
#include "consoleqv/ConsoleDebug.h"
#include "gui/Alphabet.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "gui/TestRectangle.h"
#include "util/ConsoleCommand.h"
#include "util/RCPtr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first word is the command's own name and is passed on with the rest. It must be a registered
// command, as the result of find() is used unchecked.
std::string run(const ConsoleCommand::Words& words) { return ConsoleCommand::find(words[0])->executeArgs(words); }

struct ConsoleDebugTest : qvtest::GuiTest {
  void TearDown() override {
    // The switch outlives the fixture, and the first case of the command test counts on finding it
    // off.
    setConsoleDebug(false);
    GuiTest::TearDown();
  }
  static void add(RegionMode& mode, const char* name) {
    auto* component = new TestRectangle;
    component->setName(name);
    mode.addComponent(RCPtr<ConsoleComponent>(component));
  }
};

}  // namespace

// The cases form one sequence and cannot be reordered, since each starts from the switch as the
// last one left it: on, off, on, then two calls with an argument that only answer the usage and
// leave it on, then off.
TEST_F(ConsoleDebugTest, BothCommandsFlipTheOneSwitchAndAnArgumentGetsTheUsage) {
  struct Case {
    ConsoleCommand::Words words;
    std::string reply;
    bool on;
  };
  const Case cases[] = {
      {{"toggleconsoledebug"}, "Toggled console debug info.\n", true},
      {{"toggleconsolehierarchy"}, "Console debug hierarchy toggled.", false},
      {{"toggleconsolehierarchy"}, "Console debug hierarchy toggled.", true},
      {{"toggleconsoledebug", "x"}, "ToggleConsoleDebug - toggles drawing of various console mode info.\n", true},
      {{"toggleconsolehierarchy", "x"},
       "ToggleConsoleHierarchy: Draws a tree of the console modes and components (for debugging).\n", true},
      {{"toggleconsoledebug"}, "Toggled console debug info.\n", false},
  };
  for (const Case& one : cases) {
    EXPECT_EQ(run(one.words), one.reply) << one.words[0];
    EXPECT_EQ(getConsoleDebug(), one.on) << one.words[0];
  }
  EXPECT_FALSE(ConsoleCommand::find("toggleconsoledebug")->showInHelp());
}

// Rows are counted over the whole tree, whether or not a mode is current. Main takes rows 0 to 2.
// Empty stands on row 3, and so does One, the first mode of its sub-region, followed by Two, Three
// and c on rows 4 to 6. That makes 7; a sub-region starting below its mode would make it 8.
TEST_F(ConsoleDebugTest, EveryModeTakesARowAndItsSubRegionStartsOnItOneColumnRight) {
  EXPECT_FLOAT_EQ(hierarchyColumnX(0.2f), 0.2f * 1333.3334f);
  EXPECT_FLOAT_EQ(hierarchyRowY(3), 3.0f * 100.00001f);
  ScreenRegion region;
  RCPtr<RegionMode> main = region.getOrCreateMode("Main");  // current
  add(*main, "a");
  add(*main, "b");
  RCPtr<RegionMode> empty = region.getOrCreateMode("Empty");
  // A sub-region deeper than the mode's own list: three modes from its row.
  RCPtr<ScreenRegion> nested = empty->getOrCreateSubRegion();
  nested->getOrCreateMode("One");
  nested->getOrCreateMode("Two");
  RCPtr<RegionMode> three = nested->getOrCreateMode("Three");
  add(*three, "c");
  // Leaves the sub-region without a current mode, so its rows cannot depend on one.
  nested->clearMode();
  // Main (1 + 2 rows), Empty (its sub-region's 1 + 1 + 2 rows).
  Alphabet::getInstance();
  EXPECT_EQ(drawRegionHierarchy(region, 0, 0.0f), 7);
  // Every name is queued in the medium font.
  const std::string names = "MainabEmptyOneTwoThreec";
  // The names are joined only to count their letters, 23 in all. This shows that no name is left
  // out or drawn twice, but not where each one stands.
  EXPECT_EQ(Alphabet::getInstance()->queuedGlyphs(1), static_cast<int>(names.size()));
}
