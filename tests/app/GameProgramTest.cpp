// The built program as a newcomer first meets it, before any window opens:
// its help, a display it cannot open and the header step of the build.
#include "support/ChildProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// How the child's environment differs from the test's: a value, or null to
// remove the variable.
struct EnvChange {
  const char* name;
  const char* value;
};

struct ProgramRun {
  qvtest::ChildResult child;
  double seconds = 0;
  std::string output() const { return child.out + child.err; }
};

ProgramRun runProgram(const std::vector<std::string>& options, const std::vector<EnvChange>& env) {
  const std::string home = qvtest::makeTempDir("qvhome");
  std::vector<std::string> args{QV_QUINTAVER_PATH};
  args.insert(args.end(), options.begin(), options.end());
  const auto start = std::chrono::steady_clock::now();
  ProgramRun run;
  run.child = qvtest::runInChild([&] {
    ::setenv("HOME", home.c_str(), 1);
    // The X and SDL libraries keep allocations to the end of the process.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    // The player's choice of video driver, if any, is not the test's.
    ::unsetenv("SDL_VIDEODRIVER");
    for (const EnvChange& change : env) {
      if (change.value != nullptr) {
        ::setenv(change.name, change.value, 1);
      } else {
        ::unsetenv(change.name);
      }
    }
    return qvtest::execProgram(args);
  });
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

// An X display no server holds: neither its socket nor its lock file exist.
std::string absentDisplay() {
  for (int number = 4000; number < 4100; ++number) {
    const std::string n = std::to_string(number);
    struct stat status;
    if (::stat(("/tmp/.X11-unix/X" + n).c_str(), &status) != 0 && ::stat(("/tmp/.X" + n + "-lock").c_str(), &status) != 0) {
      return ":" + n;
    }
  }
  return ":4099";
}

}  // namespace

TEST(GameProgram, HelpNamesTheGamesOwnOptionsAndTheEndOfOptions) {
  const ProgramRun run = runProgram({"--help"}, {});
  ASSERT_TRUE(run.child.exited) << run.output();
  EXPECT_EQ(run.child.status, 0);
  const std::string& help = run.child.out;
  EXPECT_NE(help.find("Usage: quintaver [options]"), std::string::npos) << help;
  EXPECT_NE(help.find("come after \"--\""), std::string::npos) << help;
  for (const char* option : {"[--view <model file>]", "--viewer", "[--exec <script file>]", "[--verify]", "[--generate]",
                             "[--showerror]", "[--fatalerror]", "[--assert]"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option << " is not in the help:\n" << help;
  }
  EXPECT_NE(help.find("quintaver -- --view models/vehicles/hoverl.cob"), std::string::npos) << help;
}

// No X server to talk to is the environment's doing: one plain line that
// names the display and says what to do, a non-zero exit, no crash report.
TEST(GameProgram, ADisplayThatCannotBeOpenedEndsWithOneLineAndNoCrashReport) {
  const std::string display = absentDisplay();
  struct Case {
    const char* display;
    std::string line;
  };
  const std::string advice =
      "set DISPLAY to a running X server, or start the game with scripts/play, which runs it under Xvfb when there "
      "is none.\n";
  const Case cases[] = {
      {display.c_str(), "Quintaver cannot open the X display \"" + display + "\": " + advice},
      {nullptr, "Quintaver needs an X display, but DISPLAY is not set: " + advice},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runProgram({}, {{"DISPLAY", c.display}, {"TERM", "xterm"}});
    const std::string output = run.output();
    ASSERT_TRUE(run.child.exited) << output;
    EXPECT_NE(run.child.status, 0) << output;
    EXPECT_LT(run.seconds, 5.0);
    EXPECT_NE(output.find(c.line), std::string::npos) << output;
    for (const char* crash : {"Assert failed", "Assert Failed", "BUG!", "support@", "Unable to initialize SDL display"}) {
      EXPECT_EQ(output.find(crash), std::string::npos) << crash << " in:\n" << output;
    }
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << "terminal escapes in:\n" << output;
  }
}

// The build runs "quintaver -- --generate" where there may be no display
// and a terminal type is set: the headers are written, and nothing but plain
// text reaches the build's log.
TEST(GameProgram, GeneratingTheHeadersNeedsNoDisplayAndWritesPlainText) {
  for (const char* display : {static_cast<const char*>(nullptr), ":4099"}) {
    const ProgramRun run = runProgram({"--", "--generate"}, {{"DISPLAY", display}, {"TERM", "xterm"}});
    const std::string output = run.output();
    ASSERT_TRUE(run.child.exited) << output;
    EXPECT_EQ(run.child.status, 0) << output;
    EXPECT_NE(output.find("Generating system source..."), std::string::npos) << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << "terminal escapes in:\n" << output;
    EXPECT_EQ(output.find('\a'), std::string::npos) << "a terminal bell in:\n" << output;
  }
}
