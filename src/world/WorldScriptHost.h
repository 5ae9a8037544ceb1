#ifndef QV_WORLD_WORLDSCRIPTHOST_H
#define QV_WORLD_WORLDSCRIPTHOST_H

#include "util/HostSlot.h"
#include "util/Position.h"
#include "vm/StackOps.h"
#include "world/AbstractWorldObject.h"

#include <string>

// What the world asks of the script bindings above it: effects spawned on
// its objects, and the ICE value of a position for a call into a machine.
// The bindings install theirs at start-up, tests a recording one. This base
// spawns nothing and pushes nothing.
class WorldScriptHost : public util::HostSlot<WorldScriptHost> {
public:
  virtual ~WorldScriptHost();

  // Spawns the named effect attached to the object at a position in the
  // object's frame.
  virtual void spawnEffect(const std::string& effect, ObjectID object, const math::Position& local) {
    (void)effect;
    (void)object;
    (void)local;
  }
  // Pushes the position as a new ICE Position object for a call into a
  // machine; false when nothing was pushed (the ICE value classes are built
  // by the script bindings).
  virtual bool pushPosition(StackOps& ops, const math::Position& position) {
    (void)ops;
    (void)position;
    return false;
  }

  static WorldScriptHost& neutral();
};

#endif
