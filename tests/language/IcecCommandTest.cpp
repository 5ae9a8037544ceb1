// The ICE compiler command: its exit codes and the "file(line): text" form
// of every error it prints.

#include "support/ChildProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

qvtest::ChildResult runIcec(const std::vector<std::string>& args) {
  return qvtest::runInChild([&]() {
    std::vector<std::string> storage = {QV_ICEC_PATH};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    return 127;
  });
}

TEST(IcecCommand, UsageErrorsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      {{}, "usage: icec"},
      {{"--bogus", "a.ice"}, "unknown option '--bogus'"},
      {{"--game-dir", "/no/such/folder", "a.ice"}, "no game folder '/no/such/folder'"},
  };
  for (const Case& c : cases) {
    const qvtest::ChildResult result = runIcec(c.args);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(2, result.status);
    EXPECT_NE(std::string::npos, result.err.find(c.said)) << result.err;
  }
}

TEST(IcecCommand, ErrorsNameFileAndLineAndFailTheRun) {
  const std::string dir = qvtest::makeTempDir();
  const std::string bad = dir + "/Broken.ice";
  qvtest::writeFile(bad, "class Broken\n  public sub Go()\n    x = = 1\n  end sub\nend class\n");
  const std::string missing = dir + "/Missing.ice";

  const qvtest::ChildResult result = runIcec({"--game-dir", qvtest::gameDir(), missing, bad});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(1, result.status);
  EXPECT_NE(std::string::npos, result.err.find(missing + "(0): ")) << result.err;
  // Every line the compiler printed has its place in front.
  size_t start = 0;
  while (start < result.err.size()) {
    const size_t end = result.err.find('\n', start);
    const std::string line = result.err.substr(start, end - start);
    EXPECT_NE(std::string::npos, line.find("): ")) << line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_NE(std::string::npos, result.err.find("Broken.ice(")) << result.err;
  EXPECT_NE(0, access((dir + "/Broken.vmf").c_str(), F_OK));
}

}  // namespace
