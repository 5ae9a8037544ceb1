/*
 * Checks the in-memory directory tree and the guard that restores the working directory. Entries
 * are made from a chosen timestamp and path instead of files on disk, inserted into an AssetDir
 * and looked up again, so age, spelling and order are under the test's control. Subdirectories are
 * made through getOrCreateSubdir and then found or walked from their root. Only the guard test
 * needs real directories, and it compares the working directory before, during and after the
 * guard's life.
 */
#include "assets/AssetDir.h"
#include "assets/AssetFile.h"
#include "assets/DirectoryGuard.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

RCPtr<AssetFileEntry> fileAt(time_t timestamp, const std::string& path = "x") {
  RCPtr<AssetFileEntry> file = new AssetFile(timestamp, 0);
  file->setPath(path);
  return file;
}

TEST(AssetDir, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
  AssetDir dir;
  RCPtr<AssetFileEntry> older = fileAt(100, "old");
  RCPtr<AssetFileEntry> newer = fileAt(200, "new");
  EXPECT_TRUE(dir.insert("default.cfg", older));
  EXPECT_TRUE(dir.insert("Default.cfg", newer));
  EXPECT_EQ(dir.findFile("DEFAULT.CFG"), newer);
  EXPECT_EQ(newer->getName(), "Default.cfg");

  struct Names : AssetDir::Functor<AssetFileEntry> {
    std::vector<std::string> seen;
    void operator()(const std::string&, AssetFileEntry* file) override { seen.push_back(file->getPath()); }
  } names;
  // Both spellings fall on one key, so the walk must visit a single entry. The path tells which of
  // the two it is.
  dir.forEachFile(names, "");
  EXPECT_EQ(names.seen, std::vector<std::string>{"new"});
}

TEST(AssetDir, TheNewerEntryStaysAndATieGoesToTheLaterOne) {
  AssetDir dir;
  RCPtr<AssetFileEntry> first = fileAt(100);
  RCPtr<AssetFileEntry> tie = fileAt(100);
  RCPtr<AssetFileEntry> older = fileAt(99);
  EXPECT_TRUE(dir.insert("a.txt", first));
  EXPECT_TRUE(dir.insert("a.txt", tie));
  // 99 is older than the 100 already held, so the insert is refused and tie stays.
  EXPECT_FALSE(dir.insert("a.txt", older));
  EXPECT_EQ(dir.findFile("a.txt"), tie);
  // With equal times isNewerThan is false both ways. A replacement rule that lets the later one
  // win has to ask whether the held entry is newer, not whether the incoming one is.
  EXPECT_FALSE(first->isNewerThan(*tie));
  EXPECT_FALSE(tie->isNewerThan(*first));
  EXPECT_FALSE(dir.findFile("b.txt"));
}

TEST(AssetDir, KeyOrderIsUpperCasedBytes) {
  AssetDir::NameLess less;
  EXPECT_FALSE(less("ab", "AB"));
  EXPECT_FALSE(less("AB", "ab"));
  EXPECT_TRUE(less("ab", "abc"));
  // 'z' compares as 'Z' (90), which comes before '_' (95). Lower-casing the keys would give 122
  // and turn this order round.
  EXPECT_TRUE(less("azb", "a_b"));
  EXPECT_TRUE(less("aZb", "a_b"));
  EXPECT_TRUE(less("\xe9", "a"));  // bytes above 127 are negative and come first
}

TEST(AssetDir, SubdirectoriesAreFoundByAnyCaseAndNameTheirPath) {
  AssetDir root;
  RCPtr<AssetDir> text = root.getOrCreateSubdir("Text");
  EXPECT_EQ(root.getOrCreateSubdir("TEXT"), text);
  EXPECT_EQ(text->getName(), "Text");
  RCPtr<AssetDir> ui = root.getOrCreateSubdir("textures")->getOrCreateSubdir("ui");
  EXPECT_EQ(ui->getPath(), "textures/ui/");
  EXPECT_EQ(root.getPath(), "");
  EXPECT_EQ(root.findSubdir("TEXTURES")->findSubdir("UI"), ui);
  // findSubdir looks one level down, and ui lies under textures, not under the root.
  EXPECT_FALSE(root.findSubdir("ui"));
}

TEST(AssetDir, RecursiveWalksGoLevelByLevelInNameOrder) {
  AssetDir root;
  root.getOrCreateSubdir("b")->getOrCreateSubdir("x");
  root.getOrCreateSubdir("a");
  struct Calls : AssetDir::Functor<AssetDir> {
    std::vector<std::string> seen;
    void operator()(const std::string& path, AssetDir* dir) override { seen.push_back(path + "|" + dir->getName()); }
  } calls;
  root.forEachSubdirRecursive(calls, "");
  // b is made before a, yet a comes first, and x waits until the level above it is done. The path
  // handed over is the parent's: empty for a and b, /b for x.
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"|a", "|b", "/b|x"}));
}

TEST(AssetDir, ASubdirectoryHeldLongerThanItsParentStillNamesItself) {
  RCPtr<AssetDir> kept;
  {
    RCPtr<AssetDir> root = new AssetDir;
    kept = root->getOrCreateSubdir("layouts");
  }
  // The block has dropped its reference to the root, so the name and path must not depend on the
  // caller keeping the parent.
  EXPECT_EQ(kept->getPath(), "layouts/");
}

std::string workingDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(DirectoryGuard, GoesBackOnlyAfterAChange) {
  const std::string start = workingDirectory();
  const std::string elsewhere = qvtest::makeTempDir("qvguard");
  {
    DirectoryGuard guard(elsewhere);
    EXPECT_NE(workingDirectory(), start);
  }
  EXPECT_EQ(workingDirectory(), start);
  {
    DirectoryGuard guard;
    // A failed change leaves nothing to undo, so the directory is the same inside the block and
    // after it.
    EXPECT_FALSE(guard.changeTo(elsewhere + "/missing"));
    EXPECT_EQ(workingDirectory(), start);
  }
  EXPECT_EQ(workingDirectory(), start);
}

}  // namespace
