/*
 * Exercises an index-addressed table of named values and the free function that grows a string
 * list in the same manner. Entries are placed by index or appended, then read back by index or
 * looked up by name. The reading paths differ on a bad index: reading the value logs a line and
 * throws, while reading the name quietly gives an empty string.
 */
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/NameTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(NameTable, SetGrowsTheTableWithUnnamedDefaults) {
  NameTable<int> table;
  table.set(5, "x", 42);
  ASSERT_EQ(table.size(), 6);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(table.getName(i), "");
    EXPECT_EQ(table.at(i), 0);
  }
  EXPECT_EQ(table.getName(5), "x");
  EXPECT_EQ(table.at(5), 42);

  table.set(2, "y", 7);
  EXPECT_EQ(table.size(), 6);
  EXPECT_EQ(table.getName(2), "y");
  EXPECT_EQ(table.at(2), 7);
  // append returns the index of the new entry, which is the size before the call, so the table
  // holds 7 entries from here on.
  EXPECT_EQ(table.append("z", 9), 6);

  qvtest::AssertRecorder asserts;
  table.set(-1, "bad", 1);
  EXPECT_TRUE(asserts.fired("index >= 0"));
  EXPECT_EQ(table.size(), 7);
}

namespace {

// A value that counts how often tables copy or move it.
struct Counted {
  static inline long sTransfers = 0;
  Counted() = default;
  Counted(const Counted&) { ++sTransfers; }
  Counted(Counted&&) noexcept { ++sTransfers; }
  Counted& operator=(const Counted&) {
    ++sTransfers;
    return *this;
  }
  Counted& operator=(Counted&&) noexcept {
    ++sTransfers;
    return *this;
  }
};

}  // namespace

// A class file's loader fills method tables one index after the other, up
// to 65536 entries: the entries are copied a few times in all, not once per
// new entry.
TEST(NameTable, SetOneIndexAfterTheOtherCopiesInLinearTime) {
  constexpr int kEntries = 20000;
  NameTable<Counted> table;
  Counted::sTransfers = 0;
  for (int i = 0; i < kEntries; ++i) table.set(i, "", Counted());
  EXPECT_EQ(table.size(), kEntries);
  // The bound of 80000 leaves room for handing each value in and for regrowth in growing steps.
  // Regrowth by one entry at a time would move about 20000 * 19999 / 2 values, some 200 million.
  EXPECT_LT(Counted::sTransfers, 4L * kEntries);
}

TEST(NameTable, BadIndexesThrowAfterTheirLine) {
  qvtest::LogCapture log("e");
  NameTable<int> table;
  table.set(2, "c", 3);
  // Three entries make 0 to 2 valid, so -1 and 3 are the nearest bad indexes on either side.
  for (int index : {-1, 3}) {
    log.clear();
    EXPECT_THROW(table.at(index), nametableIndexRange) << index;
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0], "NameTable::validIndex(" + std::to_string(index) + ") out of range 0 .. 3.");
    log.clear();
    EXPECT_EQ(table.getName(index), "");
    EXPECT_TRUE(log.text().empty());
  }
  const NameTable<int>& constant = table;
  EXPECT_THROW(constant.at(7), nametableError);
}

TEST(NameTable, FindIgnoresCaseAndTakesTheFirstMatch) {
  NameTable<int> table;
  table.append("Speed", 1);
  table.append("wheel", 2);
  table.append("Wheel", 3);
  EXPECT_EQ(table.find("WHEEL"), 1);
  EXPECT_EQ(table.find("wheel"), 1);
  EXPECT_EQ(table.find("speed"), 0);
  EXPECT_EQ(table.find("whee"), -1);
  EXPECT_EQ(table.find(""), -1);
}

TEST(NameTable, SetStringAtGrowsTheList) {
  std::vector<std::string> list;
  setStringAt(list, 3, "four");
  EXPECT_EQ(list, (std::vector<std::string>{"", "", "", "four"}));
  setStringAt(list, 1, "two");
  EXPECT_EQ(list, (std::vector<std::string>{"", "two", "", "four"}));
}
