// Which layout programs the console runs at its creation, in which order,
// and what it answers: the layouts of a folder of the test's own, each run
// in a process of its own whose asset tree files that folder.
#include "ScriptFolder.h"
#include "app/ShellEngineHost.h"
#include "app/StartupValues.h"
#include "assets/AssetTree.h"
#include "consoleqv/Console.h"
#include "consoleqv/GuiLayoutBuilder.h"
#include "event/EventDispatcher.h"
#include "gui/ComponentTree.h"
#include "gui/ScreenRegion.h"
#include "support/AssertHooks.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// A layout that makes a root of its own name holding a mark of that name.
std::string layoutSource(const std::string& name) {
  return "class " + name + "\n"
         "  sub init(s as LayoutSystemObject)\n"
         "    call s.createRoot(\"" + name + "Root\")\n"
         "    call s.setRegionMode(\"" + name + "Mode\")\n"
         "    call s.createTestRectangle(\"" + name + "Mark\", 0, 0, 10, 10)\n"
         "    call s.finalizeRoot()\n"
         "  end sub\n"
         "end class\n";
}

const char kNotAClass[] = "this is no class file";

class ConsoleLayoutFolder : public ::testing::Test {
protected:
  void SetUp() override {
    registerDebugFlags();
    ShellEngineHost::install();
    GuiLayoutBuilder::install();
  }
  void layout(const std::string& name) { ASSERT_FALSE(folder.compile("layouts/" + name + ".ice", layoutSource(name)).empty()); }
  void broken(const std::string& file) {
    std::filesystem::create_directories(folder.path() + "/layouts");
    ASSERT_TRUE(qvtest::writeFile(folder.path() + "/layouts/" + file, kNotAClass));
  }

  // Makes the console in a child over the folder's layouts; the body reads
  // the result there. The log of the creation is handed to it.
  void createConsole(const std::function<void(const std::string& log, int assertions)>& body) {
    qvtest::ChildResult child = qvtest::runInChild([&] {
      EventDispatcher::reset();
      ComponentTree::resetInstance();
      GuiLayoutBuilder::instance().reset();
      AssetTree::getInstance()->sweepDirectory("layouts");
      qvtest::LogCapture log;
      int assertions = 0;
      {
        qvtest::AssertRecorder recorder;
        Console::getInstance();
        assertions = static_cast<int>(recorder.count());
      }
      body(log.text(), assertions);
      Console::destroyInstance();
      return testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_TRUE(child.exited) << child.err;
    EXPECT_EQ(child.status, 0) << child.out << child.err;
  }
  // The layout that ran last made the current root.
  static bool ranLast(const std::string& name) {
    const RCPtr<ScreenRegion> current = ComponentTree::getInstance()->currentRootRegion();
    return current && current->componentWithNameConst(name + "Mark") != nullptr;
  }
  static bool ran(const std::string& name) { return ComponentTree::getInstance()->hasRoot(name + "Root"); }

  qvtest::ScriptFolder folder;
};

const char kNoLayoutRan[] = "Console::Console(): loadFromBSLICE failed...correct filename?\n";

}  // namespace

TEST_F(ConsoleLayoutFolder, TheLayoutsBaseClassAloneRunsNothingAndIsReported) {
  broken("ConsoleLayout.vmf");
  createConsole([](const std::string& log, int assertions) {
    EXPECT_NE(log.find(kNoLayoutRan), std::string::npos) << log;
    EXPECT_EQ(log.find("Couldn't load layout"), std::string::npos) << log;
    EXPECT_EQ(assertions, 1);
  });
}

TEST_F(ConsoleLayoutFolder, TheBaseClassIsSkippedInAnyLetterCase) {
  layout("B");
  broken("consolelayout.vmf");  // after "B.vmf" in byte order: it would be the last one run
  createConsole([](const std::string& log, int assertions) {
    EXPECT_TRUE(ran("B"));
    EXPECT_EQ(log.find("Couldn't load layout"), std::string::npos) << log;
    EXPECT_EQ(log.find(kNoLayoutRan), std::string::npos) << log;
    EXPECT_EQ(assertions, 0);
  });
}

TEST_F(ConsoleLayoutFolder, LayoutsRunInByteOrderOfTheirPaths) {
  layout("a");
  layout("B");
  createConsole([](const std::string&, int) {
    EXPECT_TRUE(ran("B"));
    EXPECT_TRUE(ran("a"));
    EXPECT_TRUE(ranLast("a"));  // "B" < "a"
  });
}

TEST_F(ConsoleLayoutFolder, AnEarlyFailureIsReportedAndTheLastFileDecides) {
  broken("A.vmf");
  layout("b");
  createConsole([](const std::string& log, int) {
    EXPECT_NE(log.find("Console::loadFromBSLICE(): Couldn't load layout from layouts/A.vmf.\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(kNoLayoutRan), std::string::npos) << log;
    EXPECT_TRUE(ran("b"));
  });
}

TEST_F(ConsoleLayoutFolder, AFailingLastFileMakesTheWholeLoadFail) {
  layout("b");
  broken("z.vmf");
  createConsole([](const std::string& log, int) {
    EXPECT_TRUE(ran("b"));
    EXPECT_NE(log.find("Console::loadFromBSLICE(): Couldn't load layout from layouts/z.vmf.\n"), std::string::npos) << log;
    EXPECT_NE(log.find(kNoLayoutRan), std::string::npos) << log;
  });
}
