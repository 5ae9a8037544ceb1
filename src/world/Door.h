#ifndef QV_WORLD_DOOR_H
#define QV_WORLD_DOOR_H

#include "world/Visible.h"

#include <string>

class Portal;

// A door of the arena, sitting in a portal between two rooms. Opening sets
// the portal open at once; closing plays "closeDoor", and the portal is
// closed by the first draw pass after that animation has finished. Each door
// exists twice, the object in the pool and the arena's record of it; both
// share the model's animation state and the portal.
//
// The door's collision box stands in the doorway while the door is shut or
// moving: movers pass only once "openDoor" has finished, and from the start
// of "closeDoor" on the box is there again and pushes out whatever stands
// in it, as any solid box does.
class Door : public Visible {
public:
  static constexpr const char* kDefaultName = "Unnamed door";
  static constexpr const char* kOpenAnimation = "openDoor";
  static constexpr const char* kCloseAnimation = "closeDoor";

  Door() { setDefaults(); }
  Door(const Door& other) = default;
  ~Door() override = default;

  Visible* clone() const override { return new Door(*this); }
  void drawOpaque() override;
  // Open (its opening animation finished) a door takes no part in collisions.
  bool isCollidable() const override;

  void setName(const std::string& name) { mName = name; }
  const std::string& getName() const { return mName; }
  void setObjectID(ObjectID id) { mObjectID = id; }
  ObjectID getObjectID() const { return mObjectID; }
  // The portal belongs to the arena.
  void setPortal(Portal* portal) { mPortal = portal; }
  Portal* getPortal() const { return mPortal; }

private:
  void setDefaults();

  std::string mName;
  ObjectID mObjectID = 0;
  Portal* mPortal = nullptr;
};

#endif
