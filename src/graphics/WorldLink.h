#ifndef QV_GRAPHICS_WORLDLINK_H
#define QV_GRAPHICS_WORLDLINK_H

// What the engine needs of the world above it: the world camera and the
// current scenario's compiled file name. The world installs its link when
// it is made; tests install their own. Without a link there is no camera
// and no scenario.
#include <string>

class Camera;

namespace graphics {

class WorldLink {
public:
  virtual ~WorldLink() = default;

  // The camera the frame drawers apply and rails move.
  virtual Camera& getCamera() = 0;
  // The current scenario's compiled file name ("Scenarios/Race1.vmf");
  // empty when no scenario is loaded.
  virtual std::string getCurrentScenarioVMF() = 0;
};

// The installed link, or null. Not owned.
void setWorldLink(WorldLink* link);
WorldLink* worldLink();

}  // namespace graphics

#endif
