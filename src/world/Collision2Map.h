#ifndef QV_WORLD_COLLISION2MAP_H
#define QV_WORLD_COLLISION2MAP_H

#include "util/Singleton.h"
#include "world/CollisionHandlerList.h"
#include "world/ObjectIDPair.h"

#include <map>
#include <vector>

class VmData;

// The collision handlers of pairs of objects, in either order: each runs
// whenever its two objects collide with each other. When the pool deletes
// an object, every entry naming it goes (after the handlers being run have
// finished).
class Collision2Map : public Singleton<Collision2Map> {
public:
  ~Collision2Map() override;

  void registerHandler(ObjectID a, ObjectID b, const VmData& handler);
  void unregisterHandler(ObjectID a, ObjectID b, const VmData& handler);
  void invokeHandlers(ObjectID a, ObjectID b);
  void clear();
  // Drops every entry naming the object.
  void dropObject(ObjectID id);
  bool hasEntry(ObjectID a, ObjectID b) const { return mLists.count(ObjectIDPair(a, b)) != 0; }
  int handlerCount(ObjectID a, ObjectID b) const;
  size_t size() const { return mLists.size(); }

private:
  friend class Singleton<Collision2Map>;
  Collision2Map();
  void erase(ObjectID id);

  std::map<ObjectIDPair, CollisionHandlerList> mLists;
  int mInvoking = 0;
  std::vector<ObjectID> mDropped;
};

#endif
