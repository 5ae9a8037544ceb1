/*
 * Checks that objects derived from HeapTracker are recorded when made with new and destroyed
 * together by deleteAll(), newest first. Node writes its name to gDestroyed from its destructor,
 * so tests can read the order of destruction. The record of tracked objects is shared by the whole
 * program, so each test opens with an Arena, which empties it before and after.
 */
#include "language/HeapTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gDestroyed;

class Node : public HeapTracker {
public:
  // The child is a plain link that the destructor leaves alone; deleting it there too would
  // destroy it twice under deleteAll().
  explicit Node(std::string name, Node* child = nullptr) : mName(std::move(name)), mChild(child) {}
  ~Node() override { gDestroyed.push_back(mName); }
  Node* child() const { return mChild; }

private:
  std::string mName;
  Node* mChild;
};

// A tracked part after an untracked base: its storage starts before it.
class Named {
public:
  virtual ~Named() = default;
  std::string mLabel = "label";
};
class LaterBase : public Named, public HeapTracker {};

struct Arena {
  Arena() {
    HeapTracker::deleteAll();
    gDestroyed.clear();
  }
  ~Arena() { HeapTracker::deleteAll(); }
};

}  // namespace

TEST(HeapTracker, DeleteAllDestroysEveryTrackedObjectNewestFirst) {
  Arena arena;
  new Node("a");
  new Node("b");
  // An object on the stack never passes through operator new, so the count stays at 2.
  Node onStack("stack");
  EXPECT_EQ(HeapTracker::trackedCount(), 2u);
  HeapTracker::deleteAll();
  EXPECT_EQ(gDestroyed, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(HeapTracker::trackedCount(), 0u);
  HeapTracker::deleteAll();  // an empty arena: nothing happens
  EXPECT_EQ(gDestroyed.size(), 2u);
}

TEST(HeapTracker, ObjectsMadeWhileAnotherNewEvaluatesItsArgumentsAreAllTracked) {
  Arena arena;
  // The inner objects are made as arguments of the outer new, so several allocations are under way
  // before the first constructor finishes.
  Node* outer = new Node("outer", new Node("inner", new Node("innermost")));
  EXPECT_EQ(HeapTracker::trackedCount(), 3u);
  EXPECT_EQ(outer->child()->child() != nullptr, true);
  auto later = new LaterBase;
  EXPECT_EQ(HeapTracker::trackedCount(), 4u);
  HeapTracker::deleteAll();
  // Four objects were tracked, but only the three Nodes record their names.
  EXPECT_EQ(gDestroyed.size(), 3u);
  (void)later;
}

TEST(HeapTracker, ASingleDeleteLeavesTheArenaAndASecondIsRefused) {
  Arena arena;
  Node* node = new Node("once");
  new Node("other");
  delete node;
  EXPECT_EQ(HeapTracker::trackedCount(), 1u);
  // The storage is no longer tracked.
  EXPECT_THROW(HeapTracker::operator delete(node), HeapTracker::MissingAddress);
  // "once" went first through its own delete, so only "other" is left here; a second "once" in the
  // list would mean a double destruction.
  HeapTracker::deleteAll();
  EXPECT_EQ(gDestroyed, (std::vector<std::string>{"once", "other"}));
}

namespace {
class Throwing : public HeapTracker {
public:
  Throwing() { throw 7; }
};
}  // namespace

TEST(HeapTracker, AConstructorThatThrowsLeavesNothingTracked) {
  Arena arena;
  // When a constructor throws, the language hands the storage back through the class's operator
  // delete, which must also take it off the record.
  EXPECT_THROW(new Throwing, int);
  EXPECT_EQ(HeapTracker::trackedCount(), 0u);
  new Node("after");
  EXPECT_EQ(HeapTracker::trackedCount(), 1u);
}
