/*
 * Checks where logged lines end up as files are opened, reopened, closed or fail to open. A line
 * logged while no file is open is dropped, not kept for the next file.
 */
#include "app/MessageLogger.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

// Each test has a logger of its own; the game's is the singleton.
TEST(MessageLogger, LinesGoToTheOpenFileOnlyAndReopeningAppends) {
  MessageLogger logger;
  logger.log("before any file");
  logger.openFile("messages.txt");
  ASSERT_TRUE(logger.isOpen());
  const std::string path = qvtest::prefsDir() + "/messages.txt";
  logger.log("Vehicle loaded into slot 1");
  // Every line is on disk at once.
  EXPECT_EQ(qvtest::readFile(path), "Vehicle loaded into slot 1\n");
  logger.openFile("messages.txt");
  logger.log("Scenario started");
  logger.closeFile();
  logger.log("after closing");
  // Closing a second time must do no harm.
  logger.closeFile();
  EXPECT_FALSE(logger.isOpen());
  EXPECT_EQ(qvtest::readFile(path), "Vehicle loaded into slot 1\nScenario started\n");
}

TEST(MessageLogger, AFileThatCannotBeOpenedIsReportedAndItsLinesAreDropped) {
  MessageLogger logger;
  // A working file is opened first, to show that the failed open closes it and that the later line
  // does not fall back into it.
  logger.openFile("first.txt");
  qvtest::LogCapture log("e");
  logger.openFile("no-such-folder/inside.txt");
  EXPECT_FALSE(logger.isOpen());
  EXPECT_TRUE(log.contains("MessageLogger: cannot open the message log no-such-folder/inside.txt"));
  logger.log("lost");
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/first.txt"), "") << "the earlier file was closed first";
}
