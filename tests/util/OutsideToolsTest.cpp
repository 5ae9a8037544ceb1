/*
 * Checks how the update and support tools are started: which arguments reach them and what happens
 * when they cannot be run. A launch does not come back to its caller, so each one is made in a
 * child process. Fake tools in a temporary directory record their arguments, which the parent
 * compares once the child has ended.
 */
#include "support/ChildProcess.h"
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"
#include "util/linux/vesk_tools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Both tools get these pairs first, in this order. The values come from the same getters that the
// product offers, so the tests check order and pairing rather than the texts themselves.
std::vector<std::string> productOptions() {
  return {"--product_name", vesk_getproductname(), "--product_version", vesk_getversion(),
          "--product_desc", vesk_getfullversion(), "--product_path",    vesk_getdatadir(),
          "--product_prefs", vesk_getprefsdir(),   "--product_cdrom",   vesk_getcdromdir()};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(OutsideTools, UpdateToolGetsTheProductAndTheCommandLineWithoutTheUpdateOption) {
  std::string tools = qvtest::makeTempDir("qvtools");
  qvtest::installFakeTool(tools, "vesk_update");
  qvtest::ChildResult child = qvtest::runInChild([&] {
    // With only this directory in PATH, an installed tool of the same name cannot be started by
    // mistake. Set in the child, it leaves the parent's environment alone.
    setenv("PATH", tools.c_str(), 1);
    qvtest::ArgumentVector args{"prog", "-u", "-fullscreen", "--update", "-up"};
    vesk_launchupdate(args.argc(), args.argv());
    return 99;  // not reached when the tool starts
  });
  EXPECT_TRUE(child.exited);
  EXPECT_EQ(child.status, 0) << child.err;
  // The update option goes in both spellings, but -up stays because options are compared whole,
  // not by prefix.
  std::vector<std::string> expected = productOptions() + std::vector<std::string>{"--", "prog", "-fullscreen", "-up"};
  EXPECT_EQ(qvtest::fakeToolArguments(tools, "vesk_update"), expected);
}

TEST(OutsideTools, SupportToolGetsTheStackTraceOnlyWhenThereIsOne) {
  struct Case {
    const char* path;
    std::vector<std::string> extra;
  } cases[] = {
      {nullptr, {}},
      {"", {}},
      {"/tmp/stack-trace.txt", {"--stack_trace", "/tmp/stack-trace.txt"}},
  };
  for (const Case& c : cases) {
    // A new directory per case keeps the arguments of an earlier launch from being read as this
    // one's.
    std::string tools = qvtest::makeTempDir("qvtools");
    qvtest::installFakeTool(tools, "vesk_parlox");
    qvtest::ChildResult child = qvtest::runInChild([&] {
      setenv("PATH", tools.c_str(), 1);
      vesk_launchparlox(c.path);
      return 99;
    });
    EXPECT_EQ(child.status, 0) << child.err;
    EXPECT_EQ(qvtest::fakeToolArguments(tools, "vesk_parlox"), productOptions() + c.extra)
        << (c.path ? c.path : "none");
  }
}

// A tool that cannot be run is named and the process ends with 255.
TEST(OutsideTools, AMissingToolIsReportedAndTheProcessEnds) {
  std::string empty = qvtest::makeTempDir("qvnotools");
  const struct {
    const char* tool;
    std::function<void()> launch;
  } cases[] = {{"vesk_update", [] { qvtest::ArgumentVector args{"prog"}; vesk_launchupdate(args.argc(), args.argv()); }},
               {"vesk_parlox", [] { vesk_launchparlox(nullptr); }}};
  for (const auto& c : cases) {
    qvtest::ChildResult child = qvtest::runInChild([&] {
      setenv("PATH", empty.c_str(), 1);
      c.launch();
      // A launch that came back would end the child with 7, so 255 shows that the launch itself
      // ended it.
      return 7;
    });
    EXPECT_TRUE(child.exited) << c.tool;
    EXPECT_EQ(child.status, 255) << c.tool;
    EXPECT_EQ(child.err, std::string("Unable to execute ") + c.tool + " - exiting\n");
  }
}
