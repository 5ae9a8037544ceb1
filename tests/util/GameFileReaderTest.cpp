#include "assets/DirectoryGuard.h"
#include "support/TestHome.h"
#include "util/GameFileOpener.h"
#include "util/GameFileReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class RefusingOpener : public GameFileOpener {
public:
  std::unique_ptr<GameFileReader> open(const std::string&) override { return nullptr; }
};

// Game files go through the installed opener, whose refusal reads as a file
// at its end; with none installed (or the installed one gone) they are
// loose files under the working directory.
TEST(GameFileReader, OpensThroughTheInstalledOpenerAndLooseFilesWithoutOne) {
  const std::string folder = qvtest::makeTempDir("qvopen");
  ASSERT_TRUE(qvtest::writeFile(folder + "/here.txt", "here\n"));
  DirectoryGuard inFolder(folder);
  GameFileOpener* const saved = GameFileOpener::install(nullptr);
  char line[16];
  ASSERT_EQ(GameFileReader::open("here.txt")->getline(line, sizeof line), 1);
  EXPECT_STREQ(line, "here\n");
  {
    RefusingOpener refusing;
    GameFileOpener::install(&refusing);
    const std::unique_ptr<GameFileReader> refused = GameFileReader::open("here.txt");
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->eof());
    EXPECT_EQ(refused->getline(line, sizeof line), -1);
    EXPECT_EQ(refused->getStream(), nullptr);
  }
  EXPECT_EQ(GameFileOpener::installed(), nullptr);
  EXPECT_FALSE(GameFileReader::open("here.txt")->eof());
  GameFileOpener::install(saved);
}

}  // namespace
