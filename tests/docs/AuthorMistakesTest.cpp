// An author's mistakes in a component, a wiring document and the code made
// from it, told by the author's tools at the author's own file and line:
// the broken files of tests/docs/mistakes/, run through icec and vehiclegen
// from the build's bin/ folder as tools.md says.

#include "support/ChildProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string mistake(const std::string& name) { return qvtest::sourceDir() + "/tests/docs/mistakes/" + name; }

// The tool with a home of its own, which the test then looks into.
qvtest::ChildResult runTool(const std::string& home, const std::string& tool, std::vector<std::string> args) {
  return qvtest::runInChild([&] {
    ::setenv("HOME", home.c_str(), 1);
    args.insert(args.begin(), {std::string(QV_BIN_DIR) + "/" + tool, "--game", qvtest::gameDir()});
    return qvtest::execProgram(args);
  });
}

bool isEmptyFolder(const std::string& folder) { return fs::is_empty(folder); }

}  // namespace

TEST(AuthorMistakes, AComponentListingWhatItDoesNotDefineFailsItsOwnCompileAtTheLineOfItsList) {
  const std::string home = qvtest::makeTempDir("qvhome");
  const std::string folder = qvtest::makeTempDir("qvmistake");
  const std::string source = folder + "/HomerNoPing.ice";
  fs::copy_file(mistake("HomerNoPing.ice"), source);
  const qvtest::ChildResult result = runTool(home, "icec", {source});
  EXPECT_TRUE(result.exited && result.status == 1) << result.err;
  const std::string at = source + "(10): the property list of HomerNoPing names ";
  EXPECT_EQ(result.err, at + "the action ping, but HomerNoPing defines no sub ping() for a wire to run\n" + at +
                            "the action listen, but the sub listen takes arguments, and a wire runs it with none\n" +
                            at + "the property heading, but HomerNoPing has no member variable heading for the "
                                 "wires of a vehicle to set or read\n");
  EXPECT_FALSE(fs::exists(folder + "/HomerNoPing.vmf"));
  // The compiler keeps nothing of its own in the author's home.
  EXPECT_TRUE(isEmptyFolder(home));
}

TEST(AuthorMistakes, AWireToAMissingPropertyIsToldAtTheLineOfTheWire) {
  const std::string home = qvtest::makeTempDir("qvhome");
  const std::string output = qvtest::makeTempDir("qvmistake") + "/BadWire.ice";
  const qvtest::ChildResult result = runTool(home, "vehiclegen", {mistake("BadWire.wst"), output});
  EXPECT_TRUE(result.exited && result.status == 1) << result.err;
  // Line 32 stands below a comment and a description that hold
  // parentheses.
  EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
            "BadWire.wst(32): Level 1 warning: vehicle BadWire: wire Wire2: Gate1 has no property speed\n");
  EXPECT_FALSE(fs::exists(output));
  EXPECT_TRUE(isEmptyFolder(home));
}

TEST(AuthorMistakes, AnErrorInGeneratedCodeNamesTheWireThatMadeTheLine) {
  // The document lists an action the relay's class does not have: the
  // template trusts the document, the compile of its code fails.
  const std::string home = qvtest::makeTempDir("qvhome");
  const std::string source = qvtest::makeTempDir("qvmistake") + "/NoPing.ice";
  const qvtest::ChildResult generated = runTool(home, "vehiclegen", {mistake("NoPing.wst"), source});
  ASSERT_TRUE(generated.exited && generated.status == 0) << generated.err;
  const qvtest::ChildResult compiled = runTool(home, "icec", {source});
  EXPECT_TRUE(compiled.exited && compiled.status == 1) << compiled.err;
  const std::string text = qvtest::readFile(source);
  const size_t call = text.find("call qv_c2.ping()");
  ASSERT_NE(call, std::string::npos) << text;
  const long line = std::count(text.begin(), text.begin() + static_cast<long>(call), '\n') + 1;
  EXPECT_EQ(compiled.err, "NoPing.wst(30): wire Wire1: Clock1.Tick fires Gate1.ping: " + source + "(" +
                              std::to_string(line) +
                              "): Undefined variable ping: no variable, sub or function of that name is declared "
                              "where this line can see it (near 'ping')\n");
  EXPECT_TRUE(isEmptyFolder(home));
}
