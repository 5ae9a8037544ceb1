#include "CompilerTestSupport.h"

#include "icec/IceCompileCommand.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct Icec : ::testing::Test {
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return runIcec(args, out, err);
  }

  qvtest::ProgramFolder program;
  std::ostringstream out;
  std::ostringstream err;
};

}  // namespace

TEST_F(Icec, CompilesEachSourceBesideItselfAndReportsErrorsByFileAndLine) {
  const std::string tank = program.write("Vehicles/Tank.ice", "class Tank\n  speed as float\nend class\n");
  const std::string bad = program.write("Vehicles/Bad.ice", "class Bad\n  speed as\nend class\n");
  EXPECT_EQ(run({tank}), 0) << err.str();
  EXPECT_TRUE(qvtest::fileExists(program.path() + "/Vehicles/Tank.vmf"));
  EXPECT_EQ(err.str(), "");

  // One failure fails the run; the other sources are still compiled.
  EXPECT_EQ(run({bad, tank}), 1);
  EXPECT_NE(err.str().find("Bad.ice(2): "), std::string::npos) << err.str();
  EXPECT_FALSE(qvtest::fileExists(program.path() + "/Vehicles/Bad.vmf"));
  EXPECT_NE(out.str().find("compiled " + tank), std::string::npos);

  EXPECT_EQ(run({program.path() + "/Vehicles/Nowhere.ice"}), 1);
  // A message without a place of its own is put at line 0 of its source.
  const std::string nowhere = program.path() + "/Vehicles/Nowhere.ice";
  EXPECT_NE(err.str().find(nowhere + "(0): Couldn't open file"), std::string::npos) << err.str();
}

TEST_F(Icec, AWrongCommandLineShowsTheUsage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--game"}, {"--fast", "Tank.ice"}, {"--game", program.path()}}) {
    EXPECT_EQ(run(args), 2);
    EXPECT_EQ(err.str(), "usage: icec [--game DIR] SOURCE...\n");
  }
}
