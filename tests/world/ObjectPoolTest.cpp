/*
 * Exercises the registry that gives world objects their IDs and keeps a list of IDs for each kind.
 * Objects are registered, looked up, marked and deleted through functions the fixture makes
 * available by bare name, and log captures check the refusals. Two recording functors serve the
 * walks: one notes the IDs it meets and can change the pool midway, the other notes pairs. The
 * literal IDs in the checks rely on an empty pool at the start of a test, where numbering begins
 * at 1.
 */
#include "WorldTest.h"

#include "support/LogCapture.h"
#include "util/PlumtrexException.h"
#include "world/Moving.h"
#include "world/Thinking.h"
#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

#include <utility>
#include <vector>

namespace {

using worldtest::WorldTest;
using Pool = WorldTest;

// A world object that is no Visible.
class Bare : public AbstractWorldObject {};

// Records the objects a walk met; can delete or register one on the way.
class Recorder : public UnaryObjectFunctor<Visible> {
public:
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible*) override {
    // The ID is noted before the pool is changed, so the object that triggers a deletion or
    // registration is itself part of the record.
    seen.push_back(id);
    if (id == deleteAt) DeleteObject(victim);
    if (id == registerAt) registered = RegisterVisible(new Visible);
  }
  std::vector<ObjectID> seen;
  // IDs start at 1, so the default of -1 matches no object and the functor just records.
  ObjectID deleteAt = -1;
  ObjectID victim = 0;
  ObjectID registerAt = -1;
  ObjectID registered = 0;
};

class PairRecorder : public BinaryObjectFunctorBase {
public:
  void operator()(ObjectID a, AbstractWorldObject*, ObjectID b, AbstractWorldObject*) override {
    pairs.emplace_back(a, b);
  }
  std::vector<std::pair<ObjectID, ObjectID>> pairs;
};

TEST_F(Pool, IDsCountUpFromOneAndStartAgainAfterCleanup) {
  Visible* first = new Visible;
  EXPECT_EQ(RegisterVisible(first), 1);
  EXPECT_EQ(first->getID(), 1);
  EXPECT_EQ(RegisterVisible(new Visible), 2);
  EXPECT_EQ(GetVisible(1), first);
  // After cleanup the numbering restarts, and the pointers registered before it must not be used
  // again.
  ObjectPool::cleanup();
  EXPECT_EQ(ObjectPool::count(), 0u);
  EXPECT_TRUE(ObjectPool::visibles().ids.empty());
  EXPECT_EQ(RegisterVisible(new Visible), 1);
}

TEST_F(Pool, OneObjectHasOneIDInEveryKindList) {
  Moving* mover = new Moving;
  const ObjectID id = RegisterVisible(mover);
  // Registering the same object for a second kind returns the ID it already has and adds that ID
  // to another list. A second ID would let one object be met twice under different numbers.
  EXPECT_EQ(RegisterMoving(mover), id);
  EXPECT_EQ(ObjectPool::visibles().ids, std::set<ObjectID>{id});
  EXPECT_EQ(ObjectPool::movings().ids, std::set<ObjectID>{id});
  EXPECT_EQ(GetMoving(id), mover);
  EXPECT_EQ(GetVisible(id), mover);
  // Kinds by ID: only for registered objects.
  qvtest::LogCapture log("o");
  // Registering by ID checks that the ID is in use, not that the object is of the kind. The entry
  // is accepted here although the mover is no Thinking, and the getter catches the mismatch later.
  EXPECT_TRUE(RegisterThinking(id));
  EXPECT_FALSE(RegisterThinking(0));
  EXPECT_FALSE(RegisterThinking(77));
  EXPECT_TRUE(log.contains("ObjectPool::RegisterThinking(ObjectID): Null object ID passed."));
  EXPECT_TRUE(log.contains("ObjectPool::RegisterThinking(ObjectID = 77): ObjectID is not valid."));
  EXPECT_THROW(GetThinking(id), ObjectIDException) << "in the list, but no Thinking";
}

TEST_F(Pool, AWrappedCounterSkipsTheIDsInUse) {
  for (ObjectID id = 1; id <= ObjectPool::kLastID; ++id) ASSERT_EQ(RegisterVisible(new Visible), id);
  // With every ID handed out, 4000 is the one gap, so the next registration has to search the
  // range from 1 up to find it.
  ASSERT_TRUE(DeleteObject(4000));
  qvtest::LogCapture log("e");
  EXPECT_EQ(RegisterVisible(new Visible), 4000);  // by way of the wrap
  ASSERT_TRUE(DeleteObject(5));
  log.clear();
  // The search goes on after 4000, finds everything up to 32000 taken, wraps to 1 and stops at 5.
  // That is one wrap, hence one log line.
  EXPECT_EQ(RegisterVisible(new Visible), 5);
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "IDManager(ObjectID)::create: ID has wrapped from 32000 to 1; entering search mode"});

  // Every ID taken: nothing is entered, and the caller keeps its object.
  Visible extra;
  const size_t visibles = ObjectPool::visibles().ids.size();
  EXPECT_EQ(RegisterVisible(&extra), 0);
  EXPECT_EQ(ObjectPool::visibles().ids.size(), visibles);
  EXPECT_EQ(extra.getID(), 0);
  EXPECT_EQ(ObjectPool::count(), static_cast<size_t>(ObjectPool::kLastID));
}

TEST_F(Pool, GettersThrowForAMissingObjectOrAnotherKind) {
  // Seven objects are registered so that the failing ID is 7, a number the message check can tell
  // apart from a first ID.
  const ObjectID door = RegisterVisible(new Visible);
  ASSERT_EQ(door, 1);
  RegisterVisible(new Visible);
  RegisterVisible(new Visible);
  RegisterVisible(new Visible);
  RegisterVisible(new Visible);
  RegisterVisible(new Visible);
  const ObjectID seventh = RegisterVisible(new Visible);
  ASSERT_EQ(seventh, 7);
  try {
    // Object 7 exists but is a plain Visible, so the getter fails on the kind. The message must
    // carry the number asked for.
    GetMoving(7);
    ADD_FAILURE() << "no throw";
  } catch (const ObjectIDException& error) {
    EXPECT_NE(std::string(error.getMessage()).find("'ObjectPool: GetMoving(7) failed.'"), std::string::npos)
        << error.getMessage();
  }
  EXPECT_THROW(GetVisible(0), ObjectIDException);
  EXPECT_THROW(GetVisible(99), ObjectIDException);
}

TEST_F(Pool, OnlyVisiblesAreRegisteredAsVisiblesOrMarked) {
  // The refused object stays with its caller and can live on the stack; the one that is entered
  // below has to come from new.
  Bare bare;
  qvtest::LogCapture log("o");
  EXPECT_EQ(RegisterVisible(&bare), 0);
  EXPECT_EQ(ObjectPool::count(), 0u) << "no ID is taken";
  Bare* counted = new Bare;
  const ObjectID id = RegisterThinking(counted);
  ASSERT_NE(id, 0);
  // Marking looks for a Visible, so an ID that is valid but belongs to another kind is reported as
  // not found.
  EXPECT_FALSE(MarkForDeletion(id));
  EXPECT_TRUE(log.contains("ObjectPool::MarkForDeletion(" + std::to_string(id) + "): Couldn't find object."));
  Visible* visible = new Visible;
  EXPECT_TRUE(MarkForDeletion(RegisterVisible(visible)));
  EXPECT_TRUE(visible->isDead());
}

// The pool's walks find an object's kinds without a dynamic cast: each
// object answers as exactly the kinds a dynamic cast finds in it.
TEST_F(Pool, EveryObjectAnswersAsTheKindsItIs) {
  // Both classes convert to AbstractWorldObject* without ambiguity in the list below, so their two
  // bases share one such object through virtual inheritance. A static_cast cannot go down from a
  // virtual base, which makes dynamic_cast the yardstick.
  class SeeingThinker : public Visible, public Thinking {};
  class MovingThinker : public Moving, public Thinking {};
  Bare bare;
  Visible visible;
  Moving moving;
  Thinking thinking;
  SeeingThinker seeing;
  MovingThinker mover;
  for (AbstractWorldObject* object : std::vector<AbstractWorldObject*>{&bare, &visible, &moving, &thinking, &seeing,
                                                                       &mover}) {
    EXPECT_EQ(kindOf<Visible>(object), dynamic_cast<Visible*>(object));
    EXPECT_EQ(kindOf<Moving>(object), dynamic_cast<Moving*>(object));
    EXPECT_EQ(kindOf<Thinking>(object), dynamic_cast<Thinking*>(object));
  }
  // The answer must point at the right base within the object. The Thinking part need not share
  // its address with the whole.
  EXPECT_EQ(kindOf<Visible>(&mover), static_cast<Visible*>(&mover));
  EXPECT_EQ(kindOf<Thinking>(&seeing), static_cast<Thinking*>(&seeing));
  EXPECT_EQ(kindOf<Moving>(&seeing), nullptr);
  EXPECT_EQ(kindOf<Visible>(nullptr), nullptr);
}

TEST_F(Pool, DeletingTwiceOnlyLogsTheSecondTime) {
  const ObjectID id = RegisterVisible(new Visible);
  qvtest::LogCapture log("o");
  EXPECT_TRUE(DeleteObject(id));
  EXPECT_EQ(log.lines().back(), "ObjectPool::DeleteObject: ObjectID 1");
  EXPECT_FALSE(DeleteObject(id));
  EXPECT_EQ(log.lines().back(), "ObjectPool::DeleteObject: ObjectID 1 wasn't in master list and so WASN'T DELETED!");
}

TEST_F(Pool, WalksSeeTheObjectsOfTheirKindAsTheyAreAtTheirTurn) {
  for (int i = 0; i < 4; ++i) RegisterVisible(new Visible);
  Bare* bare = new Bare;
  const ObjectID bareID = RegisterThinking(bare);
  ASSERT_EQ(bareID, 5);
  // The list now holds an ID whose object does not fit, and a walk has to pass over it.
  RegisterVisible(bareID);  // a Visible list entry of an object of another kind

  Recorder recorder;
  recorder.deleteAt = 2;
  recorder.victim = 3;
  recorder.registerAt = 4;
  ObjectPool::forEachVisible(recorder);
  // A walk settles its IDs at the start but looks each object up at its turn. At 2 it deletes 3,
  // which is then skipped; at 4 it registers 6, which is not in the settled set; 5 is no Visible.
  EXPECT_EQ(recorder.seen, (std::vector<ObjectID>{1, 2, 4})) << "3 was deleted before its turn, 6 came too late";
  EXPECT_EQ(recorder.registered, 6);

  Recorder all;
  // This walk covers the whole pool, yet the functor takes Visibles, so 5 is left out again while
  // 6 now appears.
  ObjectPool::forEachObject(all);
  EXPECT_EQ(all.seen, (std::vector<ObjectID>{1, 2, 4, 6}));
}

TEST_F(Pool, PairWalksVisitEachPairOnceLowerIDFirst) {
  std::vector<ObjectID> ids;
  for (int i = 0; i < 9; ++i) ids.push_back(RegisterVisible(new Visible));
  // The deletions leave gaps, so the walk has to go by the IDs in use. Three survivors give 3 * 2
  // / 2 = 3 pairs.
  for (ObjectID id : ids) {
    if (id != 2 && id != 5 && id != 9) DeleteObject(id);
  }
  PairRecorder recorder;
  ObjectPool::forEachVisiblePair(recorder);
  EXPECT_EQ(recorder.pairs,
            (std::vector<std::pair<ObjectID, ObjectID>>{{2, 5}, {2, 9}, {5, 9}}));
}

// A walk inside a walk: the collision pass walks the visibles for each mover.
TEST_F(Pool, WalksNest) {
  class Outer : public UnaryObjectFunctor<Visible> {
  public:
    using UnaryObjectFunctor<Visible>::operator();
    void operator()(ObjectID, Visible*) override {
      Recorder inner;
      // The inner walk runs in full at each outer step, so a position shared between walks would
      // cut one of them short.
      ObjectPool::forEachVisible(inner);
      innerCounts.push_back(inner.seen.size());
    }
    std::vector<size_t> innerCounts;
  };
  for (int i = 0; i < 3; ++i) RegisterVisible(new Visible);
  Outer outer;
  ObjectPool::forEachVisible(outer);
  EXPECT_EQ(outer.innerCounts, (std::vector<size_t>{3, 3, 3}));
}

TEST_F(Pool, DumpsShowEntriesWithoutObjectAsDead) {
  Visible* visible = new Visible;
  const ObjectID id = RegisterVisible(visible);
  ObjectPool::visibles().ids.insert(12);  // an entry whose slot is empty
  qvtest::LogCapture log("e");
  ObjectPool::printList(ObjectPool::visibles());
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Objects in Visible list:");
  EXPECT_EQ(lines[1], "\tObjectID\tPointer\tType");
  // rfind with position 0 tests for a prefix; the pointer printed after it differs from run to
  // run.
  EXPECT_EQ(lines[2].rfind("\t" + std::to_string(id) + "\t\t", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "\t12\t\t**DEAD**");
  // The made-up entry is taken out again, so that the list matches the pool before the fixture
  // tears down.
  ObjectPool::visibles().ids.erase(12);
}

}  // namespace
