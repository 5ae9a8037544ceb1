/*
 * Checks how the tree is put together from archives and loose files, which of several candidates
 * wins a name, and what happens with damaged archives. The tests write their files and set the
 * times first and build the AssetTree afterwards, since archives and the directories they name are
 * read in its constructor. contentOf then reads the winner, so a wrong choice shows as wrong text.
 * Where messages matter, a LogCapture is made before the tree, because the constructor does the
 * logging.
 */
#include "AssetFixture.h"
#include "assets/AssetTree.h"
#include "assets/PakCached.h"
#include "assets/PakFormat.h"
#include "assets/QvFile.h"
#include "support/LogCapture.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>
#include <vector>

using qvtest::AssetTest;
using qvtest::LogCapture;

namespace {

// Fixed times far apart, so that age does not depend on how fast the test writes its files.
const time_t kOld = 1000000000;
const time_t kNew = 1100000000;

// The whole content of an entry, read through a reader of its own.
std::string contentOf(const RCPtr<AssetFileEntry>& entry) {
  // A missing or unopenable entry becomes a marker text, so a failed lookup shows up in the
  // comparison instead of crashing the test.
  if (!entry) return "<none>";
  RCPtr<AssetFileEntry> reader = entry->makeReader();
  if (!reader->open()) return "<closed>";
  std::string bytes(reader->size(), '\0');
  // Cut to the count that was read, so a short read gives visibly short content.
  bytes.resize(reader->read(&bytes[0], 1, reader->size()));
  return bytes;
}

class AssetTreeTest : public AssetTest {};

TEST_F(AssetTreeTest, TheNewerArchiveWinsAndATieGoesToTheLaterName) {
  const std::string a = putPak(prefs(), "modules/a.pak", {{"text/x.txt", "from a"}});
  const std::string b = putPak(prefs(), "modules/b.pak", {{"text/x.txt", "from b"}});
  setTime(a, kOld);
  setTime(b, kOld);
  // This tree lives for one statement. The times change next, and a new tree has to be built to
  // see them.
  EXPECT_EQ(contentOf(AssetTree().find("text/x.txt")), "from b");
  setTime(a, kNew);
  AssetTree tree;
  EXPECT_EQ(contentOf(tree.find("text/x.txt")), "from a");
  EXPECT_EQ(tree.getPath("text/x.txt"), "modules/a.pak(text/x.txt)");
  // A member answers with the time of its archive, which is what makes the newer archive win.
  EXPECT_EQ(tree.find("text/x.txt")->getTimestamp(), kNew);
}

TEST_F(AssetTreeTest, LooseFilesShadowMembersUnlessOlder) {
  const std::string pak = putPak(prefs(), "modules/base.pak", {{"text/x.txt", "member"}, {"text/y.txt", "member"}});
  setTime(pak, kNew);
  // Equal time is enough for x to win over its member. Only y is older than the archive, so it
  // alone gives way.
  setTime(put(prefs(), "text/x.txt", "loose same time"), kNew);
  setTime(put(prefs(), "text/y.txt", "loose older"), kOld);
  AssetTree tree;
  EXPECT_EQ(contentOf(tree.find("text/x.txt")), "loose same time");
  EXPECT_EQ(tree.getPath("text/x.txt"), "text/x.txt");
  EXPECT_EQ(contentOf(tree.find("text/y.txt")), "member");
}

TEST_F(AssetTreeTest, NamesInIndexedDirectoriesMatchWithoutCase) {
  putPak(prefs(), "modules/base.pak", {{"text/x.txt", "x"}, {"textures\\ui\\a.tga", "tga"}});
  AssetTree tree;
  EXPECT_EQ(contentOf(tree.find("Text/X.TXT")), "x");
  EXPECT_EQ(contentOf(tree.find("textures/ui/a.tga")), "tga");
  // The lookup accepts forward slashes and another case, but the path answers the member's name as
  // the archive spells it.
  EXPECT_EQ(tree.getPath("TEXTURES/UI/A.TGA"), "modules/base.pak(textures\\ui\\a.tga)");
}

TEST_F(AssetTreeTest, UnindexedDirectoriesAskTheFileSystemEveryTime) {
  // Naming text in an archive makes it an indexed directory. No archive names other, so it stays
  // unindexed.
  putPak(prefs(), "modules/base.pak", {{"text/x.txt", "x"}});
  put(prefs(), "other/Case.txt", "on disk");
  AssetTree tree;
  EXPECT_EQ(contentOf(tree.find("other/Case.txt")), "on disk");
  EXPECT_FALSE(tree.find("other/case.txt"));  // the file system decides the case here
  put(prefs(), "other/later.txt", "new");
  put(prefs(), "text/later.txt", "new");
  EXPECT_EQ(contentOf(tree.find("other/later.txt")), "new");
  EXPECT_FALSE(tree.find("text/later.txt"));  // an indexed directory was read once, at start
  put(prefs(), "other/.hidden", "dot");
  EXPECT_EQ(contentOf(tree.find("other/.hidden")), "dot");
  EXPECT_FALSE(tree.find("other"));  // a directory is not a file
}

TEST_F(AssetTreeTest, TheSweepFilesLooseFilesUnderTheirRelativePaths) {
  // The member in textures/ui brings the parent textures into the index as well; the refused
  // textures/.hidden below shows that the disk is not asked there.
  putPak(prefs(), "modules/base.pak", {{"textures/ui/skin.tga", "member"}, {"top.txt", "member"}});
  put(prefs(), "root.txt", "root");
  put(prefs(), "textures/wall.tga", "wall");
  put(prefs(), "textures/ui/b.tga", "b");
  put(prefs(), "textures/.hidden", "dot");
  AssetTree tree;
  // Swept paths keep the form they were built in: a leading slash for the program directory and
  // for textures/ui, none for textures. Code that compares paths has to allow for both.
  EXPECT_EQ(tree.getPath("root.txt"), "/root.txt");
  EXPECT_EQ(tree.getPath("textures/wall.tga"), "textures/wall.tga");
  EXPECT_EQ(tree.getPath("textures/ui/b.tga"), "/textures/ui/b.tga");
  EXPECT_EQ(contentOf(tree.find("textures/ui/b.tga")), "b");
  EXPECT_FALSE(tree.find("textures/.hidden"));  // "*" does not match it
}

TEST_F(AssetTreeTest, WithoutArchivesOnlyTheProgramDirectoryIsIndexed) {
  put(prefs(), "root.txt", "root");
  put(prefs(), "text/x.txt", "x");
  AssetTree tree;
  EXPECT_EQ(tree.getPath("root.txt"), "/root.txt");
  EXPECT_EQ(tree.getPath("text/x.txt"), "text/x.txt");  // found on disk, not in the tree
  EXPECT_FALSE(tree.findDirectory("text"));
  // The empty name is the root, which exists even when no archive was read.
  EXPECT_TRUE(tree.findDirectory(""));
}

TEST_F(AssetTreeTest, LooseFilesReportTheTimeAndSizeOfTheFileTheyOpen) {
  putPak(prefs(), "modules/base.pak", {{"text/x.txt", "member"}});
  setTime(put(prefs(), "text/both.txt", "preferences copy"), kOld);
  // The preferences copy is opened although the data copy is newer: between the two bases the
  // order decides, not the age. The entry's time must belong to that same copy.
  setTime(put(data(), "text/both.txt", "data copy, newer"), kNew);
  AssetTree tree;
  RCPtr<AssetFileEntry> entry = tree.find("text/both.txt");
  ASSERT_TRUE(entry);
  const std::string content = contentOf(entry);
  RCPtr<AssetFileEntry> reader = entry->makeReader();
  ASSERT_TRUE(reader->open());
  EXPECT_EQ(reader->size(), static_cast<int>(content.size()));
  EXPECT_EQ(content, "preferences copy");
  EXPECT_EQ(entry->getTimestamp(), kOld);
}

TEST_F(AssetTreeTest, AnArchiveUnderTwoBasesIsReadOnce) {
  putPak(prefs(), "modules/base.pak", {{"text/x.txt", "prefs"}});
  putPak(data(), "modules/base.pak", {{"text/x.txt", "data"}, {"text/only.txt", "data"}});
  LogCapture log("t");
  AssetTree tree;
  EXPECT_EQ(contentOf(tree.find("text/x.txt")), "prefs");
  // The second archive is shadowed as a whole. Its members are not merged in, not even one that
  // the first archive lacks.
  EXPECT_FALSE(tree.find("text/only.txt"));
  size_t found = 0;
  // Each exactly equal line adds 1, so reading the archive under both bases would count 2.
  for (const std::string& line : log.lines()) found += line == "AssetTree::AssetTree(): found packed file base.pak";
  EXPECT_EQ(found, 1u);
}

TEST_F(AssetTreeTest, ListingsMatchExtensionsWithoutCaseOnlyInIndexedDirectories) {
  putPak(prefs(), "modules/base.pak",
         {{"layouts/b.VMF", "b"}, {"layouts/A.vmf", "a"}, {"layouts/c.ice", "c"}, {"layouts/plain", "p"}});
  put(prefs(), "Vehicles/car.vmf", "car");
  put(prefs(), "Vehicles/boat.VMF", "boat");
  put(prefs(), "Vehicles/dot.", "dot");
  AssetTree tree;
  // Starts with a stale name to show that the call replaces the set instead of adding to it.
  std::set<std::string> names = {"stale"};
  tree.findMatchingFiles("layouts", "vmf", names);
  EXPECT_EQ(names, (std::set<std::string>{"layouts/A.vmf", "layouts/b.VMF"}));
  tree.findMatchingFiles("layouts", "", names);
  EXPECT_EQ(names, (std::set<std::string>{"layouts/plain"}));
  // No archive names Vehicles, so the file system is asked, and there boat.VMF does not match vmf.
  tree.findMatchingFiles("Vehicles", "vmf", names);
  EXPECT_EQ(names, (std::set<std::string>{"Vehicles/car.vmf"}));
  // On disk an empty extension finds a name that ends in its dot, where the index above found
  // plain, a name without one.
  tree.findMatchingFiles("Vehicles", "", names);
  EXPECT_EQ(names, (std::set<std::string>{"Vehicles/dot."}));
  // The directory is joined to the name as given, so a trailing slash in the request comes back
  // doubled.
  tree.findMatchingFiles("Vehicles/", "vmf", names);
  EXPECT_EQ(names, (std::set<std::string>{"Vehicles//car.vmf"}));
}

TEST_F(AssetTreeTest, TheProgramDirectoryComesFromTheSettings) {
  // Setting this name does not move the program directory: a new tree still answers a dot, until
  // setProgramDirectory is called.
  namedTexts().set("homeDirectory", "/somewhere/else");
  AssetTree tree;
  EXPECT_EQ(tree.getProgramDirectory(), ".");
  tree.setProgramDirectory("/games/data");
  EXPECT_EQ(tree.getProgramDirectory(), "/games/data");
}

TEST_F(AssetTreeTest, MembersInOneArchiveAreFiledInDirectoryOrder) {
  const std::string name56(56, 'n');
  // The 5 bytes of text/ and 51 times n make a member name of exactly 56 bytes, which has to come
  // back whole.
  const std::string longName = "text/" + name56.substr(5);
  putPak(prefs(), "modules/base.pak", {{"text/dup.txt", "first"}, {"text/dup.txt", "second"}, {longName, "long"}});
  AssetTree tree;
  // Both members carry the time of their one archive, so the tie rule applies and the later
  // directory entry stays.
  EXPECT_EQ(contentOf(tree.find("text/dup.txt")), "second");
  EXPECT_EQ(contentOf(tree.find(longName)), "long");
}

// Archives with damaged headers or directories; each is reported and the
// scan goes on with the next archive.
class CorruptArchiveTest : public AssetTest {
protected:
  void SetUp() override {
    AssetTest::SetUp();
    // z_good.pak sorts after damaged.pak, so finding its member shows that the scan went on past
    // the broken archive.
    setTime(putPak(prefs(), "modules/z_good.pak", {{"text/good.txt", "good"}}), kOld);
  }
  // Writes the archive anew at each call, so a loop starts every case from an intact file with
  // none of the earlier patches left in it.
  std::string damaged() {
    return putPak(prefs(), "modules/damaged.pak", {{"text/a.txt", "aaaa"}, {"text/b.txt", "bbbb"}});
  }
  // Where the directory starts in damaged(): header, then the two members.
  static constexpr long kDirectory = kPakHeaderSize + 8;
  void expectGoodStillRead(const AssetTree& tree) { EXPECT_EQ(contentOf(tree.find("text/good.txt")), "good"); }
};

TEST_F(CorruptArchiveTest, BadHeadersSkipTheArchive) {
  // The offsets follow the header layout: magic at 0, directory offset at 4 and directory length
  // at 8, four bytes each.
  struct Case {
    const char* what;
    long offset;
    std::string bytes;
  } cases[] = {
      {"magic", 0, "PAKC"},
      {"directory length 0", 8, std::string(4, '\0')},
      {"negative directory offset", 4, std::string("\xff\xff\xff\xff", 4)},
  };
  for (const Case& c : cases) {
    const std::string path = damaged();
    patch(path, c.offset, c.bytes);
    LogCapture log("e");
    AssetTree tree;
    EXPECT_TRUE(log.contains("AssetTree::AssetTree(): invalid file header in modules/damaged.pak")) << c.what;
    EXPECT_FALSE(tree.find("text/a.txt")) << c.what;
    expectGoodStillRead(tree);
  }
  // The magic is right this time, but the file ends after it, so the offset and length can't be
  // read.
  put(prefs(), "modules/damaged.pak", "PACK");
  LogCapture log("e");
  AssetTree tree;
  EXPECT_TRUE(log.contains("invalid file header in modules/damaged.pak"));
}

TEST_F(CorruptArchiveTest, AnUnreadableEntryEndsTheDirectoryKeepingWhatWasRead) {
  const std::string path = damaged();
  patch32(path, 8, 100);  // two entries, the second ending past the file's end
  // The file now stops inside the second entry as well. The first is read whole and stays filed;
  // the read of the second is the one that fails.
  ASSERT_EQ(truncate(path.c_str(), kDirectory + 100), 0);
  {
    LogCapture log("e");
    AssetTree tree;
    EXPECT_TRUE(log.contains("AssetTree::AssetTree(): couldn't read 2nd directory entry from modules/damaged.pak"));
    EXPECT_EQ(contentOf(tree.find("text/a.txt")), "aaaa");
    expectGoodStillRead(tree);
  }
  patch32(path, 4, 5000);  // the directory lies past the end
  LogCapture log("e");
  AssetTree tree;
  EXPECT_TRUE(log.contains("couldn't read 1st directory entry from modules/damaged.pak"));
  // Not even the first entry could be read here, so the member that survived above is gone too.
  EXPECT_FALSE(tree.find("text/a.txt"));
}

TEST_F(CorruptArchiveTest, EntriesOutsideTheArchiveAreSkipped) {
  // Steps over the name of the first entry. Its offset field follows directly, and its length
  // field four bytes later.
  const long first = kDirectory + kPakNameSize;
  // In the last row the offset is valid and the length is the largest signed 32-bit value, so
  // their sum no longer fits 32 bits. A bounds check that adds them at that width could wrap to a
  // negative number and accept the entry.
  struct Case {
    const char* what;
    long field;
    int32_t value;
  } cases[] = {
      {"negative offset", first, -4},
      {"negative length", first + 4, -1},
      {"past the end", first, 1000},
      {"length past the end", first + 4, 1000},
      {"offset plus length overflow", first + 4, 0x7fffffff},
  };
  for (const Case& c : cases) {
    const std::string path = damaged();
    patch32(path, c.field, c.value);
    LogCapture log("e");
    AssetTree tree;
    EXPECT_TRUE(log.contains("CORRUPTED ASSET?: AssetTree::AssetTree(): 1st directory entry of modules/damaged.pak "
                             "(text/a.txt) lies outside the archive, skipped"))
        << c.what;
    EXPECT_FALSE(tree.find("text/a.txt")) << c.what;
    // Unlike an entry that can't be read, one with a bad range costs only itself: the next is
    // still filed.
    EXPECT_EQ(contentOf(tree.find("text/b.txt")), "bbbb") << c.what;
  }
}

TEST_F(CorruptArchiveTest, MembersMayNotClimbOutOfTheProgramDirectory) {
  // The good member comes second, so finding it shows that only the climbing entry was dropped.
  // The tree must not keep a directory named .. from it either.
  putPak(prefs(), "modules/escape.pak", {{"../outside/x.txt", "x"}, {"text/ok.txt", "ok"}});
  LogCapture log("e");
  AssetTree tree;
  EXPECT_TRUE(log.contains("CORRUPTED ASSET?: AssetTree::AssetTree(): 1st directory entry of modules/escape.pak "
                           "(../outside/x.txt) names a place outside the program directory, skipped"));
  EXPECT_FALSE(tree.findDirectory(".."));
  EXPECT_EQ(contentOf(tree.find("text/ok.txt")), "ok");
}

TEST_F(AssetTreeTest, ArchiveHandlesOpenOnceAndTakeTheirFilesTimestamp) {
  setTime(putPak(prefs(), "modules/p.pak", {{"a", "a"}}), kNew);
  setTime(putPak(data(), "modules/p.pak", {{"a", "a"}}), kOld);
  // The name exists under both bases; time and path must both come from the preferences copy, the
  // file that would be opened.
  RCPtr<PakCached> pak = new PakCached("modules/p.pak");
  EXPECT_EQ(pak->getTimestamp(), kNew);
  EXPECT_EQ(pak->getFilePath(), prefs() + "/modules/p.pak");
  ASSERT_TRUE(pak->open());
  const int handle = pak->getHandle();
  // A second open keeps the handle it has. Taking a new one would lose the first without closing
  // it.
  EXPECT_TRUE(pak->open());
  EXPECT_EQ(pak->getHandle(), handle);
  pak->close();
  pak->close();
  // 0 stands for a closed archive, and closing twice leaves it at that.
  EXPECT_EQ(pak->getHandle(), 0);

  LogCapture log("e");
  // The constructor reports a missing archive but still makes the object, with time 0; it is open
  // that refuses.
  RCPtr<PakCached> missing = new PakCached("modules/none.pak");
  EXPECT_EQ(missing->getTimestamp(), 0);
  EXPECT_FALSE(missing->open());
  EXPECT_TRUE(log.contains("PakCached::PakCached(): can't read timestamp for modules/none.pak"));
}

}  // namespace
