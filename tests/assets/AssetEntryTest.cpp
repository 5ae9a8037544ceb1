/*
 * Checks how entries are read once the tree has found them, both members of a pak archive and
 * loose files on disk. SetUp writes one archive and two loose text files and then builds the tree;
 * a test gets a reader from openEntry and drives its stdio-like calls or its stream. Where both
 * kinds agree, one loop runs over both. Elsewhere the tests pin how they differ, for instance in
 * carriage returns and in the position after a short read.
 */
#include "AssetFixture.h"
#include "assets/AssetFile.h"
#include "assets/AssetPakMember.h"
#include "assets/AssetTree.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qvtest::AssetTest;

namespace {

// Byte i is (i * 7 + seed) mod 256, so seed 1 gives 1, 8, 15. As 7 is odd, no value repeats within
// 256 bytes, and a read from a wrong offset can't match by chance.
std::string numbered(int count, int seed) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>((i * 7 + seed) & 0xFF);
  return bytes;
}

class AssetEntryTest : public AssetTest {
protected:
  void SetUp() override {
    AssetTest::SetUp();
    mHundred = numbered(100, 1);
    mThirty = numbered(30, 2);
    putPak(prefs(), "modules/entries.pak",
           {{"data/hundred.bin", mHundred}, {"data/thirty.bin", mThirty}, {"data/empty.bin", ""},
            {"text/crlf.txt", "one\r\ntwo\r\n"}, {"text/nul.txt", std::string("o\0e\ntwo\n", 8)}});
    put(prefs(), "loose/crlf.txt", "one\r\ntwo\r\n");
    // The length 8 is passed because a plain C string would end at the zero byte after the o.
    put(prefs(), "loose/nul.txt", std::string("o\0e\ntwo\n", 8));
    // Built last, because the archive is read when the tree is constructed.
    mTree.reset(new AssetTree);
  }
  void TearDown() override {
    // Reverse order of SetUp: the tree goes before the base class drops the data directory setting
    // it was built under.
    mTree.reset();
    AssetTest::TearDown();
  }
  // An open reader of the entry, as a game-file handle gets one.
  RCPtr<AssetFileEntry> openEntry(const std::string& name) {
    RCPtr<AssetFileEntry> found = mTree->find(name);
    if (!found) {
      // ADD_FAILURE does not end the test, so the null goes back to the caller, which has to
      // assert on it before use.
      ADD_FAILURE() << "no entry " << name;
      return RCPtr<AssetFileEntry>();
    }
    RCPtr<AssetFileEntry> reader = found->makeReader();
    EXPECT_TRUE(reader->open()) << name;
    return reader;
  }

  std::string mHundred;
  std::string mThirty;
  std::unique_ptr<AssetTree> mTree;
};

TEST_F(AssetEntryTest, MemberReadsCountWholeItemsAndStopAtTheMemberEnd) {
  RCPtr<AssetFileEntry> member = openEntry("data/thirty.bin");
  ASSERT_TRUE(member);
  EXPECT_EQ(member->size(), 30);
  char buffer[64] = {};
  EXPECT_EQ(member->read(buffer, 4, 7), 7);
  EXPECT_EQ(member->eof(), 0);
  EXPECT_EQ(member->rewind(), 0);
  // 30 bytes hold seven whole items of 4. The two bytes left over are neither counted nor
  // consumed, so the position is 28, yet the short read marks the end.
  EXPECT_EQ(member->read(buffer, 4, 10), 7);
  EXPECT_EQ(member->tell(), 28);
  EXPECT_EQ(member->eof(), 1);
  EXPECT_EQ(std::string(buffer, 28), mThirty.substr(0, 28));
  EXPECT_EQ(member->read(buffer, 0, 10), 0);  // an item size of 0 reads nothing
  EXPECT_EQ(member->read(buffer, 1, -3), 0);
  EXPECT_EQ(member->tell(), 28);
  // The bytes after the member's end belong to the next member.
  EXPECT_EQ(member->read(buffer, 1, 64), 2);
  EXPECT_EQ(std::string(buffer, 2), mThirty.substr(28));
}

TEST_F(AssetEntryTest, MemberSeeksStayInsideTheMember) {
  RCPtr<AssetFileEntry> member = openEntry("data/hundred.bin");
  ASSERT_TRUE(member);
  // Each row seeks to start and then tries offset with whence 0 (from the start), 1 (from the
  // position) or 2 (from the end). {50, -100, 2} lands on 100 - 100 = 0 and answers 0; {50, -101,
  // 2} would land on -1, so it answers 1 and the position stays 50. Landing on 100 is allowed and
  // sets the end at once. An unknown whence such as 7 is refused like a bad offset.
  struct Case {
    int start, offset, whence, answer, position, end;
  } cases[] = {
      {0, 100, 0, 0, 100, 1}, {0, 101, 0, 1, 0, 0},   {0, -1, 1, 1, 0, 0},     {50, -100, 2, 0, 0, 0},
      {50, 0, 2, 0, 100, 1},  {50, 1, 2, 1, 50, 0},   {50, 50, 1, 0, 100, 1},  {50, 51, 1, 1, 50, 0},
      {50, -50, 1, 0, 0, 0},  {50, -1, 0, 1, 50, 0},  {50, -101, 2, 1, 50, 0}, {50, 5, 7, 1, 50, 0},
  };
  for (const Case& c : cases) {
    member->seek(c.start, 0);
    EXPECT_EQ(member->seek(c.offset, c.whence), c.answer) << c.start << " " << c.offset << " " << c.whence;
    EXPECT_EQ(member->tell(), c.position) << c.start << " " << c.offset << " " << c.whence;
    EXPECT_EQ(member->eof(), c.end) << c.start << " " << c.offset << " " << c.whence;
  }
}

TEST_F(AssetEntryTest, GetcAnswersTheLastByteThenTheEnd) {
  RCPtr<AssetFileEntry> member = openEntry("data/hundred.bin");
  ASSERT_TRUE(member);
  member->seek(99, 0);
  // This byte is 694 mod 256 = 182. getc must answer it unsigned, as a signed char would give -74.
  EXPECT_EQ(member->getc(), static_cast<unsigned char>(mHundred[99]));
  // Taking the last byte does not mark the end; the failed read after it does. A seek to the same
  // position marks it directly.
  EXPECT_EQ(member->eof(), 0);
  EXPECT_EQ(member->getc(), -1);
  EXPECT_EQ(member->eof(), 1);
}

TEST_F(AssetEntryTest, TwoOpenMembersReadTheirOwnBytesInTurn) {
  RCPtr<AssetFileEntry> hundred = openEntry("data/hundred.bin");
  RCPtr<AssetFileEntry> thirty = openEntry("data/thirty.bin");
  ASSERT_TRUE(hundred && thirty);
  std::string a, b;
  // The reads alternate between two members of one archive, so each has to keep its own position.
  // With a shared one, each read would move the other member on.
  for (int i = 0; i < 30; ++i) {
    a += static_cast<char>(hundred->getc());
    char c;
    ASSERT_EQ(thirty->read(&c, 1, 1), 1);
    b += c;
  }
  EXPECT_EQ(a, mHundred.substr(0, 30));
  EXPECT_EQ(b, mThirty);
}

TEST_F(AssetEntryTest, LineEndsStayInMembersAndLoseTheirReturnsInLooseFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {{"text/crlf.txt", {"one\r\n", "two\r\n"}}, {"loose/crlf.txt", {"one\n", "two\n"}}};
  for (const Case& c : cases) {
    RCPtr<AssetFileEntry> file = openEntry(c.name);
    ASSERT_TRUE(file);
    char line[16];
    for (const std::string& expected : c.lines) {
      // gets answers 1 for a line and -1 at the end; a buffer without room for a byte gives 0.
      ASSERT_EQ(file->gets(line, sizeof line), 1) << c.name;
      EXPECT_EQ(line, expected) << c.name;
    }
    EXPECT_EQ(file->gets(line, sizeof line), -1) << c.name;
  }
}

TEST_F(AssetEntryTest, ALineWithANulByteEndsAtItsLineFeedAndTheNextLineFollows) {
  for (const char* name : {"text/nul.txt", "loose/nul.txt"}) {
    RCPtr<AssetFileEntry> file = openEntry(name);
    ASSERT_TRUE(file);
    char line[16];
    ASSERT_EQ(file->gets(line, sizeof line), 1) << name;
    // Compared by length, as the zero byte at index 1 would cut a C string comparison short after
    // the o.
    EXPECT_EQ(std::string(line, 4), std::string("o\0e\n", 4)) << name;
    ASSERT_EQ(file->gets(line, sizeof line), 1) << name;
    EXPECT_STREQ(line, "two\n") << name;
    EXPECT_EQ(file->gets(line, sizeof line), -1) << name;
  }
}

TEST_F(AssetEntryTest, ShortLineBuffersTakeTheLineInParts) {
  for (const char* name : {"text/crlf.txt", "loose/crlf.txt"}) {
    RCPtr<AssetFileEntry> file = openEntry(name);
    ASSERT_TRUE(file);
    char line[4];
    EXPECT_EQ(file->gets(line, 1), 0) << name;  // no room for a byte: nothing read, no end
    EXPECT_EQ(file->eof(), 0) << name;
    // A size of 3 leaves room for two bytes and the terminator. The rest of the line is not
    // dropped: the next call goes on at the e.
    ASSERT_EQ(file->gets(line, 3), 1) << name;
    EXPECT_STREQ(line, "on") << name;
    ASSERT_EQ(file->gets(line, 4), 1) << name;
    // Only the first byte is compared, because what follows differs: a member keeps its carriage
    // return, a loose file loses it.
    EXPECT_EQ(line[0], 'e') << name;
  }
}

TEST_F(AssetEntryTest, AnEmptyMemberIsAtItsEndAtOnce) {
  RCPtr<AssetFileEntry> member = openEntry("data/empty.bin");
  ASSERT_TRUE(member);
  char c;
  EXPECT_EQ(member->read(&c, 1, 1), 0);
  EXPECT_EQ(member->eof(), 1);
  // A second reader, so that the end reached by the first can't be what stops the stream.
  RCPtr<AssetFileEntry> streamed = openEntry("data/empty.bin");
  EXPECT_EQ(streamed->getStream().get(), std::char_traits<char>::eof());
}

TEST_F(AssetEntryTest, LooseFilesSeekReadAndRecoverFromTheEnd) {
  const std::string bytes = numbered(50, 3);
  // Written after the tree was built and still found: the archive names no loose directory, so the
  // file system is asked at lookup.
  put(prefs(), "loose/fifty.bin", bytes);
  RCPtr<AssetFileEntry> file = openEntry("loose/fifty.bin");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 50);
  char buffer[64];
  EXPECT_EQ(file->read(buffer, 4, 20), 12);  // the partial last item is consumed, not counted
  EXPECT_NE(file->eof(), 0);
  // At its end a loose file no longer tells a position, where a member still does. The seek below
  // clears the end and makes tell usable again.
  EXPECT_EQ(file->tell(), -1);
  EXPECT_EQ(file->seek(-10, 2), 0);
  EXPECT_EQ(file->tell(), 40);
  EXPECT_EQ(file->getc(), static_cast<unsigned char>(bytes[40]));
  EXPECT_EQ(file->seek(-42, 1), 1);  // before the start: refused, the position stays
  EXPECT_EQ(file->tell(), 41);
  EXPECT_EQ(file->read(buffer, 0, 5), 0);
}

TEST_F(AssetEntryTest, AClosedEntryIsAtItsEnd) {
  // makeReader leaves the reader closed. Until open is called, both kinds answer as if they stood
  // at their end.
  RCPtr<AssetFileEntry> member = mTree->find("data/hundred.bin")->makeReader();
  RCPtr<AssetFileEntry> loose = mTree->find("loose/crlf.txt")->makeReader();
  for (AssetFileEntry* entry : {member.get(), loose.get()}) {
    char c;
    EXPECT_EQ(entry->eof(), 1);
    EXPECT_EQ(entry->getc(), -1);
    EXPECT_EQ(entry->read(&c, 1, 1), 0);
  }
}

TEST_F(AssetEntryTest, AMissingLooseFileMakesAnInvalidEntry) {
  // The capture must exist first, as the constructor is what logs. It still makes the entry, so
  // callers have to ask isValid.
  qvtest::LogCapture log("e");
  AssetFile file("loose/missing.txt");
  EXPECT_FALSE(file.isValid());
  EXPECT_EQ(file.getName(), "missing.txt");
  EXPECT_TRUE(log.contains("AssetFile::AssetFile(loose/missing.txt): can't read timestamp"));
}

TEST_F(AssetEntryTest, MemberStreamsSeeLikeAFileOfTheirOwn) {
  RCPtr<AssetFileEntry> member = openEntry("data/hundred.bin");
  ASSERT_TRUE(member);
  std::istream& in = member->getStream();
  // Repeated calls give the same stream, so its buffer and position carry over.
  EXPECT_EQ(&in, &member->getStream());
  char buffer[10];
  ASSERT_TRUE(in.read(buffer, 10));
  EXPECT_EQ(std::string(buffer, 10), mHundred.substr(0, 10));
  EXPECT_EQ(member->tell(), 100);  // the stream buffered the whole member

  EXPECT_EQ(static_cast<int>(in.seekg(3).tellg()), 3);  // inside the buffer
  EXPECT_EQ(in.get(), static_cast<unsigned char>(mHundred[3]));
  EXPECT_EQ(member->tell(), 100);  // not read again

  // The get above left the stream at 4, so -4 lands on 0. One step further back is refused.
  EXPECT_EQ(static_cast<int>(in.seekg(-4, std::ios::cur).tellg()), 0);
  EXPECT_FALSE(in.seekg(-1, std::ios::cur));
  // The refused seek set the fail bit, and further seeks would fail until it is cleared.
  in.clear();
  // Position 100, just after the last byte, is the furthest allowed; 101 is refused.
  EXPECT_FALSE(in.seekg(101));
  in.clear();
  ASSERT_TRUE(in.seekg(100));
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
  in.clear();
  EXPECT_EQ(static_cast<int>(in.seekg(-1, std::ios::end).tellg()), 99);
  EXPECT_EQ(in.get(), static_cast<unsigned char>(mHundred[99]));
  in.clear();
  EXPECT_FALSE(in.unget().unget());  // putting back before the buffer fails, it does not fake success
}

TEST_F(AssetEntryTest, AStreamSeekHonoursReadsMadeAroundIt) {
  RCPtr<AssetFileEntry> member = openEntry("data/hundred.bin");
  ASSERT_TRUE(member);
  char buffer[10];
  // Moves the member to 10 before the stream exists. A stream that took its start for 0 would see
  // seekg(0) as no move and answer byte 10.
  member->read(buffer, 1, 10);
  std::istream& in = member->getStream();
  ASSERT_TRUE(in.seekg(0));
  EXPECT_EQ(in.get(), static_cast<unsigned char>(mHundred[0]));
}

}  // namespace
