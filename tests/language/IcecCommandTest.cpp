/*
 * Tests the icec command in two ways: called in-process through runIcec with string streams, and
 * started as the built executable in a child process. The in-process tests share a fixture whose
 * streams are emptied before each run; the child tests write sources to a temporary folder and
 * choose the working folder themselves. Both compare exit status and messages, and several look
 * for the .vmf file beside the source. Status 0 means the sources compiled, 1 that something
 * failed, and 2 that the command line was wrong.
 */
#include "CompilerTestSupport.h"

#include "icec/IceCompileCommand.h"
#include "support/ChildProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Icec : ::testing::Test {
  int run(std::vector<std::string> args) {
    // Both streams are emptied first because the tests call this several times; old text would
    // otherwise satisfy or spoil the next expectations.
    out.str("");
    err.str("");
    return runIcec(args, out, err);
  }

  qvtest::ProgramFolder program;
  std::ostringstream out;
  std::ostringstream err;
};

// The compiler command as an author runs it: the built executable, started
// in a folder of the caller's choice, without QUINTAVER_DATA.
qvtest::ChildResult runCommand(const std::string& folder, std::vector<std::string> args) {
  return qvtest::runInChild([&]() {
    // Status 126 is one no test here expects, so a failed change of folder shows up as a failed
    // test instead of a run in the wrong place.
    if (::chdir(folder.c_str()) != 0) return 126;
    ::unsetenv("QUINTAVER_DATA");
    // The program's path has to come first, as argument zero; the caller's vector holds only the
    // real arguments.
    args.insert(args.begin(), QV_ICEC_PATH);
    return qvtest::execProgram(args);
  });
}

}  // namespace

TEST(IcecCommand, MessagesAreTheCataloguesTextsAtTheirLines) {
  const std::string folder = qvtest::makeTempDir("qvauthor");
  ASSERT_TRUE(qvtest::writeFile(folder + "/Bad.ice", "class Bad\n  speed as float\n  gear as\nend class\n"));
  ASSERT_TRUE(qvtest::writeFile(folder + "/Hidden.ice",
                                "class Part\nend class\n\nclass Hidden\n  part as Part\nend class\n"));
  // The same messages must come out whether the game folder is named or left to the default, so
  // both sources go through both forms.
  for (const std::vector<std::string>& game : {std::vector<std::string>{"--game", qvtest::gameDir()},
                                               std::vector<std::string>{}}) {
    std::vector<std::string> args = game;
    // The source goes last so that args.back() can swap it for the second file while any --game
    // option stays.
    args.push_back("Bad.ice");
    qvtest::ChildResult result = runCommand(folder, args);
    EXPECT_TRUE(result.exited && result.status == 1) << result.err;
    EXPECT_EQ(result.err, folder + "/Bad.ice(3): expected ID, INTEGER, BOOLEAN, FLOAT, STRING, HANDLER but found EOL\n");
    EXPECT_EQ(result.out.find("compiled"), std::string::npos);

    args.back() = "Hidden.ice";
    result = runCommand(folder, args);
    EXPECT_TRUE(result.exited && result.status == 1) << result.err;
    EXPECT_EQ(result.err, folder + "/Hidden.ice(0): The public member part of class Hidden uses the private class "
                                   "Part\n");
  }
}

TEST(IcecCommand, WithoutAGameFolderTheBuildsOwnIsUsed) {
  // Run from the project root, as a new author would.
  const std::string folder = qvtest::makeTempDir("qvauthor");
  ASSERT_TRUE(qvtest::writeFile(folder + "/Tank.ice", "class Tank\n  speed as float\nend class\n"));
  // The child runs in the source folder, so the temporary file is given by its full path.
  const qvtest::ChildResult result = runCommand(qvtest::sourceDir(), {folder + "/Tank.ice"});
  EXPECT_TRUE(result.exited && result.status == 0) << result.err;
  EXPECT_NE(result.out.find("icec: compiled " + folder + "/Tank.ice\n"), std::string::npos) << result.out;
  EXPECT_TRUE(qvtest::fileExists(folder + "/Tank.vmf"));

  // A folder without the grammar tables is named, with how to name another,
  // and nothing is compiled.
  ::unlink((folder + "/Tank.vmf").c_str());
  // One folder does not exist and the other exists but holds no tables; both must give the same
  // message.
  for (const std::string& game : {std::string("/nonexistent"), folder}) {
    const qvtest::ChildResult missing = runCommand(folder, {"--game", game, "Tank.ice"});
    EXPECT_TRUE(missing.exited && missing.status == 1) << missing.err;
    EXPECT_EQ(missing.err, "icec: no game folder with grammar tables at " + game +
                               "; name one with --game DIR or QUINTAVER_DATA\n");
    // This proves something only because the .vmf of the first run was unlinked above.
    EXPECT_FALSE(qvtest::fileExists(folder + "/Tank.vmf"));
  }
}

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
  // The bad source comes first, so this line shows the run went on past the failure. Tank.vmf
  // already exists from the first run and could not show it.
  EXPECT_NE(out.str().find("compiled " + tank), std::string::npos);

  EXPECT_EQ(run({program.path() + "/Vehicles/Nowhere.ice"}), 1);
  // A message without a place of its own is put at line 0 of its source.
  const std::string nowhere = program.path() + "/Vehicles/Nowhere.ice";
  EXPECT_NE(err.str().find(nowhere + "(0): Couldn't open file"), std::string::npos) << err.str();
}

TEST_F(Icec, AWrongCommandLineShowsTheUsage) {
  // The cases are no arguments, an option without its value, an unknown option, a game folder
  // without a source, and a search path that is missing or empty.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--game"}, {"--fast", "Tank.ice"}, {"--game", program.path()}, {"--search-path"},
        {"--search-path", "", "Tank.ice"}}) {
    EXPECT_EQ(run(args), 2);
    EXPECT_EQ(err.str(), "usage: icec [--game DIR] [--search-path DIRS] SOURCE...\n");
  }
}
