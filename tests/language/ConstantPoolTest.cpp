/*
 * Checks how constants are pooled, ordered, numbered and sorted into chunks. Adding a constant
 * finds or makes an entry and counts the use; assignIndices then ranks the entries by use, which
 * is why it runs after the adds. The last test skips the pool and sends constants with given
 * indexes straight to a ConstantChunkSet.
 */
#include "assets/OutVMF.h"
#include "assets/VmfConstantWriters.h"
#include "language/Constant.h"
#include "language/ConstantPool.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(ConstantPool, EqualConstantsShareOneCountedEntry) {
  ConstantPool pool;
  ConstantPool::handle first = pool.add(100000);
  pool.add(100000);
  ConstantPool::handle third = pool.add(100000);
  EXPECT_EQ(first.entry(), third.entry());
  // The discarded results still count: a use belongs to the entry and does not end with its
  // handle.
  EXPECT_EQ(third.useCount(), 3u);
  // Integers, floats and strings are entries of their own even when equal
  // as numbers or prefixes.
  pool.add(100000.0f);
  pool.add(std::string("ab"));
  pool.add(std::string("abc"));
  EXPECT_EQ(pool.size(), 4u);
  EXPECT_EQ(pool.add(100000.0f).text(), "100000");
  EXPECT_EQ(pool.add(std::string("ab")).text(), "\"ab\"");
  EXPECT_EQ(pool.add(-7).text(), "-7");
  EXPECT_EQ(pool.add(0.1f).text(), "0.1");
}

TEST(ConstantPool, TheOrderPutsIntegersFloatsThenStringsAndPrefixesFirst) {
  struct Case {
    std::unique_ptr<ConstantBase> a, b;
  };
  // Each pair is checked both ways, so an order that called both sides smaller would fail too. The
  // pairs are pushed one by one because unique_ptr cannot be copied out of an initializer list.
  std::vector<Case> lessCases;
  lessCases.push_back({std::make_unique<Constant<int32_t>>(INT32_MAX), std::make_unique<Constant<float>>(-1e30f)});
  lessCases.push_back({std::make_unique<Constant<float>>(1e30f), std::make_unique<ConstantString>("")});
  lessCases.push_back({std::make_unique<Constant<int32_t>>(-5), std::make_unique<Constant<int32_t>>(3)});
  lessCases.push_back({std::make_unique<ConstantString>("ab"), std::make_unique<ConstantString>("abc")});
  // Characters compare as unsigned bytes: 'z' is 0x7A and comes before 0xE9, which would be
  // negative as a signed char.
  lessCases.push_back({std::make_unique<ConstantString>("z"), std::make_unique<ConstantString>("\xE9")});
  lessCases.push_back({std::make_unique<Constant<float>>(-0.0f), std::make_unique<Constant<float>>(0.0f)});
  lessCases.push_back({std::make_unique<Constant<float>>(-2.0f), std::make_unique<Constant<float>>(1.0f)});
  for (const Case& c : lessCases) {
    EXPECT_TRUE(c.a->less(*c.b)) << c.a->text() << " < " << c.b->text();
    EXPECT_FALSE(c.b->less(*c.a)) << c.b->text() << " < " << c.a->text();
  }
}

TEST(ConstantPool, NaNAndNegativeZeroAreEntriesOfTheirOwn) {
  ConstantPool pool;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ConstantPool::handle n1 = pool.add(nan);
  pool.add(1.0f);
  pool.add(-0.0f);
  pool.add(0.0f);
  // NaN is unequal even to itself, so plain float comparison would not find the first entry again.
  // The four entries are NaN, 1, -0 and 0.
  ConstantPool::handle n2 = pool.add(nan);
  EXPECT_EQ(n1.entry(), n2.entry());
  EXPECT_EQ(n2.useCount(), 2u);
  EXPECT_EQ(pool.size(), 4u);
}

TEST(ConstantPool, NumbersByFallingUseSoTheMostUsedGetShortIndexes) {
  ConstantPool pool;
  for (int i = 0; i < 300; ++i) pool.add(1000 + i);
  // 1299 is the last value the loop added, so this is its second use and not a 301st entry. That
  // alone moves it from the end to index 0.
  ConstantPool::handle hot = pool.add(1299);
  std::vector<ConstantPool::Entry*> sorted;
  ASSERT_TRUE(pool.assignIndices(sorted));
  ASSERT_EQ(sorted.size(), 300u);
  EXPECT_EQ(hot.index(), 0);
  for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i]->mIndex, i);
  size_t shortIndexes = 0;
  for (const ConstantPool::Entry* entry : sorted) shortIndexes += entry->mIndex < 256;
  EXPECT_EQ(shortIndexes, 256u);
}

TEST(ConstantPool, RefusesMoreEntriesThanAnIndexAddresses) {
  qvtest::LogCapture log("e");
  ConstantPool pool;
  // The loop includes the limit and so adds one entry too many, 65537 in all. On failure the
  // output list stays empty.
  for (int32_t i = 0; i <= static_cast<int32_t>(ConstantPool::kMaxEntries); ++i) pool.add(i);
  std::vector<ConstantPool::Entry*> sorted;
  EXPECT_FALSE(pool.assignIndices(sorted));
  EXPECT_TRUE(sorted.empty());
  EXPECT_TRUE(log.contains("ConstantPool::assignIndices(): 65537 constants"));
}

TEST(ConstantPool, StringsGoToTheShortOrLongListByLength) {
  OutVMF file;
  ConstantChunkSet chunks(file);
  // 255 characters is the longest text a one-byte length can describe; one more goes to the long
  // list. The second argument is the index stored with the entry.
  ConstantString(std::string(255, 's')).addToChunks(chunks, 1);
  ConstantString(std::string(256, 'l')).addToChunks(chunks, 2);
  Constant<int32_t>(9).addToChunks(chunks, 3);
  Constant<float>(2.5f).addToChunks(chunks, 4);
  ASSERT_EQ(chunks.mShortStrings.entries().size(), 1u);
  EXPECT_EQ(chunks.mShortStrings.entries()[0].mID, 1);
  ASSERT_EQ(chunks.mLongStrings.entries().size(), 1u);
  EXPECT_EQ(chunks.mLongStrings.entries()[0].mID, 2);
  EXPECT_EQ(chunks.mIntegers.values(), std::vector<int32_t>{9});
  EXPECT_EQ(chunks.mFloatIDs.values(), std::vector<uint16_t>{4});

  qvtest::AssertRecorder asserts;
  // A string held by the plain template asserts and adds nothing, so the short list keeps its
  // single entry.
  Constant<std::string>("plain").addToChunks(chunks, 5);
  EXPECT_TRUE(asserts.fired("NULL == \"Don't instantiate Constant<string>; use ConstantString instead\""));
  EXPECT_EQ(chunks.mShortStrings.entries().size(), 1u);
}

}  // namespace
