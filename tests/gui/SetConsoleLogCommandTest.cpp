// "setconsolelog": the message log opened and closed from the console.

#include "GuiFixture.h"
#include "app/MessageLogger.h"
#include "gui/SetConsoleLogCommand.h"
#include "support/TestHome.h"
#include "util/CommandProcessor.h"

#include <string>
#include <unistd.h>

using qvtest::GuiTest;

namespace {

// The message logger is a single shared object, while each test gets its own fixture and command
// processor. A log opened by one test would stay open for the next, so TearDown closes it whatever
// the test did.
struct SetConsoleLogTest : GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    anchorSetConsoleLogCommand();
  }
  void TearDown() override {
    MessageLogger::getInstance()->closeFile();
    GuiTest::TearDown();
  }
  CommandProcessor processor;
};

TEST_F(SetConsoleLogTest, ANameOpensTheLogInThePreferencesAndTheWordAloneClosesIt) {
  // A bare name is placed in the preferences folder, but the reply repeats it as it was typed.
  EXPECT_EQ(processor.executeNow("setconsolelog console.txt"), "Beginning logging to console.txt");
  MessageLogger::getInstance()->log("Random seed is: 7");
  // The file is read while the log is still open, so a message has to reach it with its line end
  // at once and not at closing.
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/console.txt"), "Random seed is: 7\n");
  EXPECT_EQ(processor.executeNow("setconsolelog"), "Closing log.");
  EXPECT_FALSE(MessageLogger::getInstance()->isOpen());
  // Logging without an open file is allowed and leaves the closed file as it was.
  MessageLogger::getInstance()->log("after closing");
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/console.txt"), "Random seed is: 7\n");
}

TEST_F(SetConsoleLogTest, TwoNamesReplyTheUsageAndChangeNothing) {
  EXPECT_EQ(processor.executeNow("setconsolelog a.txt b.txt"),
            "SetConsoleLog [filename]: If filename specified, begins logging console messages to that file; if "
            "omitted, stops logging.\n");
  EXPECT_FALSE(MessageLogger::getInstance()->isOpen());
  // The extra name is noticed before anything is opened, so not even the first file is created.
  EXPECT_FALSE(qvtest::fileExists(qvtest::prefsDir() + "/a.txt"));
}

TEST_F(SetConsoleLogTest, AFileThatCannotBeOpenedIsReportedAndNoLogStaysOpen) {
  processor.executeNow("setconsolelog first.txt");
  ASSERT_TRUE(MessageLogger::getInstance()->isOpen());
  // The path lies inside the preferences folder and so passes the check on its place; it fails at
  // opening because its folder does not exist. In that case the earlier log is closed, unlike
  // after a refused path.
  const std::string missing = qvtest::prefsDir() + "/nonexistent/log.txt";
  EXPECT_EQ(processor.executeNow("setconsolelog " + missing), "Couldn't open log file " + missing + ".");
  EXPECT_FALSE(MessageLogger::getInstance()->isOpen());
}

// The temporary folder and the working folder are roots the game's own
// files may use; a typed path is the player's and stays in the preferences.
TEST_F(SetConsoleLogTest, APathOutsideThePreferencesFolderIsRefusedAndTheOpenLogStays) {
  const std::string outside = qvtest::makeTempDir("qvconsolelog");
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  processor.executeNow("setconsolelog first.txt");
  ASSERT_TRUE(MessageLogger::getInstance()->isOpen());
  // The last path begins with the preferences folder and climbs out again, so comparing the
  // beginning of the text would not be enough to refuse it.
  for (const std::string& path : {outside + "/log.txt", std::string(cwd) + "/qv-console-log.txt",
                                  std::string("../log.txt"), std::string("/etc/qv-log.txt"),
                                  qvtest::prefsDir() + "/../log.txt"}) {
    EXPECT_EQ(processor.executeNow("setconsolelog " + path),
              "Couldn't open log file " + path + ": a log file stays inside the preferences folder.");
    EXPECT_FALSE(qvtest::fileExists(path)) << path;
  }
  EXPECT_TRUE(MessageLogger::getInstance()->isOpen());
  // An absolute path is accepted when it stays inside the folder, even while another log is open.
  EXPECT_EQ(processor.executeNow("setconsolelog " + qvtest::prefsDir() + "/logs.txt"),
            "Beginning logging to " + qvtest::prefsDir() + "/logs.txt");
}

}  // namespace
