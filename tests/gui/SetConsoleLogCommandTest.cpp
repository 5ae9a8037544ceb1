// "setconsolelog": the message log opened and closed from the console.

#include "GuiFixture.h"
#include "app/MessageLogger.h"
#include "gui/SetConsoleLogCommand.h"
#include "support/TestHome.h"
#include "util/CommandProcessor.h"

using qvtest::GuiTest;

namespace {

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
  EXPECT_EQ(processor.executeNow("setconsolelog console.txt"), "Beginning logging to console.txt");
  MessageLogger::getInstance()->log("Random seed is: 7");
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/console.txt"), "Random seed is: 7\n");
  EXPECT_EQ(processor.executeNow("setconsolelog"), "Closing log.");
  EXPECT_FALSE(MessageLogger::getInstance()->isOpen());
  MessageLogger::getInstance()->log("after closing");
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/console.txt"), "Random seed is: 7\n");
}

TEST_F(SetConsoleLogTest, TwoNamesReplyTheUsageAndChangeNothing) {
  EXPECT_EQ(processor.executeNow("setconsolelog a.txt b.txt"),
            "SetConsoleLog [filename]: If filename specified, begins logging console messages to that file; if "
            "omitted, stops logging.\n");
  EXPECT_FALSE(MessageLogger::getInstance()->isOpen());
  EXPECT_FALSE(qvtest::fileExists(qvtest::prefsDir() + "/a.txt"));
}

TEST_F(SetConsoleLogTest, AFileThatCannotBeOpenedIsReportedAndNoLogStaysOpen) {
  processor.executeNow("setconsolelog first.txt");
  ASSERT_TRUE(MessageLogger::getInstance()->isOpen());
  EXPECT_EQ(processor.executeNow("setconsolelog /nonexistent/log.txt"),
            "Couldn't open log file /nonexistent/log.txt.");
  EXPECT_FALSE(MessageLogger::getInstance()->isOpen());
}

}  // namespace
