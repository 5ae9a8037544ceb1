#include "support/AssertHooks.h"
#include "support/ChildProcess.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/ErrorLog.h"
#include "util/ErrorMark.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

using qvtest::LogCapture;

TEST(ErrorLog, LettersChooseWhatIsWritten) {
  LogCapture log("e");
  qvtest::AssertRecorder hooks;
  ErrorLog::printWarning("hidden warning\n");
  ErrorLog::printInfo("hidden info\n");
  ErrorLog::printError("shown error %d\n", 7);
  ErrorLog::printString("plain");
  EXPECT_EQ(log.text(), "shown error 7\nplain\n");
  ASSERT_EQ(hooks.errors().size(), 1u);
  EXPECT_EQ(hooks.errors()[0], "shown error 7\n");
}

TEST(ErrorLog, PrefixesGoToTheLogFileOnly) {
  LogCapture log("ewi");
  testing::internal::CaptureStderr();
  ErrorLog::printWarning("x=%d\n", 5);
  ErrorLog::printInfo("ready");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.text(), "Warn: x=5\nInfo: ready\n");
  EXPECT_EQ(err, "x=5\nready\n");
}

// The game's mark stands before every error line of the file, and only
// there: the error stream, the error hook and the other lines keep their
// texts. A capture starts without it.
TEST(ErrorLog, TheErrorMarkStandsBeforeErrorLinesInTheFile) {
  LogCapture log("ez");
  qvtest::AssertRecorder hooks;
  errorlog::setErrorMark("Error: ");
  testing::internal::CaptureStderr();
  ErrorLog::printError("Couldn't load %s\n", "X.vmf");
  errorlog::printErrorText("found duplicate class name:\n  first  from A\n  second from B\n");
  ErrorLog::printString("a script's own line\n");
  const std::string err = testing::internal::GetCapturedStderr();
  errorlog::setErrorMark("");
  EXPECT_EQ(log.text(),
            "Error: Couldn't load X.vmf\n"
            "Error: found duplicate class name:\n  first  from A\n  second from B\n"
            "a script's own line\n");
  EXPECT_EQ(err, "Couldn't load X.vmf\nfound duplicate class name:\n  first  from A\n  second from B\na script's own line\n");
  ASSERT_EQ(hooks.errors().size(), 1u) << "printErrorText calls no hook";
  EXPECT_EQ(hooks.errors()[0], "Couldn't load X.vmf\n");

  errorlog::setErrorMark("Error: ");
  LogCapture fresh("e");
  ErrorLog::printError("plain\n");
  EXPECT_EQ(fresh.text(), "plain\n");
}

TEST(ErrorLog, FilterTexts) {
  struct Case {
    const char* letters;
    std::string on;
    std::string off;
  } cases[] = {
      {"", "", "ewi*"},
      {"ew", "ew", "iak"},
      {"*", std::string("ewik\0", 5), ""},
      {"*kE", "ewi", "kE"},
      {"*e", "wi", "e"},
      {"eeww", "ew", "i"},
  };
  for (const Case& c : cases) {
    ErrorLog::setFilter(c.letters);
    for (char l : c.on) EXPECT_TRUE(ErrorLog::isEnabled(l)) << c.letters << " letter " << int(l);
    for (char l : c.off) EXPECT_FALSE(ErrorLog::isEnabled(l)) << c.letters << " letter " << l;
  }
}

TEST(ErrorLog, FilterLevels) {
  ErrorLog::setFilterLevel(1);
  EXPECT_TRUE(ErrorLog::isEnabled('e'));
  EXPECT_FALSE(ErrorLog::isEnabled('w'));
  ErrorLog::setFilterLevel(3);
  EXPECT_TRUE(ErrorLog::isEnabled('i'));
  ErrorLog::setFilterLevel(4);
  ErrorLog::setFilterLevel(-1);
  EXPECT_TRUE(ErrorLog::isEnabled('i'));
  ErrorLog::setFilterLevel(2);
  EXPECT_TRUE(ErrorLog::isEnabled('w'));
  EXPECT_FALSE(ErrorLog::isEnabled('i'));
  ErrorLog::setFilterLevel(0);
  EXPECT_FALSE(ErrorLog::isEnabled('e'));
}

TEST(ErrorLog, PrintStringEndsEveryTextWithOneLineFeed) {
  LogCapture log;
  ErrorLog::printString("abc");
  ErrorLog::printString("def\n");
  ErrorLog::printString("");
  EXPECT_EQ(log.text(), "abc\ndef\n");
  ErrorLog::setIndent(">");
  ErrorLog::printString("");
  ErrorLog::printString("a\nb");
  EXPECT_EQ(log.text(), "abc\ndef\n>\n>a\nb\n");
}

TEST(ErrorLog, IndentScopesNestAndRestore) {
  LogCapture log;
  {
    ErrorLogIndent outer(true, "A::f(): ");
    {
      ErrorLogIndent inner(true, "B::g(): ");
      ErrorLogIndent off(false, "never: ");
      ErrorLog::printString("in");
    }
    ErrorLog::printString("out");
  }
  ErrorLog::printString("none");
  EXPECT_EQ(log.text(), "B::g(): in\nA::f(): out\nnone\n");
}

TEST(ErrorLog, LogFileFollowsThePreferencesDirectory) {
  ErrorLog::setLogDirectory(vesk_getprefsdir());
  ErrorLog::printError("to the prefs log\n");
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/quintav.log"), "to the prefs log\n");

  // A name beginning with a slash is used as it stands.
  std::string absolute = qvtest::makeTempDir() + "/abs.log";
  ErrorLog::setLogDirectory("");
  ErrorLog::setLogName(absolute.c_str());
  ErrorLog::printError("absolute\n");
  EXPECT_EQ(qvtest::readFile(absolute), "absolute\n");
  ErrorLog::setLogName("quintav.log");
}

TEST(ErrorLog, UnopenableLogSaysSoAndErrorsStillReachStderr) {
  testing::internal::CaptureStderr();
  ErrorLog::setLogDirectory("");
  ErrorLog::setLogName("/nonexistent-dir/x.log");
  EXPECT_FALSE(ErrorLog::isOpen());
  ErrorLog::printWarning("dropped\n");  // warnings need an open log
  ErrorLog::setFilter("ew");
  ErrorLog::printError("still seen\n");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Error: Couldn't open error log for output:\n/nonexistent-dir/x.log\nstill seen\n");
  ErrorLog::setLogName("quintav.log");
  ErrorLog::setLogDirectory(".");
  EXPECT_TRUE(ErrorLog::isOpen());
}

// The last run's log stays until the new one's first line is written: a
// log that cannot be written at all (a file-size limit of 0) leaves it as
// it was, says so on the standard error stream and leaves no file of its
// own; one that can be written takes its place.
TEST(ErrorLog, TheLastRunsLogStaysUntilTheNewOneCanBeWritten) {
  const std::string log = qvtest::prefsDir() + "/quintav.log";
  qvtest::writeFile(log, "the last run\n");
  qvtest::ChildResult child = qvtest::runInChild([&] {
    // The standard error stream goes to a pipe meanwhile: the limit holds
    // for the child's own output files too.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return 2;
    const int savedErr = ::dup(STDERR_FILENO);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    qvtest::limitFileSizeForNow(0);
    ErrorLog::setLogDirectory(vesk_getprefsdir());
    ErrorLog::printError("first line\n");
    ErrorLog::printError("second line\n");
    qvtest::liftFileSizeLimit();
    ::dup2(savedErr, STDERR_FILENO);
    ::close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
      if (::write(STDERR_FILENO, buffer, static_cast<size_t>(got)) != got) return 3;
    }
    return 0;
  });
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_EQ(qvtest::readFile(log), "the last run\n");
  EXPECT_NE(child.err.find("Error: Couldn't write the log " + log + ": File too large; the last run's log is kept\n"),
            std::string::npos)
      << child.err;
  EXPECT_NE(child.err.find("second line\n"), std::string::npos) << "the lines still reach the standard error stream";
  EXPECT_FALSE(qvtest::fileExists(log + ".new"));

  ErrorLog::setLogDirectory(vesk_getprefsdir());
  EXPECT_EQ(qvtest::readFile(log), "the last run\n") << "kept until a line is written";
  ErrorLog::printError("this run\n");
  EXPECT_EQ(qvtest::readFile(log), "this run\n");
  ErrorLog::printError("and on\n");
  EXPECT_EQ(qvtest::readFile(log), "this run\nand on\n");
  EXPECT_FALSE(qvtest::fileExists(log + ".new"));
  ErrorLog::setLogDirectory(".");
}

TEST(ErrorLog, NullLogNameIsAnAssertionAndKeepsTheLog) {
  qvtest::AssertRecorder hooks;
  std::string before = ErrorLog::getLogName();
  ErrorLog::setLogName(nullptr);
  EXPECT_TRUE(hooks.fired("newLogName"));
  EXPECT_EQ(ErrorLog::getLogName(), before);
}

TEST(ErrorLog, AssetLogWritesLinesBesideTheLog) {
  ErrorLog::setLogDirectory(vesk_getprefsdir());
  ErrorLog::printAsset("MISSING ASSET?: a.tga");
  ErrorLog::printAsset("second");
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/assets.log"), "MISSING ASSET?: a.tga\nsecond\n");

  // A new log directory takes the asset log along; an empty one means the
  // preferences directory itself, never the root of the file system.
  ErrorLog::setLogDirectory("");
  ErrorLog::printAsset("third");
  ErrorLog::setLogDirectory(".");
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/assets.log"), "third\n");
  EXPECT_FALSE(qvtest::fileExists("/assets.log"));
}

TEST(ErrorLog, AnUnopenableAssetLogIsReportedOnceAndTheGameGoesOn) {
  // Any assertion here would fail the test: a missing asset log must not
  // reach the suspend function, which ends the running game.
  qvtest::LogCapture log("e");
  ErrorLog::setLogDirectory("no/such/dir");
  testing::internal::CaptureStderr();
  ErrorLog::printAsset("lost line");
  ErrorLog::printAsset("another");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Error: Couldn't open asset log for output.\nno/such/dir/assets.log\n");

  // A directory that works gives the asset log another chance.
  ErrorLog::setLogDirectory(".");
  ErrorLog::printAsset("found");
  EXPECT_EQ(qvtest::readFile(qvtest::prefsDir() + "/assets.log"), "found\n");
}

TEST(ErrorLog, FormatStringCutsAtItsBuffer) {
  std::string longText(5000, 'x');
  std::string formatted = ErrorLog::formatString("%s", longText.c_str());
  EXPECT_EQ(formatted.size(), static_cast<size_t>(ErrorLog::kMaxFormatted - 1));
  EXPECT_STREQ(ErrorLog::errorValueText(), "Unrecognized error value.");
}

TEST(ErrorLogDeathTest, FatalErrorEndsWithStatus255) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ErrorLog::setSuspendFunction(&ErrorLog::defaultSuspend);
        ErrorLog::fatalError("fatal %s\n", "thing");
      },
      testing::ExitedWithCode(255), "fatal thing\n(.|\n)*Assert failed(.|\n)*Condition: fatal thing");
}
