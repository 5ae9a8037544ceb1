#ifndef QV_CONSTRUCTION_CONSTRUCTIONINSTALL_H
#define QV_CONSTRUCTION_CONSTRUCTIONINSTALL_H

#include "consoleqv/ConsoleConstructionHost.h"

// Vehicle construction offered to the console: the brick factories of the
// holo boxes and the cursor of a drag.
class ConstructionBrickHost : public ConsoleConstructionHost {
public:
  ConstructionBrickHost();
  ~ConstructionBrickHost() override;
  BrickFactory& logicalFactory() override;
  BrickFactory& physicalFactory() override;
  BrickFactory& vehicleFactory() override;
  // Null when the chassis class does not load.
  RCPtr<HoloBrick> createChassisBrick(const std::string& path) override;
  // The drag cursor's frame step: what the console draws while dragging.
  void drawDragCursor() override;

private:
  struct Factories;
  Factories* mFactories;
};

namespace construction {
// Installs the brick host (which also draws the drag cursor) and the
// component catalogue;
// start-up calls it once.
void install();
}  // namespace construction

#endif
