/*
 * Checks what a process does when a signal hits it, and how library start-up prepares for that.
 * The handler normally ends the process, so each signal is raised in a child, and the parent then
 * reads what is left: exit status, standard error, the report file, the arguments a fake support
 * tool noted, and a marker file the cleanup writes. The tool and the marker's path must be set up
 * before the child starts.
 */
#include "support/ChildProcess.h"
#include "support/ConfigScope.h"
#include "support/TestHome.h"
#include "util/linux/vesk_config.h"
#include "util/linux/vesk_init.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Global because the cleanup is a plain function pointer and can carry no path of its own.
std::string gCleanupMarker;

void markCleanup() {
  // Appends, so that every call leaves 8 more bytes for cleanups() to count: two calls give 16 / 8
  // = 2, even from different children.
  int fd = ::open(gCleanupMarker.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd >= 0) {
    ssize_t written = ::write(fd, "cleanup\n", 8);
    (void)written;
    ::close(fd);
  }
}

// The marker comes first, so the count shows that the cleanup was entered before its own SIGABRT.
void abortInCleanup() {
  markCleanup();
  std::abort();
}

// A crash in a child with a fake support tool on the search path.
class CrashHandler : public testing::Test {
protected:
  std::string tools = qvtest::makeTempDir("qvtools");
  std::string reportPath = qvtest::prefsDir() + "/stack-trace.txt";

  void SetUp() override {
    qvtest::installFakeTool(tools, "vesk_parlox");
    gCleanupMarker = qvtest::makeTempDir("qvmarker") + "/cleanup";
  }

  // The search path is changed in the child only. The cleanup and the handlers must be in place
  // before the raise; a status of 99 means that raise returned.
  qvtest::ChildResult crash(int signalNumber, void (*cleanup)() = &markCleanup, bool withTool = true) {
    return qvtest::runInChild([&] {
      setenv("PATH", withTool ? tools.c_str() : "/nonexistent", 1);
      vesk_setcleanup(cleanup);
      vesk_catchsignals();
      std::raise(signalNumber);
      return 99;  // the handler never comes back
    });
  }

  std::vector<std::string> supportArguments() { return qvtest::fakeToolArguments(tools, "vesk_parlox"); }
  int cleanups() {
    std::string text = qvtest::readFile(gCleanupMarker);
    return static_cast<int>(text.size() / 8);
  }
  std::string versionLines() {
    return std::string(vesk_getfullversion()) + "\nBuilt with glibc-2.1 on x86\n";
  }
};

const std::vector<std::string>& lastTwo(const std::vector<std::string>& args, std::vector<std::string>& out) {
  // With fewer than two arguments all are copied, as end() - 2 would lie before the start. The
  // result refers to out, so args may be a temporary.
  out.assign(args.size() >= 2 ? args.end() - 2 : args.begin(), args.end());
  return out;
}

}  // namespace

TEST_F(CrashHandler, ASegmentationFaultWritesTheReportAndStartsTheSupportTool) {
  qvtest::ChildResult child = crash(SIGSEGV);
  EXPECT_TRUE(child.exited);
  EXPECT_EQ(child.status, 0);  // what the support tool answered

  std::string report = qvtest::readFile(reportPath);
  // The version text is used as a pattern, so its dots and parentheses are escaped: "2.1" becomes
  // "2\.1". The addresses differ from run to run and are matched by shape only.
  const std::regex layout("\nBUG! \\(Segmentation Fault\\)  Going down hard\\.\\.\\.\n" +
                          std::regex_replace(versionLines(), std::regex("[.()]"), "\\$&") +
                          "Stack dump:\n\\{\n(\t0x[0-9a-f]+\n)+\\}\n");
  EXPECT_TRUE(std::regex_match(report, layout)) << report;
  EXPECT_EQ(child.err, report + "Please send a full bug report,\nalong with the contents of autosave to: "
                                "support@vesk.example\n");
  EXPECT_EQ(cleanups(), 1);

  std::vector<std::string> args = supportArguments();
  // Twelve arguments come without a report; the report adds "--stack_trace" and its path as the
  // last two.
  ASSERT_EQ(args.size(), 14u);
  EXPECT_EQ(args[0], "--product_name");
  EXPECT_EQ(args[12], "--stack_trace");
  EXPECT_EQ(args[13], reportPath);
}

TEST_F(CrashHandler, HangUpAndQuitEndWithTheirSignalNumberAndNoSupportTool) {
  struct Case {
    int signalNumber;
    const char* line;
  } cases[] = {
      {SIGHUP, "Hangup signal caught, cleaning up.\n"},
      {SIGQUIT, "Interrupt signal caught, cleaning up.\n"},
  };
  for (const Case& c : cases) {
    qvtest::ChildResult child = crash(c.signalNumber);
    EXPECT_TRUE(child.exited) << c.signalNumber;
    EXPECT_EQ(child.status, c.signalNumber);
    // Both signals use the same path, so an exact match on the second one shows that the report is
    // replaced, not appended to.
    EXPECT_EQ(qvtest::readFile(reportPath), std::string("\n") + c.line);
    EXPECT_EQ(child.err, std::string("\n") + c.line);
    EXPECT_TRUE(supportArguments().empty());
  }
  EXPECT_EQ(cleanups(), 2);
}

TEST_F(CrashHandler, AnAssertionInTheCleanupAfterAnAbortStillStartsTheSupportTool) {
  // The cleanup aborts inside the handler, so a second SIGABRT arrives. It adds one line on
  // standard error but none in the report, does not run the cleanup again, and the support tool
  // still starts.
  qvtest::ChildResult child = crash(SIGABRT, &abortInCleanup);
  EXPECT_EQ(child.status, 0);
  EXPECT_EQ(qvtest::readFile(reportPath), "\nBUG!  Exception triggered, cleaning up.\n" + versionLines());
  EXPECT_EQ(child.err, "\nBUG!  Exception triggered, cleaning up.\n" + versionLines() +
                           "Please send the text of the failed assertion,\nalong with the contents of autosave to: "
                           "support@vesk.example\n"
                           "Failed assertion in cleanup -- aborting\n");
  std::vector<std::string> tail;
  EXPECT_EQ(lastTwo(supportArguments(), tail), (std::vector<std::string>{"--stack_trace", reportPath}));
  EXPECT_EQ(cleanups(), 1);
}

TEST_F(CrashHandler, WithoutTheSupportToolTheProcessEndsWith255) {
  qvtest::ChildResult child = crash(SIGABRT, &markCleanup, false);
  EXPECT_TRUE(child.exited);
  EXPECT_EQ(child.status, 255);
  EXPECT_NE(child.err.find("Unable to execute vesk_parlox - exiting\n"), std::string::npos);
  EXPECT_TRUE(qvtest::fileExists(reportPath));
}

TEST_F(CrashHandler, AReportThatCannotBeWrittenGoesToStandardErrorOnly) {
  // A folder cannot be opened for writing even by the super-user, whom file permissions would not
  // stop.
  ASSERT_EQ(mkdir(reportPath.c_str(), 0700), 0);  // a directory where the report should go
  qvtest::ChildResult child = crash(SIGSEGV);
  EXPECT_EQ(child.status, 0);
  EXPECT_NE(child.err.find("BUG! (Segmentation Fault)  Going down hard...\n"), std::string::npos);
  EXPECT_EQ(supportArguments().size(), 12u);  // no "--stack_trace"
}

TEST(LibraryStartUp, InitLoadsTheProfileThenParsesTheCommandLine) {
  qvtest::ChildResult child = qvtest::runInChild([] {
    qvtest::ConfigScope scope;
    qvtest::writeFile(qvtest::prefsDir() + "/userprofile.txt", "gllibrary=libprofile.so\ngamma=2\n");
    qvtest::registerGameOptions();
    // The profile and the command line both set gllibrary, and libcmd.so wins because it is parsed
    // later. Gamma, set only in the profile, stays 2.
    qvtest::ArgumentVector args{"/bin/true", "--gllibrary", "libcmd.so", "-s"};
    vesk_init(args.argc(), args.argv(), nullptr);
    struct sigaction action;
    // A null new action only reads the current handler and changes nothing.
    sigaction(SIGSEGV, nullptr, &action);
    std::printf("%s|%d|%d\n", qvtest::configDump().c_str(), action.sa_handler == &vesk_signalhandler,
                geteuid() == getuid());
    return 0;
  });
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_EQ(child.out, "gllibrary=libcmd.so;gamma=2;nosound=1;|1|1\n");
}

TEST(LibraryStartUp, CrashPrintWritesToTheDescriptorAndStandardError) {
  std::string path = qvtest::makeTempDir("qvprint") + "/out";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  testing::internal::CaptureStderr();
  vesk_crashprint(fd, "signal %d\n", 11);
  vesk_crashprint(fd, "%s", "");
  vesk_crashprint(-1, "only here\n");
  // One call writes at most 4095 characters; the other 905 of these 5000 are dropped in both
  // places.
  vesk_crashprint(fd, "%s", std::string(5000, 'x').c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "signal 11\nonly here\n" + std::string(4095, 'x'));
  ::close(fd);
  EXPECT_EQ(qvtest::readFile(path), "signal 11\n" + std::string(4095, 'x'));
}

// SIGXFSZ would end the process by default. Here raise returns, so the child reaches its 99 and no
// cleanup runs.
TEST_F(CrashHandler, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheGame) {
  // Raised as a write past "ulimit -f" raises it: the game goes on.
  qvtest::ChildResult child = crash(SIGXFSZ);
  EXPECT_TRUE(child.exited);
  EXPECT_EQ(child.status, 99);
  EXPECT_EQ(cleanups(), 0);
}
