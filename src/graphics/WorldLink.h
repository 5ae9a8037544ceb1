#ifndef QV_GRAPHICS_WORLDLINK_H
#define QV_GRAPHICS_WORLDLINK_H

// What the engine needs of the world above it: the world camera, the current
// scenario's compiled file name, the world's list of keyframe helpers and
// the arena's rooms, and the frames of visible objects by ID. The world installs its link when it is made; tests
// install their own. Without a link there is no camera, no scenario, no
// arena and nowhere to keep helpers.
#include "util/HostSlot.h"

#include <string>

class Camera;

namespace math {
class Position;
}

namespace graphics {

class KeyframeHelper;

class WorldLink : public util::HostSlot<WorldLink> {
public:
  virtual ~WorldLink() = default;

  // The camera the frame drawers apply and rails move.
  virtual Camera& getCamera() = 0;
  // The current scenario's compiled file name ("Scenarios/Race1.vmf");
  // empty when no scenario is loaded.
  virtual std::string getCurrentScenarioVMF() = 0;

  // Keeps a copy of the helper and answers it; the copy stays until the
  // world ends, and the world steps it every frame.
  virtual KeyframeHelper* addKeyframeHelper(const KeyframeHelper& helper) = 0;

  // The arena: whether one is loaded, its number of rooms and the first room
  // whose floor outline holds the point in x and y (-1 for none).
  virtual bool hasArena() = 0;
  virtual int getNumRooms() = 0;
  virtual int findRoomContaining(const math::Position& position) = 0;

  // The current frame of the visible object with that ID into position;
  // false, with position untouched, when no visible object has the ID.
  virtual bool getVisiblePosition(int objectID, math::Position& position) = 0;
};

}  // namespace graphics

#endif
