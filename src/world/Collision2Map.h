/*
 * Turns two object IDs into one ObjectIDPair key and passes the work to the map template it
 * derives from, shared as a singleton. The overloads declared here would hide the base's keyed
 * methods of the same names, so the using declarations bring those back; without them the
 * forwarding calls would not compile.
 */
#ifndef QV_WORLD_COLLISION2MAP_H
#define QV_WORLD_COLLISION2MAP_H

#include "util/Singleton.h"
#include "world/AbstractWorldObject.h"
#include "world/CollisionHandlerMap.h"
#include "world/ObjectIDPair.h"

// The collision handlers of pairs of objects, in either order: each runs
// whenever its two objects collide with each other.
class Collision2Map : public Singleton<Collision2Map>, public CollisionHandlerMap<ObjectIDPair> {
public:
  ~Collision2Map() override = default;

  using CollisionHandlerMap<ObjectIDPair>::registerHandler;
  using CollisionHandlerMap<ObjectIDPair>::unregisterHandler;
  using CollisionHandlerMap<ObjectIDPair>::invokeHandlers;
  using CollisionHandlerMap<ObjectIDPair>::hasEntry;
  using CollisionHandlerMap<ObjectIDPair>::handlerCount;
  void registerHandler(ObjectID a, ObjectID b, const VmData& handler) { registerHandler(ObjectIDPair(a, b), handler); }
  void unregisterHandler(ObjectID a, ObjectID b, const VmData& handler) {
    unregisterHandler(ObjectIDPair(a, b), handler);
  }
  void invokeHandlers(ObjectID a, ObjectID b) { invokeHandlers(ObjectIDPair(a, b)); }
  bool hasEntry(ObjectID a, ObjectID b) const { return hasEntry(ObjectIDPair(a, b)); }
  int handlerCount(ObjectID a, ObjectID b) const { return handlerCount(ObjectIDPair(a, b)); }

private:
  // The constructor is private, so the singleton base needs friendship to create the map.
  friend class Singleton<Collision2Map>;
  Collision2Map() = default;
};

#endif
