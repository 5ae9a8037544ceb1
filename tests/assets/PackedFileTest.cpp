#include "AssetFixture.h"
#include "assets/PackedFile.h"
#include "assets/PackedFileReader.h"
#include "support/AssertHooks.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using qvtest::AssetTest;
using qvtest::LogCapture;

namespace {

class PackedFileTest : public AssetTest {
protected:
  void SetUp() override {
    AssetTest::SetUp();
    putPak(prefs(), "modules/base.pak",
           {{"text/english.txt", "hello=Hello\nbye=Bye\n"}, {"text/digits.txt", "0123456789"},
            {"..hidden/x.txt", "hidden"}});
    put(prefs(), "loose/a.txt", "loose a");
  }
  // The game-file handle builds the process's one asset tree on first use:
  // each body gets a process, and so a tree, of its own.
  static void withFreshTree(const std::function<void()>& body) {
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
    ASSERT_TRUE(backslash.open("text\\digits.txt", false));
    EXPECT_EQ(backslash.getc(), '0');
    PackedFile hidden;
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
    EXPECT_EQ(two.seek(-1, 2), 0);
    EXPECT_EQ(two.getc(), '9');
    // Opening again starts over, whoever else reads the file.
    PackedFile three("text/digits.txt");
    EXPECT_EQ(three.getc(), '0');
    EXPECT_EQ(two.getc(), -1);
  });
}

TEST_F(PackedFileTest, AFailedOpenLeavesTheHandleClosedAndAtItsEnd) {
  withFreshTree([] {
    PackedFile file("text/digits.txt");
    ASSERT_EQ(file.getc(), '0');
    EXPECT_FALSE(file.open("text/missing.txt", false));
    EXPECT_EQ(file.eof(), 1);
    EXPECT_EQ(file.getc(), -1);
    EXPECT_EQ(file.seek(0, 0), 1);
    EXPECT_EQ(file.getName(), "");
    char line[8];
    EXPECT_EQ(file.getline(line, sizeof line), -1);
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
  EXPECT_TRUE(asserts.fired("!! mFile"));
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
  EXPECT_EQ(file.size(), 0);
  EXPECT_EQ(file.rewind(), 0);
}

TEST_F(PackedFileTest, SearchPathsTryEveryPrefixInOrder) {
  PackedFile::SearchPath path;
  PackedFile::parseSearchPath(path, "A;;B/;");
  EXPECT_EQ(path, (PackedFile::SearchPath{"A/", "B/"}));
  PackedFile::parseSearchPath(path, "Vehicles;Components/Physical;Components/Logical;Include;Scenarios");
  EXPECT_EQ(path.size(), 5u);
  EXPECT_EQ(path[1], "Components/Physical/");

  PackedFile file;
  EXPECT_FALSE(PackedFile::openOnSearchPath(file, "a.txt", PackedFile::SearchPath(), false));
  withFreshTree([] {
    PackedFile found;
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
  EXPECT_FALSE(PackedFile::makeUserDirectory("Users"));
  put(prefs(), "Users/bob.txt", "bob");
  EXPECT_TRUE(PackedFile::deleteFile("Users/bob.txt"));
  EXPECT_FALSE(qvtest::fileExists(prefs() + "/Users/bob.txt"));

  LogCapture log("e");
  EXPECT_FALSE(PackedFile::deleteFile("Users/bob.txt"));
  EXPECT_TRUE(log.contains("PackedFile::deleteFile(Users/bob.txt): Couldn't delete file."));
  // Names never reach outside the preferences directory.
  const std::string outside = put(qvtest::homeDir(), "keep.txt", "keep");
  EXPECT_FALSE(PackedFile::deleteFile("../../keep.txt"));
  EXPECT_TRUE(qvtest::fileExists(outside));
  EXPECT_FALSE(PackedFile::makeUserDirectory("../made"));
}

TEST_F(PackedFileTest, CoreReadersFindGameFilesInArchivesOnceInstalled) {
  withFreshTree([] {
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
    std::unique_ptr<GameFileReader> missing = GameFileReader::open("text/missing.txt");
    EXPECT_TRUE(missing->eof());
    EXPECT_EQ(missing->getStream(), nullptr);
    GameFileOpener::install(saved);
  });
}

}  // namespace
