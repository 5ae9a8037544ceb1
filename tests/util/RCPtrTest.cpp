/*
 * Checks reference counting with the count kept inside the object: handles raise and lower it, and
 * the object is deleted when its last reference goes. Test objects report their destruction to a
 * counter outside themselves, so it can be read after they are gone.
 */
#include "util/RCObject.h"
#include "util/RCPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts its own deletions.
class Counted : public RCObject {
public:
  explicit Counted(int* deletions) : mDeletions(deletions) {}
  ~Counted() override { ++*mDeletions; }

private:
  // Belongs to the test and has to outlive the objects. A copied object shares it.
  int* mDeletions;
};

}  // namespace

TEST(RCPtr, CountsFollowTheHandles) {
  int deletions = 0;
  Counted* object = new Counted(&deletions);
  // A new object starts at 0, and the first handle makes it 1.
  EXPECT_EQ(object->getRefCount(), 0);
  {
    RCPtr<Counted> first(object);
    EXPECT_EQ(object->getRefCount(), 1);
    {
      RCPtr<Counted> second(first);
      EXPECT_EQ(object->getRefCount(), 2);
      EXPECT_TRUE(second == first);
      EXPECT_TRUE(second == object);
    }
    EXPECT_EQ(object->getRefCount(), 1);
    EXPECT_EQ(deletions, 0);
  }
  EXPECT_EQ(deletions, 1);
}

TEST(RCPtr, AssignmentMovesTheReference) {
  int deletions = 0;
  Counted* a = new Counted(&deletions);
  Counted* b = new Counted(&deletions);
  RCPtr<Counted> p(a);
  RCPtr<Counted> q(b);
  // With a count of 1, releasing the old object before adding the new reference would delete the
  // very object being assigned. The same holds for the raw pointer below.
  p = p;
  EXPECT_EQ(a->getRefCount(), 1);
  p = a;
  EXPECT_EQ(a->getRefCount(), 1);
  p = q;  // a loses its last reference
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(b->getRefCount(), 2);
  q = nullptr;
  EXPECT_EQ(b->getRefCount(), 1);
  EXPECT_TRUE(q == nullptr);
  EXPECT_EQ(p.get(), b);
}

TEST(RCPtr, NullHandlesTouchNoObject) {
  RCPtr<Counted> empty;
  RCPtr<Counted> copy(empty);
  RCPtr<Counted> assigned;
  assigned = copy;
  assigned = nullptr;
  EXPECT_FALSE(empty);
  EXPECT_TRUE(copy == nullptr);
  EXPECT_EQ(assigned.get(), nullptr);
}

TEST(RCPtr, ContainersKeepTheirObjectsAlive) {
  int deletions = 0;
  std::vector<RCPtr<Counted>> all;
  // Old and new handles overlap during regrowth, so the counts return to 1 without reaching 0.
  for (int i = 0; i < 20; ++i) all.push_back(new Counted(&deletions));  // regrowth copies handles
  EXPECT_EQ(deletions, 0);
  for (const RCPtr<Counted>& p : all) EXPECT_EQ(p->getRefCount(), 1);
  all.erase(all.begin(), all.begin() + 5);
  EXPECT_EQ(deletions, 5);
  all.clear();
  EXPECT_EQ(deletions, 20);
}

TEST(RCObject, DirectReferencesAndCopies) {
  int deletions = 0;
  Counted* object = new Counted(&deletions);
  EXPECT_EQ(object->addRef(), object);
  object->addRef();
  // This copy lives on the stack and adds to deletions only at the end of the test, after the last
  // check.
  Counted copy(*object);
  EXPECT_EQ(copy.getRefCount(), 0);  // a copy owns no references
  object->release();
  EXPECT_EQ(deletions, 0);
  object->release();
  EXPECT_EQ(deletions, 1);
}
