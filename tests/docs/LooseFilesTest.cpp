// docs/content.md, "When the game reads your files", against the game's own
// index of a game folder: a loose file put into text/ after the start is
// not seen until the next start, where it wins over the archive's member;
// a file put into any other folder is seen at once.
#include "DocPages.h"

#include "assets/AssetTree.h"
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kRulesName = "text/wiredefaults.txt";
constexpr const char* kPackedRules = "modules/text.pak(text/wiredefaults.txt)";

// The page's rows of the table of folders, by their first cell.
std::string folderRow(const std::string& folderCell) {
  for (const docstest::DocPage& page : docstest::docPages()) {
    if (page.name != "content.md") continue;
    for (const docstest::TableRow& row : page.tableRows()) {
      if (row.cells.size() == 3 && row.cells[0].rfind(folderCell, 0) == 0) return row.cells[2];
    }
  }
  return std::string();
}

// A game folder of the built game's text archive alone.
class LooseFiles : public testing::Test {
protected:
  void SetUp() override {
    mGame = qvtest::makeTempDir("loose");
    fs::create_directories(mGame + "/modules");
    fs::create_directories(mGame + "/Components");
    fs::create_directories(mGame + "/text");
    fs::copy_file(qvtest::gameDir() + "/modules/text.pak", mGame + "/modules/text.pak");
    setenv("QUINTAVER_DATA", mGame.c_str(), 1);
    vesk_initpaths(vesk_getproductname());
  }
  void TearDown() override { unsetenv("QUINTAVER_DATA"); }

  std::string mGame;
};

TEST_F(LooseFiles, ATextFileAddedWhileTheGameRunsWaitsForTheNextStartAndOtherFoldersAreReadAtOnce) {
  EXPECT_NE(folderRow("`text/`").find("not seen until the next start"), std::string::npos)
      << "docs/content.md says when a new file of text/ is seen";
  EXPECT_NE(folderRow("every other folder").find("seen the next time the game reads it"), std::string::npos)
      << "docs/content.md says when a new file of another folder is seen";
  {
    AssetTree started;
    ASSERT_EQ(started.getPath(kRulesName), kPackedRules);
    ASSERT_TRUE(qvtest::writeFile(mGame + "/" + kRulesName, "Timer/DriveUnit Tick power\n"));
    ASSERT_TRUE(qvtest::writeFile(mGame + "/Components/Late.vmf", "late"));
    EXPECT_EQ(started.getPath(kRulesName), kPackedRules) << "a loose file added after the start is not seen";
    EXPECT_EQ(started.getPath("Components/Late.vmf"), "Components/Late.vmf") << "another folder is read at once";
  }
  AssetTree nextStart;
  EXPECT_EQ(nextStart.getPath(kRulesName), kRulesName) << "at the next start the newer loose file wins";
}

}  // namespace
