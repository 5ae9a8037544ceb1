/*
 * Keeps world objects in one ID table with three kind lists of bare IDs, and walks functors over
 * them. Registering a pointer gives it an ID once, and further registrations add that same ID to
 * other lists. Removal takes the ID out of the lists first, then destroys the object if asked,
 * frees the ID and tells the deletion hooks. A walk copies the IDs into a buffer chosen by nesting
 * depth and looks each one up at its turn. All of this state is static, and nothing here locks it.
 */
#include "world/ObjectPool.h"

#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "world/Moving.h"
#include "world/Thinking.h"
#include "world/Visible.h"

#include <algorithm>
#include <sstream>
#include <typeinfo>

IDManager<ObjectID, AbstractWorldObject> ObjectPool::sMaster("ObjectID", ObjectPool::kFirstID, ObjectPool::kLastID);
ObjectPool::ObjectList ObjectPool::sVisibles("Visible");
ObjectPool::ObjectList ObjectPool::sMovings("Moving");
ObjectPool::ObjectList ObjectPool::sThinkings("Thinking");
std::unordered_map<const AbstractWorldObject*, ObjectID> ObjectPool::sIDsByObject;
// A deque, because emplace_back leaves references to its existing elements valid: an outer walk
// keeps its buffer pointer while a nested walk adds another buffer.
std::deque<std::vector<ObjectID>> ObjectPool::sSnapshots;
size_t ObjectPool::sDepth = 0;
std::vector<ObjectPool::DeletionHook> ObjectPool::sDeletionHooks;

namespace {

// An unknown ID and an object of another kind end in the same exception; a failed GetMoving(7)
// reports "ObjectPool: GetMoving(7) failed."
template <class T>
T* getKind(ObjectID id, const char* kind) {
  T* object = kindOf<T>(ObjectPool::find(id));
  if (object == nullptr) {
    const std::string message = std::string("ObjectPool: Get") + kind + "(" + std::to_string(id) + ") failed.";
    QV_THROW(ObjectIDException, message.c_str());
  }
  return object;
}

}  // namespace

// Takes the buffer at the current depth and goes one deeper: an outer walk uses buffer 0 and a
// walk started by its functor buffer 1. Buffers stay in the deque afterwards, so later walks reuse
// their memory.
ObjectPool::Snapshot::Snapshot() {
  if (sDepth == sSnapshots.size()) sSnapshots.emplace_back();
  mIDs = &sSnapshots[sDepth++];
  mIDs->clear();
}

// Snapshots must end in the reverse order of their making, which scoped locals guarantee, also
// when a functor throws.
ObjectPool::Snapshot::~Snapshot() { --sDepth; }

void ObjectPool::logPoolSizes(const std::string& prefix) {
  ErrorLog::printString(prefix + "...poolsizes(M MVT) " + std::to_string(sMaster.count()) + ", " +
                        std::to_string(sMovings.ids.size()) + ", " + std::to_string(sVisibles.ids.size()) + ", " +
                        std::to_string(sThinkings.ids.size()));
}

ObjectID ObjectPool::Register(ObjectList& list, AbstractWorldObject* object) {
  if (object == nullptr) return sMaster.kNullID;
  auto known = sIDsByObject.find(object);
  // A pointer already known keeps its ID, so an object entered as a visible and then as a mover
  // has one ID in both lists and one slot in the table.
  ObjectID id = known != sIDsByObject.end() ? known->second : sMaster.create(object);
  if (id == sMaster.kNullID) return id;  // every ID is taken
  sIDsByObject[object] = id;
  list.ids.insert(id);
  // Counts up even when the set already held the ID; the only cost is that views of the list are
  // made again once.
  ++list.changes;
  if (ErrorLog::isEnabled('o')) {
    ErrorLog::printString("ObjectPool::Register" + list.name + " - ID=" + std::to_string(id) +
                          "...poolsizes(M MVT) " + std::to_string(sMaster.count()) + ", " +
                          std::to_string(sMovings.ids.size()) + ", " + std::to_string(sVisibles.ids.size()) + ", " +
                          std::to_string(sThinkings.ids.size()));
  }
  return id;
}

bool ObjectPool::Register(ObjectList& list, ObjectID id) {
  if (id == 0) {
    if (ErrorLog::isEnabled('o')) {
      ErrorLog::printString("ObjectPool::Register" + list.name + "(ObjectID): Null object ID passed.");
    }
    return false;
  }
  if (!sMaster.isValid(id)) {
    if (ErrorLog::isEnabled('o')) {
      ErrorLog::printString("ObjectPool::Register" + list.name + "(ObjectID = " + std::to_string(id) +
                            "): ObjectID is not valid.");
    }
    return false;
  }
  list.ids.insert(id);
  ++list.changes;
  return true;
}

void ObjectPool::addDeletionHook(DeletionHook hook) {
  // A hook is held once however often it is added, so it runs once per deletion and a single
  // removal drops it.
  if (std::find(sDeletionHooks.begin(), sDeletionHooks.end(), hook) == sDeletionHooks.end()) {
    sDeletionHooks.push_back(hook);
  }
}

void ObjectPool::removeDeletionHook(DeletionHook hook) {
  sDeletionHooks.erase(std::remove(sDeletionHooks.begin(), sDeletionHooks.end(), hook), sDeletionHooks.end());
}

// The order matters: with the ID out of the lists before the destructor runs, a nested removal of
// the same ID finds nothing and returns false instead of deleting twice. An ID in none of the
// lists is left alone.
bool ObjectPool::removeObject(ObjectID id, bool deleteObject) {
  bool found = false;
  for (ObjectList* list : {&sVisibles, &sMovings, &sThinkings}) {
    if (list->ids.erase(id) > 0) {
      ++list->changes;
      found = true;
    }
  }
  if (found) {
    AbstractWorldObject* object = sMaster.lookup(id);
    if (object != nullptr) {
      // The destructor may look itself up: the slot stays until it is done.
      sIDsByObject.erase(object);
      if (deleteObject) delete object;
      // Released only after the destructor is done, so the ID cannot be handed to a new object
      // while the old one is still being destroyed.
      sMaster.release(id);
      if (deleteObject) {
        // Walks by index and reads the size each time, since a hook may add another hook and make
        // the vector reallocate.
        for (size_t i = 0; i < sDeletionHooks.size(); ++i) sDeletionHooks[i](id);
      }
    }
  }
  if (ErrorLog::isEnabled('o')) logPoolSizes("ObjectPool::removeObject");
  return found;
}

void ObjectPool::takeSnapshot(const ObjectList& list, std::vector<ObjectID>& out) {
  // The array is made again only when the counters differ: made at change 5, it serves every walk
  // until a registration or removal raises the count to 6. Code that edits ids directly must raise
  // changes as well, or walks go on using the old order.
  if (!list.inOrderMade || list.inOrderAt != list.changes) {
    list.inOrder.assign(list.ids.begin(), list.ids.end());
    list.inOrderAt = list.changes;
    list.inOrderMade = true;
  }
  // Copied rather than walked in place, because a nested walk may rebuild inOrder while the outer
  // one is still running.
  out.assign(list.inOrder.begin(), list.inOrder.end());
}

// Tests every slot of the ID table, so the cost follows its capacity and not the number of live
// objects.
void ObjectPool::takeAllSnapshot(std::vector<ObjectID>& out) {
  out.clear();
  for (size_t id = 0; id < sMaster.capacity(); ++id) {
    if (sMaster.isValid(static_cast<ObjectID>(id))) out.push_back(static_cast<ObjectID>(id));
  }
}

void ObjectPool::runWalk(const std::vector<ObjectID>& ids, UnaryObjectFunctorBase& functor) {
  for (size_t i = 0; i < ids.size(); ++i) {
    AbstractWorldObject* object = sMaster.find(ids[i]);
    if (object != nullptr) functor(ids[i], object);
  }
}

// Visits each unordered pair once, lower position first: IDs 3, 5, 9 give (3, 5), (3, 9), (5, 9).
// It writes zeros into the IDs it is given, which is why it needs a snapshot of its own.
void ObjectPool::runPairWalk(std::vector<ObjectID>& ids, BinaryObjectFunctorBase& functor) {
  for (size_t a = 0; a < ids.size(); ++a) {
    AbstractWorldObject* first = sMaster.find(ids[a]);
    if (first == nullptr) continue;
    for (size_t b = a + 1; b < ids.size(); ++b) {
      if (ids[b] == 0) continue;  // found gone earlier in this walk
      AbstractWorldObject* second = sMaster.find(ids[b]);
      if (second == nullptr) {
        ids[b] = 0;
        continue;
      }
      functor(ids[a], first, ids[b], second);
      // The call may have deleted the first object.
      first = sMaster.find(ids[a]);
      if (first == nullptr) break;
    }
  }
}

void ObjectPool::forEach(const ObjectList& list, UnaryObjectFunctorBase& functor) {
  Snapshot snapshot;
  takeSnapshot(list, snapshot.ids());
  runWalk(snapshot.ids(), functor);
}

void ObjectPool::forEachObject(UnaryObjectFunctorBase& functor) {
  Snapshot snapshot;
  takeAllSnapshot(snapshot.ids());
  runWalk(snapshot.ids(), functor);
}

void ObjectPool::forEachPair(const ObjectList& list, BinaryObjectFunctorBase& functor) {
  Snapshot snapshot;
  takeSnapshot(list, snapshot.ids());
  runPairWalk(snapshot.ids(), functor);
}

void ObjectPool::forEachObjectPair(BinaryObjectFunctorBase& functor) {
  Snapshot snapshot;
  takeAllSnapshot(snapshot.ids());
  runPairWalk(snapshot.ids(), functor);
}

void ObjectPool::cleanup() {
  {
    Snapshot snapshot;
    takeAllSnapshot(snapshot.ids());
    // A destructor may delete further objects; their IDs are then in no list when their turn
    // comes, and DeleteObject just returns false.
    for (auto id = snapshot.ids().rbegin(); id != snapshot.ids().rend(); ++id) DeleteObject(*id);
  }
  sMaster.clear();
  sIDsByObject.clear();
  for (ObjectList* list : {&sVisibles, &sMovings, &sThinkings}) {
    list->ids.clear();
    // The count goes on growing instead of returning to 0, so a view made before the cleanup
    // cannot match the emptied list by chance.
    ++list->changes;
  }
  if (ErrorLog::isEnabled('o')) logPoolSizes("ObjectPool::cleanup");
}

// The object must not be null: typeid reads its dynamic type through the pointer, and both callers
// check first.
void ObjectPool::printObjectLine(ObjectID id, const AbstractWorldObject* object) {
  std::ostringstream line;
  line << "\t" << id << "\t\t" << static_cast<const void*>(object) << "\t" << typeid(*object).name();
  ErrorLog::printString(line.str());
}

void ObjectPool::printMasterList() {
  if (!ErrorLog::isEnabled('e')) return;
  ErrorLog::printString("Objects in master list:");
  ErrorLog::printString("\tObjectID\tPointer\tType");
  for (size_t id = 0; id < sMaster.capacity(); ++id) {
    const AbstractWorldObject* object = sMaster.find(static_cast<ObjectID>(id));
    if (object != nullptr) printObjectLine(static_cast<ObjectID>(id), object);
  }
  printList(sVisibles);
  printList(sMovings);
  printList(sThinkings);
  ErrorLog::printString("\n\n");
}

void ObjectPool::printList(const ObjectList& list) {
  if (!ErrorLog::isEnabled('e')) return;
  ErrorLog::printString("Objects in " + list.name + " list:");
  ErrorLog::printString("\tObjectID\tPointer\tType");
  for (ObjectID id : list.ids) {
    const AbstractWorldObject* object = sMaster.find(id);
    if (object != nullptr) {
      printObjectLine(id, object);
    } else {
      ErrorLog::printString("\t" + std::to_string(id) + "\t\t**DEAD**");
    }
  }
}

ObjectID RegisterVisible(AbstractWorldObject* object) {
  // The kind is tested before anything is entered, so a refused object takes no ID.
  Visible* visible = kindOf<Visible>(object);
  if (visible == nullptr) {
    ErrorLog::printError("ObjectPool::RegisterVisible: the object isn't a Visible, not registered.\n");
    return 0;
  }
  const ObjectID id = ObjectPool::Register(ObjectPool::visibles(), object);
  if (id != 0) visible->setID(id);
  return id;
}

ObjectID RegisterMoving(AbstractWorldObject* object) {
  const ObjectID id = ObjectPool::Register(ObjectPool::movings(), object);
  // A mover is a visible too and answers to its ID in collisions.
  if (Visible* visible = kindOf<Visible>(object); visible != nullptr && id != 0) visible->setID(id);
  return id;
}
ObjectID RegisterThinking(AbstractWorldObject* object) {
  return ObjectPool::Register(ObjectPool::thinkings(), object);
}
// These take an ID that a pointer registration returned: if RegisterVisible(object) gave 12,
// RegisterMoving(12) lists the same object as a mover.
bool RegisterVisible(ObjectID id) { return ObjectPool::Register(ObjectPool::visibles(), id); }
bool RegisterMoving(ObjectID id) { return ObjectPool::Register(ObjectPool::movings(), id); }
bool RegisterThinking(ObjectID id) { return ObjectPool::Register(ObjectPool::thinkings(), id); }

Visible* GetVisible(ObjectID id) { return getKind<Visible>(id, "Visible"); }
Moving* GetMoving(ObjectID id) { return getKind<Moving>(id, "Moving"); }
Thinking* GetThinking(ObjectID id) { return getKind<Thinking>(id, "Thinking"); }

bool MarkForDeletion(ObjectID id) {
  Visible* visible = kindOf<Visible>(ObjectPool::find(id));
  if (visible == nullptr) {
    if (ErrorLog::isEnabled('o')) {
      ErrorLog::printString("ObjectPool::MarkForDeletion(" + std::to_string(id) + "): Couldn't find object.");
    }
    return false;
  }
  // Only the mark is set; the object keeps its ID and its place in the lists, so walks still reach
  // it until it is deleted.
  visible->markDead();
  return true;
}

bool DeleteObject(ObjectID id) {
  const bool ok = ObjectPool::removeObject(id, true);
  if (ErrorLog::isEnabled('o')) {
    ErrorLog::printString("ObjectPool::DeleteObject: ObjectID " + std::to_string(id) +
                          (ok ? "" : " wasn't in master list and so WASN'T DELETED!"));
  }
  return ok;
}
