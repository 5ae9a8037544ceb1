#ifndef QV_WORLD_OBJECTPOOL_H
#define QV_WORLD_OBJECTPOOL_H

#include "util/IDManager.h"
#include "world/AbstractWorldObject.h"
#include "world/BinaryObjectFunctorBase.h"
#include "world/UnaryObjectFunctorBase.h"

#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class Moving;
class Thinking;
class Visible;

// Every object of a running scenario, owned under its object ID (1 to
// 32000), with three kind lists the world step walks: Visible, Moving and
// Thinking. An object reached through any of its kinds is kept under one
// pointer, its AbstractWorldObject part; a vehicle sits in all three lists.
//
// Walks copy the IDs of the list first and look each object up at its turn,
// so a functor may register objects (seen from the next walk on) and delete
// or mark any object (one deleted before its turn is skipped). Walks nest.
class ObjectPool {
public:
  static constexpr ObjectID kFirstID = 1;
  static constexpr ObjectID kLastID = 32000;

  // A kind list: ascending IDs without duplicates, with a name for the log.
  struct ObjectList {
    explicit ObjectList(const std::string& listName) : name(listName) {}
    std::string name;
    std::set<ObjectID> ids;
    // Grows whenever the pool enters an ID in the list or takes one out, so
    // that a view of the list made earlier can tell it is out of date.
    unsigned long changes = 0;
    // The IDs in order as a plain array, which walks copy from; made again
    // when the list changed since.
    mutable std::vector<ObjectID> inOrder;
    mutable unsigned long inOrderAt = 0;
    mutable bool inOrderMade = false;
  };

  // Enters the object in the list, under its existing ID or a new one; the
  // null ID when every ID is taken (nothing is entered then).
  static ObjectID Register(ObjectList& list, AbstractWorldObject* object);
  // Adds a registered object to one more list; false for 0 or an ID
  // without object.
  static bool Register(ObjectList& list, ObjectID id);

  // Removes the object from every list, destroying it when asked; false
  // when it was in no list.
  static bool removeObject(ObjectID id, bool deleteObject);
  static bool removeObject(ObjectID id) { return removeObject(id, false); }

  static void forEach(const ObjectList& list, UnaryObjectFunctorBase& functor);
  static void forEachPair(const ObjectList& list, BinaryObjectFunctorBase& functor);
  static void forEachVisible(UnaryObjectFunctorBase& functor) { forEach(sVisibles, functor); }
  static void forEachMoving(UnaryObjectFunctorBase& functor) { forEach(sMovings, functor); }
  static void forEachThinking(UnaryObjectFunctorBase& functor) { forEach(sThinkings, functor); }
  static void forEachObject(UnaryObjectFunctorBase& functor);
  static void forEachVisiblePair(BinaryObjectFunctorBase& functor) { forEachPair(sVisibles, functor); }
  static void forEachMovingPair(BinaryObjectFunctorBase& functor) { forEachPair(sMovings, functor); }
  static void forEachThinkingPair(BinaryObjectFunctorBase& functor) { forEachPair(sThinkings, functor); }
  static void forEachObjectPair(BinaryObjectFunctorBase& functor);

  // Deletes every object, newest first, and empties every list; the next
  // ID handed out is 1 again.
  static void cleanup();
  // Called with the ID of every object the pool deletes, after it is gone,
  // so that tables keyed by the ID can forget it.
  using DeletionHook = void (*)(ObjectID id);
  static void addDeletionHook(DeletionHook hook);
  static void removeDeletionHook(DeletionHook hook);

  // Dumps under 'e'.
  static void printMasterList();
  static void printList(const ObjectList& list);

  // The object under the ID, or null (no report).
  static AbstractWorldObject* find(ObjectID id) { return sMaster.find(id); }
  // The ID the object is registered under, 0 when it is not registered.
  static ObjectID idOf(const AbstractWorldObject* object) {
    auto found = sIDsByObject.find(object);
    return found != sIDsByObject.end() ? found->second : 0;
  }
  // The number of objects.
  static size_t count() { return sMaster.count(); }

  static ObjectList& visibles() { return sVisibles; }
  static ObjectList& movings() { return sMovings; }
  static ObjectList& thinkings() { return sThinkings; }
  // The ID table itself (its tests fill and wrap it).
  static IDManager<ObjectID, AbstractWorldObject>& master() { return sMaster; }

private:
  // A snapshot buffer per nesting depth, kept between walks.
  class Snapshot {
  public:
    Snapshot();
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    std::vector<ObjectID>& ids() { return *mIDs; }

  private:
    std::vector<ObjectID>* mIDs;
  };

  static void takeSnapshot(const ObjectList& list, std::vector<ObjectID>& out);
  static void takeAllSnapshot(std::vector<ObjectID>& out);
  static void runWalk(const std::vector<ObjectID>& ids, UnaryObjectFunctorBase& functor);
  static void runPairWalk(std::vector<ObjectID>& ids, BinaryObjectFunctorBase& functor);
  static void printObjectLine(ObjectID id, const AbstractWorldObject* object);
  static void logPoolSizes(const std::string& prefix);

  static IDManager<ObjectID, AbstractWorldObject> sMaster;
  static ObjectList sVisibles;
  static ObjectList sMovings;
  static ObjectList sThinkings;
  // The ID of each registered pointer, so that registration does not scan
  // the master list.
  static std::unordered_map<const AbstractWorldObject*, ObjectID> sIDsByObject;
  static std::deque<std::vector<ObjectID>> sSnapshots;
  static size_t sDepth;
  static std::vector<DeletionHook> sDeletionHooks;
};

// Registration by pointer allocates the ID (RegisterVisible also stores it
// in the object, and refuses an object that is not a Visible); registration
// by ID adds a kind to a registered object.
ObjectID RegisterVisible(AbstractWorldObject* object);
ObjectID RegisterMoving(AbstractWorldObject* object);
ObjectID RegisterThinking(AbstractWorldObject* object);
bool RegisterVisible(ObjectID id);
bool RegisterMoving(ObjectID id);
bool RegisterThinking(ObjectID id);

// Never null: ObjectIDException when the ID holds no object of the kind.
Visible* GetVisible(ObjectID id);
Moving* GetMoving(ObjectID id);
Thinking* GetThinking(ObjectID id);

// Marks a Visible dead for the world step's deletion pass.
bool MarkForDeletion(ObjectID id);
// Removes the object from the pool and destroys it now.
bool DeleteObject(ObjectID id);

#endif
