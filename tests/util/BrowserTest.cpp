/*
 * Exercises the program search and the browser launcher against temporary directories of small
 * shell scripts, so that no real browser starts. FakePrograms makes its own directory the whole
 * PATH, and each script in it appends its arguments to a record. A test adds programs, launches an
 * address and compares the record with the text lines() builds. Where the launcher returns without
 * waiting for the program, the record has to be polled with waitForArgs(); otherwise args() can
 * read it at once.
 */
#include "util/linux/vesk_browser.h"
#include "util/linux/vesk_pathsearch.h"

#include "EnvScope.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <climits>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// An address full of what a shell would act on.
const char* const kHostileAddress = "http://example.org/?a=1&b='2'\";$(touch pwned)|`id`>x %s %n";

// A scratch PATH of fake programs, each recording its arguments, one per
// line, in <name>.args (appended, so that repeated runs all show).
class FakePrograms {
public:
  // The two variables steer which browser is chosen, so values from the developer's own session
  // must not reach the tests.
  FakePrograms() {
    mEnv.set("PATH", mDir);
    mEnv.unset("VESK_BROWSER");
    mEnv.unset("DISPLAY");
  }

  // The record is written before the script decides how to exit, so a call made to fail through
  // failFirstArg still shows up in it. The script counts on the shell's built-in printf and echo,
  // since PATH leads nowhere but to the scratch directory.
  void add(const std::string& name, int exitCode = 0, const std::string& failFirstArg = "") {
    std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + argsPath(name) +
                         "'\necho --- >> '" + argsPath(name) + "'\n";
    if (!failFirstArg.empty()) script += "[ \"$1\" = '" + failFirstArg + "' ] && exit 1\n";
    script += "exit " + std::to_string(exitCode) + "\n";
    const std::string path = mDir + "/" + name;
    qvtest::writeFile(path, script);
    // The search passes over files without execute permission, as the "plain" case below shows.
    chmod(path.c_str(), 0755);
  }

  std::string argsPath(const std::string& name) const { return mDir + "/" + name + ".args"; }
  std::string args(const std::string& name) const { return qvtest::readFile(argsPath(name)); }
  // For programs left running: waits until their record is complete.
  std::string waitForArgs(const std::string& name) const {
    // Polls for about five seconds (500 times 10 ms), then returns whatever is there so that the
    // comparison fails with the partial text instead of hanging.
    for (int i = 0; i < 500; ++i) {
      const std::string text = args(name);
      // The end mark shows that a run has finished writing. A mark left by an earlier run matches
      // too, so an old record has to be removed before the same program is awaited again. The size
      // test keeps the subtraction from wrapping on a short text.
      if (text.size() >= 4 && text.compare(text.size() - 4, 4, "---\n") == 0) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return args(name);
  }
  const std::string& dir() const { return mDir; }
  qvtest::EnvScope& env() { return mEnv; }

private:
  std::string mDir = qvtest::makeTempDir("qvbin");
  qvtest::EnvScope mEnv;
};

// Builds one run's record as the fake scripts write it: a word per line, then the end mark.
std::string lines(std::initializer_list<std::string> words) {
  std::string text;
  for (const std::string& w : words) text += w + "\n";
  return text + "---\n";
}

}  // namespace

TEST(FindInPath, WalksThePathLikeTheProgramSearch) {
  qvtest::EnvScope env;
  const std::string home = qvtest::makeTempDir("qvhome2");
  const std::string games = qvtest::makeTempDir("qvgames");
  ASSERT_EQ(mkdir((home + "/bin").c_str(), 0700), 0);
  qvtest::writeFile(home + "/bin/mine", "#!/bin/sh\n");
  chmod((home + "/bin/mine").c_str(), 0755);
  qvtest::writeFile(games + "/game", "#!/bin/sh\n");
  chmod((games + "/game").c_str(), 0755);
  qvtest::writeFile(games + "/plain", "not a program");
  chmod((games + "/plain").c_str(), 0644);

  env.set("HOME", home);
  // The tilde is passed literally; the search itself replaces it, here with HOME.
  env.set("PATH", "~/bin:" + games);
  EXPECT_EQ(vesk_findinpath("mine"), 1);
  EXPECT_EQ(vesk_findinpath("game"), 1);
  // The file exists but has mode 0644, so it does not count as a program.
  EXPECT_EQ(vesk_findinpath("plain"), 0);
  EXPECT_EQ(vesk_findinpath("missing"), 0);
  EXPECT_EQ(vesk_findinpath(""), 0);
  EXPECT_EQ(vesk_findinpath(nullptr), 0);
  std::string last;
  EXPECT_FALSE(vesk_searchpath("missing", home.c_str(), last));
  // After a failed search the output holds the last candidate tried, which comes from the final
  // PATH entry.
  EXPECT_EQ(last, games + "/./missing");

  // Without HOME a leading "~" stands for the current directory.
  env.unset("HOME");
  char saved[PATH_MAX];
  // The working directory belongs to the whole process, so it is saved here and put back for the
  // tests that follow.
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(home.c_str()), 0);
  EXPECT_EQ(vesk_findinpath("mine"), 1);
  ASSERT_EQ(chdir(saved), 0);

  env.unset("PATH");
  EXPECT_EQ(vesk_findinpath("game"), 0);
}

TEST(Browser, WithoutADisplayATextBrowserRunsDirectly) {
  FakePrograms fakes;
  fakes.add("lynx");
  EXPECT_EQ(vesk_launchbrowser(kHostileAddress), 0);
  EXPECT_EQ(fakes.args("lynx"), lines({kHostileAddress}));  // one argument, untouched
  EXPECT_FALSE(qvtest::fileExists("pwned"));

  // lynx is still installed, so this shows that table order decides between two usable browsers.
  fakes.add("links");  // links comes first in the table
  EXPECT_EQ(vesk_launchbrowser("http://a/"), 0);
  EXPECT_EQ(fakes.args("links"), lines({"http://a/"}));
}

TEST(Browser, WithADisplayTheGraphicalRowsApply) {
  FakePrograms fakes;
  // Nothing has to listen on this display, because the programs are fakes. Each browser added
  // below is preferred to those before it, so the earlier ones can stay installed.
  fakes.env().set("DISPLAY", ":99");
  fakes.add("lynx");  // a text browser alone needs the terminal row
  fakes.add("xterm");
  EXPECT_EQ(vesk_launchbrowser("http://a/"), 0);
  EXPECT_EQ(fakes.waitForArgs("xterm"), lines({"-T", "Web Browser", "-e", "lynx", "http://a/"}));
  // The fake xterm only records its arguments and does not run the command after -e.
  EXPECT_FALSE(qvtest::fileExists(fakes.argsPath("lynx")));

  fakes.add("opera");
  EXPECT_EQ(vesk_launchbrowser(kHostileAddress), 0);
  EXPECT_EQ(fakes.waitForArgs("opera"), lines({std::string("-page=") + kHostileAddress}));

  fakes.add("mozilla");
  EXPECT_EQ(vesk_launchbrowser("http://b/"), 0);
  EXPECT_EQ(fakes.waitForArgs("mozilla"), lines({"http://b/"}));

  // A remote call that fails falls back to a new browser.
  fakes.add("netscape", 0, "-remote");
  EXPECT_EQ(vesk_launchbrowser("http://c/"), 0);
  EXPECT_EQ(fakes.args("netscape"), lines({"-remote", "openURL(http://c/,new-window)"}) + lines({"http://c/"}));

  fakes.add("gnome-moz-remote", 3);
  const int status = vesk_launchbrowser("http://d/");
  // The result is a wait status, not a bare exit code, and has to be taken apart before comparing
  // with 3.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(fakes.args("gnome-moz-remote"), lines({"--newwin", "http://d/"}));
}

TEST(Browser, TheChosenCommandIsPlainText) {
  FakePrograms fakes;
  fakes.add("lynx");
  fakes.add("mybrowser");
  // Each %s becomes the address, which stays one argument despite its own quotes and space. Quotes
  // in the command group words, and %n%d passes through unchanged.
  fakes.env().set("VESK_BROWSER", "mybrowser --open %s 'two words' \"%s\" %n%d");
  EXPECT_EQ(vesk_launchbrowser(kHostileAddress), 0);
  EXPECT_EQ(fakes.args("mybrowser"), lines({"--open", kHostileAddress, "two words", kHostileAddress, "%n%d"}));
  EXPECT_FALSE(qvtest::fileExists(fakes.argsPath("lynx")));

  // Without this the end mark of the previous run would satisfy waitForArgs() at once.
  std::remove(fakes.argsPath("mybrowser").c_str());
  // A trailing & leaves the program running in the background, hence the wait for its record.
  fakes.env().set("VESK_BROWSER", "mybrowser %s &");
  EXPECT_EQ(vesk_launchbrowser("http://later/"), 0);
  EXPECT_EQ(fakes.waitForArgs("mybrowser"), lines({"http://later/"}));

  fakes.env().set("VESK_BROWSER", "no-such-browser %s");
  const int status = vesk_launchbrowser("http://a/");
  ASSERT_TRUE(WIFEXITED(status));
  // 127 is the shell's customary status for a command that was not found.
  EXPECT_EQ(WEXITSTATUS(status), 127);

  qvtest::LogCapture log("e");
  // mybrowser is installed, so -1 here comes from the command text: first an unclosed quote, then
  // the || operator.
  fakes.env().set("VESK_BROWSER", "mybrowser 'unclosed %s");
  EXPECT_EQ(vesk_launchbrowser("http://a/"), -1);
  fakes.env().set("VESK_BROWSER", "mybrowser %s || &");
  EXPECT_EQ(vesk_launchbrowser("http://a/"), -1);
  EXPECT_TRUE(log.contains("vesk_launchbrowser: cannot run the browser command \"mybrowser 'unclosed %s\""));
}

TEST(Browser, NoBrowserOrABadAddress) {
  FakePrograms fakes;
  EXPECT_EQ(vesk_launchbrowser("http://a/"), -1);
  fakes.env().set("DISPLAY", ":99");
  EXPECT_EQ(vesk_launchbrowser("http://a/"), -1);

  qvtest::LogCapture log("e");
  // With a usable browser present, the refusals below can only be due to the address.
  fakes.add("lynx");
  fakes.env().unset("DISPLAY");
  EXPECT_EQ(vesk_launchbrowser("-dump"), -1);  // would be taken for an option
  EXPECT_EQ(vesk_launchbrowser(""), -1);
  EXPECT_EQ(vesk_launchbrowser(nullptr), -1);
  // The missing record proves that lynx was never started.
  EXPECT_FALSE(qvtest::fileExists(fakes.argsPath("lynx")));
  EXPECT_TRUE(log.contains("vesk_launchbrowser: refusing the web address \"-dump\""));
}
