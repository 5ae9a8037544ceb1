/*
 * Checks how the set of reserved words is put together from the words built in and an optional
 * text file in the data directory. The fixture gives its tests a fresh data folder, so there the
 * file exists only after writeWords, which the tests call before they build ReservedWords. The
 * last test looks at the real game folder instead.
 */
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"
#include "vm/ReservedWords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// Points the data directory at a fresh folder for the test; the test main
// works the program's own paths out again before the next test.
class ReservedWordsTest : public testing::Test {
protected:
  void SetUp() override {
    mDataDir = qvtest::makeTempDir("qvdata");
    // Has to be set before vesk_initpaths, which works out the data directory from it.
    setenv("QUINTAVER_DATA", mDataDir.c_str(), 1);
    vesk_initpaths("qv_vm_tests");
  }
  void TearDown() override { unsetenv("QUINTAVER_DATA"); }

  void writeWords(const std::string& contents) {
    mkdir((mDataDir + "/text").c_str(), 0700);
    ASSERT_TRUE(qvtest::writeFile(mDataDir + "/" + ReservedWords::kFileName, contents));
  }

  std::string mDataDir;
};

}  // namespace

TEST_F(ReservedWordsTest, WithoutTheFileOnlyTheLanguageWordsAreReserved) {
  ASSERT_EQ(std::string(vesk_getdatadir()), mDataDir);
  ReservedWords words;
  EXPECT_EQ(words.getWords().size(), 68u);
  for (const char* word : {"while", "mod", "weapon", "xyangle", "hbound"}) EXPECT_TRUE(words.isReserved(word)) << word;
  // The lookup minds the case, so a language word in capitals is not reserved.
  for (const char* word : {"While", "WHILE", "Racer", ""}) EXPECT_FALSE(words.isReserved(word)) << word;
}

TEST_F(ReservedWordsTest, TheFileAddsWordsSeparatedByBlanksCommasAndSemicolons) {
  // Covers a CRLF line end, a line dropped whole because of its #, blanks around words and a last
  // line without a line end. Of the six words left, while is already among the 68, so five are
  // added.
  writeWords("foo, bar;baz\r\n# hidden words\n  while spaced  \nlast");
  ReservedWords words;
  for (const char* word : {"foo", "bar", "baz", "spaced", "last"}) EXPECT_TRUE(words.isReserved(word)) << word;
  for (const char* word : {"#", "hidden", "words", "bar;baz", "foo,"}) EXPECT_FALSE(words.isReserved(word)) << word;
  EXPECT_EQ(words.getWords().size(), 68u + 5u);  // while is held once
}

TEST_F(ReservedWordsTest, AnEmptyFileAddsNothing) {
  writeWords("");
  EXPECT_EQ(ReservedWords().getWords().size(), 68u);
}

TEST(ReservedWordsData, TheGameShipsTheWordFile) {
  EXPECT_TRUE(qvtest::fileExists(qvtest::gameDir() + "/" + ReservedWords::kFileName));
}
