#ifndef QV_WORLD_COLLISION1MAP_H
#define QV_WORLD_COLLISION1MAP_H

#include "util/Singleton.h"
#include "world/AbstractWorldObject.h"
#include "world/CollisionHandlerList.h"

#include <map>
#include <vector>

class VmData;

// The collision handlers of single objects: each runs whenever its object
// collides. When the pool deletes an object, its entry goes with it (after
// the handlers being run have finished), so a recycled ID never runs the
// handlers of the object that had it before.
class Collision1Map : public Singleton<Collision1Map> {
public:
  ~Collision1Map() override;

  void registerHandler(ObjectID id, const VmData& handler);
  // The entry stays, even when its list becomes empty.
  void unregisterHandler(ObjectID id, const VmData& handler);
  void invokeHandlers(ObjectID id);
  void clear();
  // Drops the object's entry.
  void dropObject(ObjectID id);
  bool hasEntry(ObjectID id) const { return mLists.count(id) != 0; }
  int handlerCount(ObjectID id) const;

private:
  friend class Singleton<Collision1Map>;
  Collision1Map();

  std::map<ObjectID, CollisionHandlerList> mLists;
  int mInvoking = 0;
  std::vector<ObjectID> mDropped;
};

#endif
