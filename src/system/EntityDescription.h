#ifndef QV_SYSTEM_ENTITYDESCRIPTION_H
#define QV_SYSTEM_ENTITYDESCRIPTION_H

#include "util/Point.h"

#include <cstdint>

// What a script learns about one world object, in the field order of the
// ICE class EntityDescription.
struct EntityDescription {
  int32_t objectID = 0;
  math::Point position;
  bool isVehicle = false;
  bool isSlowProjectile = false;
  bool isArena = false;
  // The object has a team other than 0 and it is the caller's.
  bool isSameTeam = false;
  bool exists = false;
};

#endif
