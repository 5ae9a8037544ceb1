/*
 * Exercises a file layer that hands out integer handles and takes most arguments by pointer.
 * Handles on one file share a stream, yet each keeps its own position, and the stream closes with
 * the last of them; 0 stands for a failed open. The fixture writes a 200-byte file and closes in
 * TearDown whatever is still on its list. A test that closes a handle itself must therefore take
 * it off the list with forget, or it would be closed twice.
 */
#include "AssetFixture.h"
#include "assets/QvFile.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>

using qvtest::AssetTest;
using qvtest::LogCapture;

namespace {

class QvFileTest : public AssetTest {
protected:
  void SetUp() override {
    AssetTest::SetUp();
    // Each byte's value is its offset, and 200 stays below 256, so no value repeats and a wrong
    // position shows at once.
    for (int i = 0; i < 200; ++i) mBytes += static_cast<char>(i);
    mPath = put(prefs(), "modules/shared.bin", mBytes);
  }
  // Closes what a test opened, so no stream outlives it.
  void TearDown() override {
    for (int handle : mOpened) Qvfclose(&handle);
    AssetTest::TearDown();
  }
  int openTracked(const std::string& path, const char* mode = "rb") {
    const int handle = Qvfopen(path.c_str(), mode);
    // A failed open gives 0, which must not reach the closing loop.
    if (handle != 0) mOpened.push_back(handle);
    return handle;
  }
  // The handle must be on the list, since erasing at end() is undefined.
  void forget(int handle) { mOpened.erase(std::find(mOpened.begin(), mOpened.end(), handle)); }
  // Seeks from the start first, so the handle's earlier position does not matter, and leaves it
  // behind the last byte read. The result is cut to the bytes that came, so a read at the end of
  // the file gives a shorter string.
  static std::string readAt(int handle, int offset, int count) {
    Qvfseek(&handle, &offset, &kQvfSeekSet);
    std::string buffer(count, '\0');
    const unsigned one = 1;
    const int got = Qvfread(&buffer[0], &one, &count, &handle);
    buffer.resize(got);
    return buffer;
  }

  std::string mBytes;
  std::string mPath;
  std::vector<int> mOpened;
};

TEST_F(QvFileTest, HandlesOnOneFileShareItsStreamButNotTheirPositions) {
  LogCapture log("M");
  const int first = openTracked("modules/shared.bin");
  const int second = openTracked("modules/shared.bin");
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  EXPECT_NE(first, second);
  EXPECT_TRUE(log.contains("Qvfopen(modules/shared.bin,rb): found existing instance, handle " + std::to_string(first)));

  // Reading through the second handle moves the shared stream to 100 + 12 = 112. The first must
  // still stand at 0 and, further down, read bytes 0 to 3.
  EXPECT_EQ(readAt(second, 100, 12), mBytes.substr(100, 12));
  EXPECT_EQ(Qvftell(&first), 0);
  EXPECT_EQ(Qvftell(&second), 112);
  const unsigned one = 1;
  const int four = 4;
  char buffer[4];
  ASSERT_EQ(Qvfread(buffer, &one, &four, &first), 4);
  EXPECT_EQ(std::string(buffer, 4), mBytes.substr(0, 4));
  EXPECT_EQ(Qvfgetc(&second), 112);
  EXPECT_EQ(Qvfsize(&first), 200);
  EXPECT_EQ(Qvfsize(&second), 200);
}

TEST_F(QvFileTest, TheStreamClosesWithItsLastHandle) {
  const int first = openTracked("modules/shared.bin");
  const int second = openTracked("modules/shared.bin");
  LogCapture log("M");
  forget(first);
  EXPECT_EQ(Qvfclose(&first), 0);
  // The count of 2 includes the handle being closed.
  EXPECT_TRUE(log.contains("Qvfclose(" + std::to_string(first) +
                           "): closing one of 2 remaining instances of modules/shared.bin"));
  EXPECT_EQ(readAt(second, 50, 3), mBytes.substr(50, 3));  // still open for the other
  forget(second);
  EXPECT_EQ(Qvfclose(&second), 0);
  EXPECT_TRUE(log.contains("closing last instance of modules/shared.bin"));

  // The lowest closed record is taken again.
  log.clear();
  const int again = openTracked("modules/shared.bin");
  EXPECT_EQ(again, std::min(first, second));
  EXPECT_TRUE(log.contains("reusing closed handle " + std::to_string(again)));
}

TEST_F(QvFileTest, ClosingAClosedHandleIsReportedAndIgnored) {
  qvtest::AssertRecorder asserts;
  int handle = openTracked("modules/shared.bin");
  forget(handle);
  Qvfclose(&handle);
  // The second close also answers 0, as a good one does; only the assertion tells them apart.
  EXPECT_EQ(Qvfclose(&handle), 0);
  EXPECT_TRUE(asserts.fired("rawhandle"));
  int never = 0;
  EXPECT_EQ(Qvfgetc(&never), -1);  // reads on no handle fail instead of reaching past the table
  // One assertion comes from the double close and one from reading on handle 0, so the first,
  // proper close raised none.
  EXPECT_EQ(asserts.count(), 2u);
}

TEST_F(QvFileTest, SeeksTakeOneTwoAndThreeAndRefuseBadPositions) {
  int handle = openTracked("modules/shared.bin");
  // With 200 bytes and a start at 10, the accepted seeks land at 10 + 5 = 15 and 200 - 5 = 195.
  // Both 10 - 11 and 200 - 201 give -1, before the start, so they answer 1 and leave the position
  // at 10. The whence values 0 and 4 are refused too.
  struct Case {
    int start, offset, whence, answer, position;
  } cases[] = {
      {10, 5, kQvfSeekSet, 0, 5},    {10, 5, kQvfSeekCur, 0, 15},  {10, -5, kQvfSeekEnd, 0, 195},
      {10, 300, kQvfSeekSet, 0, 300},  // past the end is a position; the read comes up short
      {10, 5, 0, 1, 10},             {10, 5, 4, 1, 10},            {10, -1, kQvfSeekSet, 1, 10},
      {10, -11, kQvfSeekCur, 1, 10}, {10, -201, kQvfSeekEnd, 1, 10},
  };
  for (const Case& c : cases) {
    Qvfseek(&handle, &c.start, &kQvfSeekSet);
    EXPECT_EQ(Qvfseek(&handle, &c.offset, &c.whence), c.answer) << c.offset << " whence " << c.whence;
    EXPECT_EQ(Qvftell(&handle), c.position) << c.offset << " whence " << c.whence;
  }
}

TEST_F(QvFileTest, EndOfFileStaysUntilTheNextOpen) {
  int handle = openTracked("modules/shared.bin");
  // Ten bytes are asked for at 195 but five are left. Coming up short is what sets the end-of-file
  // mark, and the position stops at 200.
  EXPECT_EQ(readAt(handle, 195, 10), mBytes.substr(195));
  EXPECT_EQ(Qvfeof(&handle), 1);
  EXPECT_EQ(Qvftell(&handle), 200);
  Qvfrewind(&handle);
  EXPECT_EQ(Qvftell(&handle), 0);
  // Rewinding moves the position but leaves the mark set, unlike the standard rewind().
  EXPECT_EQ(Qvfeof(&handle), 1);
  const int fresh = openTracked("modules/shared.bin");
  EXPECT_EQ(Qvfeof(&fresh), 0);
  // Here 0 is the value of the file's first byte; a failed read would give -1.
  EXPECT_EQ(Qvfgetc(&handle), 0);
}

TEST_F(QvFileTest, ZeroSizedOrNegativeReadsReadNothing) {
  int handle = openTracked("modules/shared.bin");
  char buffer[8];
  const unsigned zero = 0;
  const unsigned one = 1;
  const int four = 4;
  const int negative = -4;
  EXPECT_EQ(Qvfread(buffer, &zero, &four, &handle), 0);
  EXPECT_EQ(Qvfread(buffer, &one, &negative, &handle), 0);
  EXPECT_EQ(Qvftell(&handle), 0);
  EXPECT_EQ(Qvfeof(&handle), 0);
}

TEST_F(QvFileTest, LinesAdvanceByTheTextRead) {
  put(prefs(), "text/lines.txt", "first\nsecond line\n");
  int handle = openTracked("text/lines.txt");
  char buffer[32];
  const int size = sizeof buffer;
  ASSERT_NE(Qvfgets(buffer, &size, &handle), nullptr);
  EXPECT_STREQ(buffer, "first\n");
  // The position counts the newline too: "first\n" is 6 bytes and "second line\n" 12, which makes
  // 18 in the end. The call that finds no more text leaves it there.
  EXPECT_EQ(Qvftell(&handle), 6);
  ASSERT_NE(Qvfgets(buffer, &size, &handle), nullptr);
  EXPECT_STREQ(buffer, "second line\n");
  EXPECT_EQ(Qvfgets(buffer, &size, &handle), nullptr);
  EXPECT_EQ(Qvftell(&handle), 18);
}

TEST_F(QvFileTest, ReadsLookInPreferencesThenDataThenWorkingDirectory) {
  put(data(), "text/where.txt", "data");
  int handle = openTracked("text/where.txt");
  EXPECT_EQ(readAt(handle, 0, 4), "data");
  // This copy is made after the first open, which therefore had to fall back to the data folder.
  put(prefs(), "text/where.txt", "prefs");
  const int prefsHandle = openTracked(std::string(prefs()) + "/text/where.txt");  // an absolute path as it stands
  EXPECT_EQ(readAt(prefsHandle, 0, 5), "prefs");

  LogCapture log("M");
  EXPECT_EQ(Qvfopen("text/nowhere.txt", "rb"), 0);
  EXPECT_TRUE(log.contains("Qvfopen(text/nowhere.txt,rb): fopen() failed."));
}

TEST_F(QvFileTest, WritesGoToThePreferencesDirectoryOnly) {
  put(data(), "text/out.txt", "data copy");
  // This gives the preferences directory a text folder for the new file to land in.
  put(prefs(), "text/other.txt", "");
  const int handle = openTracked("text/out.txt", "wb");
  ASSERT_NE(handle, 0);
  Qvfclose(&handle);
  forget(handle);
  EXPECT_TRUE(qvtest::fileExists(prefs() + "/text/out.txt"));
  // A file of that name in the data folder must not draw the write to itself, nor be emptied by
  // the "wb" mode.
  EXPECT_EQ(qvtest::readFile(data() + "/text/out.txt"), "data copy");
}

}  // namespace
