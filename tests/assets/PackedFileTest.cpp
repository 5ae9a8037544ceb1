/*
 * Exercises the handle through which game files are opened, read, searched for and deleted,
 * whether they lie in an archive or loose in a folder. The fixture lays down one archive and one
 * loose file before each test. Bodies that need the asset tree run in a child process, so no tree
 * built by one body is seen by the next. Files that are on disk before the child starts are there
 * when its tree is built; the deletion tests also add files inside the child.
 */
#include "AssetFixture.h"
#include "assets/AssetTree.h"
#include "assets/PackedFile.h"
#include "assets/PackedFileReader.h"
#include "support/AssertHooks.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <set>
#include <string>

using qvtest::AssetTest;
using qvtest::LogCapture;

namespace {

class PackedFileTest : public AssetTest {
protected:
  void SetUp() override {
    AssetTest::SetUp();
    // Tests count on these bytes: english.txt has 12 + 8 = 20, and in digits.txt each character
    // equals its own offset, so a character read tells the position it came from.
    putPak(prefs(), "modules/base.pak",
           {{"text/english.txt", "hello=Hello\nbye=Bye\n"}, {"text/digits.txt", "0123456789"},
            {"..hidden/x.txt", "hidden"}});
    put(prefs(), "loose/a.txt", "loose a");
  }
  // The game-file handle builds the process's one asset tree on first use:
  // each body gets a process, and so a tree, of its own.
  static void withFreshTree(const std::function<void()>& body) {
    // A failure recorded in the child does not reach this process's results, so the exit status
    // carries it over. A failed ASSERT merely returns from the body, and the check after it still
    // turns that into status 1.
    qvtest::ChildResult child = qvtest::runInChild([&] {
      body();
      return testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_TRUE(child.exited) << child.err;
    EXPECT_EQ(child.status, 0) << child.out << child.err;
  }
};

TEST_F(PackedFileTest, NamesThatAreNoGameFilesAreRefused) {
  const std::string absolute = put(prefs(), "direct.txt", "direct");
  // The direct flag decides whether "./" and absolute paths are accepted, while a bare name
  // without a folder is refused either way. "../direct.txt" with the flag set gets past the name
  // checks and fails only because no such file is found, hence its different message.
  struct Case {
    std::string name;
    bool direct;
    bool opens;
    std::string message;
  } cases[] = {
      {"english.txt", false, false, "filename has invalid syntax"},
      {"english.txt", true, false, "filename has invalid syntax"},
      {"./direct.txt", false, false, "filename does not specify a game asset file"},
      {absolute, false, false, "filename does not specify a game asset file"},
      {"../direct.txt", true, false, "can't find file"},
      {"./direct.txt", true, true, ""},
      {absolute, true, true, ""},
  };
  for (const Case& c : cases) {
    LogCapture log("e");
    PackedFile file;
    EXPECT_EQ(file.open(c.name, c.direct), c.opens) << c.name;
    if (c.opens) {
      char buffer[16] = {};
      // Asking for 15 bytes of a six-byte file returns 6. The buffer starts zeroed, so the text is
      // terminated for the comparison below.
      EXPECT_EQ(file.read(buffer, 1, 15), 6) << c.name;
      EXPECT_STREQ(buffer, "direct") << c.name;
      EXPECT_EQ(file.getName(), c.name);
      EXPECT_EQ(file.getBaseName(), "direct.txt");
    } else {
      EXPECT_TRUE(log.contains("PackedFile::open(" + c.name + "): " + c.message + "\n")) << c.name;
      EXPECT_EQ(file.eof(), 1) << c.name;
    }
  }
}

TEST_F(PackedFileTest, GameFilesComeFromArchivesAndLooseFiles) {
  withFreshTree([] {
    LogCapture log("a");
    PackedFile file("text/english.txt");
    ASSERT_FALSE(file.eof());
    EXPECT_TRUE(log.contains("Opening asset file: text/english.txt"));
    // A packed file's full name shows its archive with the member in brackets; a loose file,
    // further down, keeps the plain name it was opened by.
    EXPECT_EQ(file.getName(), "modules/base.pak(text/english.txt)");
    EXPECT_EQ(file.getBaseName(), "english.txt");
    EXPECT_EQ(file.size(), 20);
    char line[32];
    ASSERT_EQ(file.getline(line, sizeof line), 1);
    EXPECT_STREQ(line, "hello=Hello\n");
    std::string rest;
    std::getline(file.getStream(), rest);  // the handle's stream goes on where the handle is
    EXPECT_EQ(rest, "bye=Bye");

    PackedFile loose;
    ASSERT_TRUE(loose.open("loose/a.txt", false));
    EXPECT_EQ(loose.getc(), 'l');
    EXPECT_EQ(loose.getName(), "loose/a.txt");
    PackedFile backslash;
    // A backslash in a name works as a folder separator, so this reaches the same member as
    // text/digits.txt.
    ASSERT_TRUE(backslash.open("text\\digits.txt", false));
    EXPECT_EQ(backslash.getc(), '0');
    PackedFile hidden;
    // A folder name that merely begins with two dots is not a step to the parent folder and must
    // not be refused as one.
    EXPECT_TRUE(hidden.open("..hidden/x.txt", false));
  });
}

TEST_F(PackedFileTest, EveryHandleReadsWithAPositionOfItsOwn) {
  withFreshTree([] {
    PackedFile one("text/digits.txt");
    PackedFile two("text/digits.txt");
    EXPECT_EQ(one.getc(), '0');
    EXPECT_EQ(one.getc(), '1');
    EXPECT_EQ(two.tell(), 0);
    EXPECT_EQ(two.getc(), '0');
    one.close();
    EXPECT_EQ(two.getc(), '1');
    // The second argument counts as in fseek, where 2 means from the end: -1 stands on the last of
    // ten digits, so the next character is '9'. A result of 0 means success.
    EXPECT_EQ(two.seek(-1, 2), 0);
    EXPECT_EQ(two.getc(), '9');
    // Opening again starts over, whoever else reads the file.
    PackedFile three("text/digits.txt");
    EXPECT_EQ(three.getc(), '0');
    // This handle has read the last digit and stays at its end, although another handle on the
    // same member has just started from the front.
    EXPECT_EQ(two.getc(), -1);
  });
}

TEST_F(PackedFileTest, AFailedOpenLeavesTheHandleClosedAndAtItsEnd) {
  withFreshTree([] {
    PackedFile file("text/digits.txt");
    // One character is read first so that the handle is open and in mid-file when the next open
    // fails; nothing of the old file may remain readable afterwards.
    ASSERT_EQ(file.getc(), '0');
    EXPECT_FALSE(file.open("text/missing.txt", false));
    EXPECT_EQ(file.eof(), 1);
    EXPECT_EQ(file.getc(), -1);
    // Seek answers 1 when it fails, even for offset 0 on a handle without a file.
    EXPECT_EQ(file.seek(0, 0), 1);
    EXPECT_EQ(file.getName(), "");
    char line[8];
    EXPECT_EQ(file.getline(line, sizeof line), -1);
    // The limit of three keeps the test from hanging should eof() ever stay 0 on a closed handle.
    int loops = 0;
    while (!file.eof() && loops < 3) ++loops;  // a caller's read loop ends at once
    EXPECT_EQ(loops, 0);
    EXPECT_FALSE(file.open("english.txt", false));  // also after a refused name
    EXPECT_EQ(file.eof(), 1);
  });
}

TEST_F(PackedFileTest, AStreamOfNoFileIsReportedAndFails) {
  qvtest::AssertRecorder asserts;
  PackedFile file;
  std::istream& in = file.getStream();
  // The recorder notes the assertion and lets the run go on, so the caller still gets a usable
  // stream reference, one that yields end of file at once.
  EXPECT_TRUE(asserts.fired("!! mFile"));
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
  EXPECT_EQ(file.size(), 0);
  EXPECT_EQ(file.rewind(), 0);
}

TEST_F(PackedFileTest, SearchPathsTryEveryPrefixInOrder) {
  PackedFile::SearchPath path;
  // Empty pieces are dropped and a slash is added only where it is missing, so four pieces give
  // two prefixes: "A" becomes "A/", and "B/" stays as it is.
  PackedFile::parseSearchPath(path, "A;;B/;");
  EXPECT_EQ(path, (PackedFile::SearchPath{"A/", "B/"}));
  PackedFile::parseSearchPath(path, "Vehicles;Components/Physical;Components/Logical;Include;Scenarios");
  EXPECT_EQ(path.size(), 5u);
  EXPECT_EQ(path[1], "Components/Physical/");

  PackedFile file;
  // Without any prefix there is nothing to try, and the call reports failure.
  EXPECT_FALSE(PackedFile::openOnSearchPath(file, "a.txt", PackedFile::SearchPath(), false));
  withFreshTree([] {
    PackedFile found;
    // The first prefix leads nowhere, so the search has to go on after a miss; 'l' is the first
    // letter of "loose a".
    ASSERT_TRUE(PackedFile::openOnSearchPath(found, "a.txt", {"nothing/", "loose/", "text/"}, false));
    EXPECT_EQ(found.getc(), 'l');
  });
}

TEST_F(PackedFileTest, PreferenceFilesExistAreMadeAndDeleted) {
  put(data(), "only-in-data.txt", "x");
  EXPECT_TRUE(PackedFile::exists("only-in-data.txt"));
  EXPECT_TRUE(PackedFile::exists("loose/a.txt"));
  EXPECT_FALSE(PackedFile::exists("text/english.txt"));  // archive members are not seen

  EXPECT_TRUE(PackedFile::makeUserDirectory("Users"));
  // The folder is there already, and making it again counts as failure. A name that climbs out
  // with ".." is refused as well.
  EXPECT_FALSE(PackedFile::makeUserDirectory("Users"));
  EXPECT_FALSE(PackedFile::makeUserDirectory("../made"));
  const std::string prefsDir = prefs();
  withFreshTree([prefsDir] {
    put(prefsDir, "Users/bob.txt", "bob");
    EXPECT_TRUE(PackedFile::deleteFile("Users/bob.txt"));
    EXPECT_FALSE(qvtest::fileExists(prefsDir + "/Users/bob.txt"));

    LogCapture log("e");
    int failure = 0;
    // The file went with the call above, so the same name now fails, and the second argument
    // receives the errno value.
    EXPECT_FALSE(PackedFile::deleteFile("Users/bob.txt", failure));
    EXPECT_EQ(failure, ENOENT);
    EXPECT_TRUE(
        log.contains("PackedFile::deleteFile(Users/bob.txt): Couldn't delete file. No such file or directory."));
    // Names never reach outside the preferences directory.
    const std::string outside = put(qvtest::homeDir(), "keep.txt", "keep");
    EXPECT_FALSE(PackedFile::deleteFile("../../keep.txt"));
    EXPECT_FALSE(PackedFile::deleteFile(outside));
    EXPECT_TRUE(qvtest::fileExists(outside));
  });
}

// A vehicle's files lie in the game folder, not in the preferences
// directory: deleting finds each where the game reads it, and the index
// forgets it.
TEST_F(PackedFileTest, DeletingFindsALooseFileWhereTheGameReadsItAndTellsWhyItCannot) {
  const std::string game = data();
  withFreshTree([game] {
    const std::string indexed = put(game, "text/own.txt", "own");  // "text" is an archive's folder
    const std::string unindexed = put(game, "Vehicles/ada/Racer.vmf", "class");
    std::set<std::string> listed;
    AssetTree::getInstance()->findMatchingFiles("text", "txt", listed);
    ASSERT_EQ(listed.count("text/own.txt"), 1u);

    // Starting from -1 shows that a successful delete writes 0 and does not merely leave the
    // variable alone.
    int failure = -1;
    EXPECT_TRUE(PackedFile::deleteFile("text/own.txt", failure));
    EXPECT_TRUE(PackedFile::deleteFile("Vehicles/ada/Racer.vmf", failure));
    EXPECT_EQ(failure, 0);
    EXPECT_FALSE(qvtest::fileExists(indexed));
    EXPECT_FALSE(qvtest::fileExists(unindexed));
    // The set still holds the first listing. The call has to replace its contents and not add to
    // them, or the deleted name would still be counted.
    AssetTree::getInstance()->findMatchingFiles("text", "txt", listed);
    EXPECT_EQ(listed.count("text/own.txt"), 0u);
    EXPECT_FALSE(AssetTree::getInstance()->find("text/own.txt"));

    // An archive's member is no file to delete.
    EXPECT_FALSE(PackedFile::deleteFile("text/english.txt", failure));
    // A member of an archive is reported as lying on a read-only file system, which a caller can
    // tell apart from a missing file (ENOENT).
    EXPECT_EQ(failure, EROFS);
    EXPECT_TRUE(AssetTree::getInstance()->find("text/english.txt"));
  });
  // A folder the game may not write to (also for root: the child gives up
  // its rights): the file stays, and the reason is given.
  const std::string kept = put(game, "Vehicles/ada/Kept.vmf", "class");
  for (const std::string& folder : {game, game + "/Vehicles", game + "/Vehicles/ada"}) ::chmod(folder.c_str(), 0755);
  // The exit status tells the outcomes apart: 3 if the rights could not be given up, 1 if the file
  // was deleted, 2 if the reason or the message was wrong, 0 if all is as expected.
  const qvtest::ChildResult child = qvtest::runInChild([] {
    if (::geteuid() == 0 && ::setuid(65534) != 0) return 3;
    LogCapture log("e");
    int failure = 0;
    if (PackedFile::deleteFile("Vehicles/ada/Kept.vmf", failure)) return 1;
    return failure == EACCES && log.contains("Couldn't delete file. Permission denied.") ? 0 : 2;
  });
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_TRUE(qvtest::fileExists(kept));
}

TEST_F(PackedFileTest, CoreReadersFindGameFilesInArchivesOnceInstalled) {
  withFreshTree([] {
    // Installing hands back the opener that was in place before, which is put back at the end.
    GameFileOpener* const saved = PackedFileReader::install();
    std::unique_ptr<GameFileReader> reader = GameFileReader::open("text/english.txt");
    ASSERT_FALSE(reader->eof());
    char line[32];
    ASSERT_EQ(reader->getline(line, sizeof line), 1);
    EXPECT_STREQ(line, "hello=Hello\n");
    ASSERT_NE(reader->getStream(), nullptr);
    reader->close();
    EXPECT_TRUE(reader->eof());
    EXPECT_EQ(reader->getStream(), nullptr);
    // A missing file still gives a reader object, already at its end and without a stream. Callers
    // have to ask eof() and not test the pointer.
    std::unique_ptr<GameFileReader> missing = GameFileReader::open("text/missing.txt");
    EXPECT_TRUE(missing->eof());
    EXPECT_EQ(missing->getStream(), nullptr);
    GameFileOpener::install(saved);
  });
}

}  // namespace
