// CHUFF files read as game files: a pak archive's member or a loose file,
// opened by name through the game-file handle.

#include "ChuffTestSupport.h"

#include "assets/ChuffIOPacked.h"
#include "assets/ChuffReader.h"
#include "assets/DirectoryGuard.h"
#include "pakbuild/PakWriter.h"
#include "support/ChildProcess.h"
#include "support/TestHome.h"
#include "util/SingletonBase.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

using chufftest::RecordingReader;

namespace {

// A compiled-layout file of one top-level chunk per body, all of type AA.
std::string chunkFile(const std::vector<std::string>& bodies) {
  std::string out = "CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1\n";
  for (const std::string& body : bodies) {
    out += "AA";
    out.push_back(static_cast<char>(body.size() & 0xFF));
    out.push_back(static_cast<char>(body.size() >> 8));
    out.push_back('\0');
    out += body;
  }
  return out;
}

// The chunks read from the game file, or "refused" when it did not open.
std::vector<std::string> readGameFile(const std::string& name, std::string* trace = nullptr) {
  std::vector<std::string> chunks;
  std::ostringstream traced;
  std::ostream* saved = Traceable<'c'>::setTrace(&traced);
  {
    ChuffReader reader;
    RecordingReader all(reader, chunks);
    if (!reader.openGameFile(name, "VMF", 1, 2)) {
      chunks = {"refused"};
    } else if (!reader.readAll()) {
      chunks.push_back("failed");
    }
  }
  Traceable<'c'>::setTrace(saved);
  if (trace != nullptr) *trace = traced.str();
  return chunks;
}

}  // namespace

TEST(ChuffIOPacked, GameFilesAreReadFromArchivesAndLooseFiles) {
  const std::string gameFolder = qvtest::makeTempDir("qvgame");
  ASSERT_EQ(mkdir((gameFolder + "/modules").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((gameFolder + "/loose").c_str(), 0700), 0);
  ASSERT_TRUE(qvtest::writeFile(gameFolder + "/loose/b.vmf", chunkFile({"loose"})));
  PakWriter writer;
  std::string error;
  ASSERT_TRUE(writer.addFile("packed/a.vmf", chunkFile({"one", std::string(5000, 'x'), "three"}), error)) << error;
  ASSERT_TRUE(writer.addFile("packed/cut.vmf", chunkFile({"whole", "cut short"}).substr(0, 50), error)) << error;
  ASSERT_TRUE(writer.write(gameFolder + "/modules/data.pak", error)) << error;

  const qvtest::ChildResult child = qvtest::runInChild([&] {
    SingletonBase::destroyAll();  // the asset tree is built anew, in the game folder
    DirectoryGuard inGameFolder(gameFolder);
    const std::vector<std::string> packed = readGameFile("packed/a.vmf");
    EXPECT_EQ(packed, (std::vector<std::string>{"AA:one", "AA:" + std::string(5000, 'x'), "AA:three"}));
    EXPECT_EQ(readGameFile("loose/b.vmf"), (std::vector<std::string>{"AA:loose"}));
    // A member cut short fails like a file would; nothing reads past it.
    EXPECT_EQ(readGameFile("packed/cut.vmf"), (std::vector<std::string>{"AA:whole", "failed"}));

    std::string trace;
    EXPECT_EQ(readGameFile("packed/none.vmf", &trace), (std::vector<std::string>{"refused"}));
    EXPECT_EQ(trace, "------------------ new CHUFF packed/none.vmf ------------------\n(couldn't open)\n");

    ChuffIOPacked source("loose/b.vmf");
    EXPECT_TRUE(source.isOpen());
    EXPECT_NE(source.input(), nullptr);
    source.close();
    EXPECT_FALSE(source.isOpen());
    std::string line;
    EXPECT_FALSE(source.readLine(line));
    EXPECT_FALSE(ChuffIOPacked("packed/none.vmf").isOpen());
    return testing::Test::HasFailure() ? 1 : 0;
  });
  EXPECT_TRUE(child.exited) << child.err;
  EXPECT_EQ(child.status, 0) << child.out << child.err;
}
