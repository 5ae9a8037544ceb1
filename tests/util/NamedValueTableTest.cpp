/*
 * Exercises a table that keeps values under text names, the hash of those names, and the tables
 * shared by the whole process. For an unknown name find gives a null pointer, while get throws
 * with the name as its message; for a known one both give access to the stored value itself.
 */
#include "support/LogCapture.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

#include <string>

TEST(NamedValueHash, Values) {
  // The hashes agree with multiplying by 64, adding the next char as a signed number and reducing
  // modulo 101111. For aAA that is (97 * 64 + 65) * 64 + 65 = 401537, less 3 * 101111 = 98204. The
  // byte 0xff counts as -1.
  struct Case {
    const char* name;
    int32_t hash;
  } cases[] = {
      {"", 0}, {"a", 97}, {"ab", 97 * 64 + 98}, {"aAA", 98204}, {"ylx", 98204}, {"eeQf", 0}, {"\xff", -1}, {"\xff\xff", -65},
  };
  for (const Case& c : cases) EXPECT_EQ(namedValueHash(c.name), c.hash) << c.name;
  std::string longName(10000, '\x80');  // every byte negative: the hash stays inside the modulus
  int32_t h = namedValueHash(longName.c_str());
  // A C++ remainder takes the sign of the dividend, so negative sums end between -101110 and 0.
  EXPECT_GT(h, -101111);
  EXPECT_LE(h, 0);
}

TEST(NamedValueTable, UnknownNamesAreNotFoundAndNotEntered) {
  NamedValueTable<bool> flags;
  EXPECT_EQ(flags.find("drawDebugHUD"), nullptr);
  try {
    flags.get("drawDebugHUD");
    FAIL() << "no domain_error";
  } catch (const std::domain_error& e) {
    EXPECT_STREQ(e.what(), "drawDebugHUD");
  }
  // A failed lookup must not leave an empty entry behind, as operator[] of std::map would.
  EXPECT_EQ(flags.size(), 0u);
}

TEST(NamedValueTable, SetEntersThenOverwrites) {
  NamedValueTable<std::string> texts;
  texts.set("version", "1.0");
  EXPECT_EQ(texts.get("version"), "1.0");
  texts.set("version", "1.1");
  EXPECT_EQ(texts.get("version"), "1.1");
  EXPECT_EQ(texts.size(), 1u);

  // The name is matched by its text, not by the pointer it was entered with.
  std::string sameText = "version";
  ASSERT_NE(texts.find(sameText.c_str()), nullptr);
  EXPECT_EQ(*texts.find(sameText.c_str()), "1.1");

  texts.get("version") += "b";  // changed in place
  EXPECT_EQ(texts.get("version"), "1.1b");

  texts.set("", "empty name");
  EXPECT_EQ(texts.get(""), "empty name");
}

TEST(NamedValueTable, NamesSharingAHashKeepValuesOfTheirOwn) {
  qvtest::LogCapture log("ew");
  NamedValueTable<int32_t> counts;
  ASSERT_EQ(namedValueHash("aAA"), namedValueHash("ylx"));
  ASSERT_EQ(namedValueHash(""), namedValueHash("eeQf"));
  counts.set("aAA", 5);
  EXPECT_EQ(counts.find("ylx"), nullptr) << "a shared hash alone finds nothing";
  EXPECT_THROW(counts.get("ylx"), std::domain_error);
  counts.set("ylx", 9);
  counts.set("", 1);
  counts.set("eeQf", 2);
  EXPECT_EQ(counts.get("aAA"), 5);
  EXPECT_EQ(counts.get("ylx"), 9);
  EXPECT_EQ(counts.get(""), 1);
  EXPECT_EQ(counts.get("eeQf"), 2);
  counts.get("ylx") = 10;  // changed in place, the other name untouched
  EXPECT_EQ(counts.get("aAA"), 5);
  EXPECT_EQ(counts.size(), 4u);
  EXPECT_EQ(log.text(), "");
}

TEST(NamedValueTable, TheProcessTablesAreSeparate) {
  // These entries stay in the process tables after the test ends, hence a name peculiar to this
  // test.
  namedFlags().set("nvtTestName", true);
  namedNumbers().set("nvtTestName", -1.0f);
  EXPECT_TRUE(namedFlags().get("nvtTestName"));
  EXPECT_EQ(namedNumbers().get("nvtTestName"), -1.0f);
  EXPECT_EQ(namedTexts().find("nvtTestName"), nullptr);
  EXPECT_EQ(namedCounts().find("nvtTestName"), nullptr);
  EXPECT_EQ(namedGLParams().find("nvtTestName"), nullptr);
  EXPECT_EQ(&namedCounts(), &namedCounts());
  EXPECT_NE(&namedCounts(), &namedGLParams());
}
