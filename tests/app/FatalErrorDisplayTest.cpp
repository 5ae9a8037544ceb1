/*
 * Death tests run the assertion display in a child process, because it ends the program by a
 * signal; the message text is checked in the test's own process.
 */
#include "app/FatalErrorDisplay.h"
#include "util/Assert.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(FatalErrorDisplayDeathTest, AFailedAssertionEndsTheProgramAfterItsReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Both hooks are set inside the statement, so they change the child alone and need no restoring
  // here.
  EXPECT_EXIT(
      {
        ErrorLog::setSuspendFunction(&displayAssert);
        ErrorLog::setErrorHook(&ignoreError);
        int lives = 0;
        QV_ASSERT(lives > 0);
      },
      testing::KilledBySignal(SIGABRT), "Assert failed in file .*FatalErrorDisplayTest.cpp at line [0-9]+\n"
                                        "Condition: lives > 0\n"
                                        "Assert Failed: File: .*FatalErrorDisplayTest.cpp\r\nLine: [0-9]+\r\nlives > 0\n");
}

TEST(FatalErrorDisplayDeathTest, StopsInTheDebuggerFirstWhenOneIsPresent) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The pattern matches only empty error output, so the trap must come before any of the report is
  // written.
  EXPECT_EXIT(
      {
        namedFlags().set("isDebuggerPresent", true);
        displayAssert("f.cpp", 1, "never printed");
      },
      testing::KilledBySignal(SIGTRAP), "^$");
}

TEST(FatalErrorDisplay, TheMessageNamesThePlaceAndDropsOneTrailingLineFeed) {
  EXPECT_EQ(fatalMessage("init", 244, "0"), "File: init\r\nLine: 244\r\n0");
  // Without a place the general heading replaces both the file and the line, so the 7 does not
  // appear.
  EXPECT_EQ(fatalMessage(nullptr, 7, "Testing fatalError!  Quitting...\n"),
            "Quintaver error:\r\nTesting fatalError!  Quitting...");
  EXPECT_EQ(fatalMessage(nullptr, 0, "two\n\n"), "Quintaver error:\r\ntwo\n");
}
