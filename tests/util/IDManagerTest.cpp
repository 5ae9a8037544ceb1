/*
 * Checks how IDs are handed out from a bounded range, released, searched for after a wrap and
 * looked up in both directions. Most tests use a range of three or five IDs, so a few ints fill it
 * and each expected ID can be counted by hand. The ints serve purely as addresses; their values
 * play no part. Log text and assertion text are compared as well, so rewording a message in the
 * manager breaks these tests.
 */
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/IDManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using SmallIDs = IDManager<int16_t, int>;

const char* const kWrapLine = "IDManager(small)::create: ID has wrapped from 5 to 1; entering search mode";

}  // namespace

TEST(IDManager, CountsUpFromTheFirstIDAndFindsObjectsAgain) {
  int a = 0, b = 0;
  SmallIDs ids("small", 1, 5);
  EXPECT_EQ(ids.create(&a), 1);
  EXPECT_EQ(ids.create(&b), 2);
  EXPECT_EQ(ids.lookup(1), &a);
  EXPECT_EQ(ids.lookup(2), &b);
  EXPECT_EQ(ids.count(), 2u);

  // A released ID comes back only when the counter reaches it again.
  ids.release(1);
  EXPECT_FALSE(ids.isValid(1));
  // The counter stands at 3, so the freed 1 is passed over for now.
  EXPECT_EQ(ids.create(&a), 3);
}

TEST(IDManager, UnknownIDsAreReportedByAssertion) {
  int a = 0;
  SmallIDs ids("small", 1, 5);
  ids.create(&a);
  qvtest::AssertRecorder asserts;
  // In turn: zero, a negative number, the next ID not yet handed out, and one above the range.
  for (int16_t id : {int16_t(0), int16_t(-1), int16_t(2), int16_t(9)}) {
    asserts.clear();
    EXPECT_EQ(ids.lookup(id), nullptr) << id;
    EXPECT_TRUE(asserts.fired("found != mContainer.end()")) << id;
  }
  asserts.clear();
  ids.release(4);
  EXPECT_TRUE(asserts.fired("found != mMap.end()"));
  // The refused release must leave the one real entry in place.
  EXPECT_EQ(ids.count(), 1u);
  EXPECT_EQ(ids.find(4), nullptr);
}

TEST(IDManager, WrapsAndThenSkipsIDsInUse) {
  qvtest::LogCapture log("e");
  std::vector<int> objects(8);
  SmallIDs ids("small", 1, 5);
  for (int i = 0; i < 5; ++i) ids.create(&objects[i]);
  ids.release(2);
  ids.release(4);
  // With 1 to 5 used up the counter wraps to 1, finds it taken and settles on 2.
  EXPECT_EQ(ids.create(&objects[5]), 2);
  EXPECT_EQ(log.lines(), std::vector<std::string>{kWrapLine});
  log.clear();
  EXPECT_EQ(ids.create(&objects[6]), 4);  // searches on from 2, no wrap
  EXPECT_TRUE(log.lines().empty());
  ids.release(2);
  // After 4 the search finds 5 taken, wraps, passes 1 and reaches 2.
  EXPECT_EQ(ids.create(&objects[7]), 2);  // every wrap is logged
  EXPECT_EQ(log.lines(), std::vector<std::string>{kWrapLine});
}

TEST(IDManager, TheIDHandedOutLastIsTriedBeforeGivingUp) {
  std::vector<int> objects(4);
  SmallIDs ids("small", 1, 3);
  for (int i = 0; i < 3; ++i) ids.create(&objects[i]);
  ids.release(3);
  // The search passes 1 and 2 and must still test 3, its own starting point, before calling the
  // range full.
  EXPECT_EQ(ids.create(&objects[3]), 3);
  EXPECT_EQ(ids.lookup(3), &objects[3]);
}

TEST(IDManager, ClassIDsWrapAtTheTopOfTheSignedRange) {
  qvtest::LogCapture log("e");
  // One object for each positive int16_t value. The range ends at the type's maximum, so the
  // counter has to wrap without stepping to 32768, which the type cannot hold.
  std::vector<int> objects(32767);
  IDManager<int16_t, int> ids("VmClassID", 1, 32767);
  for (int& object : objects) ids.create(&object);
  EXPECT_EQ(ids.lookup(32767), &objects.back());
  ids.release(100);
  int late = 0;
  EXPECT_EQ(ids.create(&late), 100);
  EXPECT_TRUE(log.contains("IDManager(VmClassID)::create: ID has wrapped from 32767 to 1; entering search mode"));
}

TEST(IDManager, AFullRangeAnswersTheNullIDAndEntersNothing) {
  qvtest::LogCapture log;
  std::vector<int> objects(4);
  SmallIDs ids("tiny", 1, 3);
  for (int i = 0; i < 3; ++i) ids.create(&objects[i]);
  EXPECT_EQ(ids.create(&objects[3]), SmallIDs::kNullID);
  EXPECT_TRUE(log.contains("IDManager(tiny)::create: ID space (1 to 3) entirely consumed!!"));
  EXPECT_EQ(ids.count(), 3u);
  // The failed create must not have replaced an existing entry with the fourth object.
  for (int16_t id = 1; id <= 3; ++id) EXPECT_EQ(ids.find(id), &objects[id - 1]);
  // The next ID freed is found again.
  ids.release(2);
  EXPECT_EQ(ids.create(&objects[3]), 2);
}

TEST(IDManager, FindsTheIDOfAnObjectAndStartsOverWhenCleared) {
  int a = 0, b = 0, stranger = 0;
  SmallIDs ids("small", 1, 5);
  ids.create(&a);
  ids.create(&b);
  EXPECT_EQ(ids.find(&b), 2);
  EXPECT_EQ(ids.find(&stranger), SmallIDs::kNullID);
  EXPECT_EQ(ids.find(static_cast<int*>(nullptr)), SmallIDs::kNullID) << "free slots hold no object";
  ids.release(2);
  EXPECT_EQ(ids.find(&b), SmallIDs::kNullID);
  EXPECT_EQ(ids.find(int16_t{1}), &a) << "the lookup by ID beside it";

  ids.clear();
  EXPECT_EQ(ids.count(), 0u);
  EXPECT_FALSE(ids.isValid(1));
  // Without a reset of the counter this would be 3.
  EXPECT_EQ(ids.create(&b), 1) << "the first ID again";
}
