/*
 * Runs the quintaver executable in a child process with a temporary HOME and checks the .ice
 * headers that its --generate option leaves under .vesk/quintaver. Both tests go through
 * generate(), which hands back the exit status and the captured output. One run starts from an
 * empty home, the other from a home where the path of one header is already taken.
 */
#include "support/ChildProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

const char* const kHeaders[] = {
    "GeneralSystemObject",   "ArenaObjectSystemObject",      "ComponentSystemObject",
    "GameSystemSystemObject", "LayoutSystemObject",          "LogicalComponentSystemObject",
    "PhysicalComponentSystemObject", "ScenarioSystemObject", "VehicleSystemObject"};

// Runs "quintaver -- --generate" with the home.
qvtest::ChildResult generate(const std::string& home) {
  return qvtest::runInChild([home] {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ::execl(QV_QUINTAVER_PATH, QV_QUINTAVER_PATH, "--", "--generate", static_cast<char*>(nullptr));
    // Reached only when execl fails, since a successful exec never returns.
    return 127;
  });
}

}  // namespace

TEST(GenerateCommand, WritesTheNineHeadersAndEnds) {
  const std::string home = qvtest::makeTempDir("qvhome");
  const qvtest::ChildResult result = generate(home);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0) << result.err << result.out;
  for (const char* name : kHeaders) {
    const std::string header = qvtest::readFile(home + "/.vesk/quintaver/" + name + ".ice");
    // rfind with position 0 can match only at the very start, so 0 means that the file begins with
    // the comment line naming its class.
    EXPECT_EQ(header.rfind(std::string("' ") + name + "\n", 0), 0u) << name;
  }
}

TEST(GenerateCommand, AHeaderThatCannotBeWrittenFailsTheRun) {
  const std::string home = qvtest::makeTempDir("qvhome");
  ::mkdir((home + "/.vesk").c_str(), 0700);
  ::mkdir((home + "/.vesk/quintaver").c_str(), 0700);
  // A directory under the header's name makes opening it for writing fail, whatever the user's
  // rights are.
  ASSERT_EQ(::mkdir((home + "/.vesk/quintaver/ScenarioSystemObject.ice").c_str(), 0700), 0);
  const qvtest::ChildResult result = generate(home);
  EXPECT_TRUE(result.exited);
  EXPECT_NE(result.status, 0);
  EXPECT_TRUE(qvtest::fileExists(home + "/.vesk/quintaver/VehicleSystemObject.ice"));
}
