#ifndef QV_CONSTRUCTION_BRICKFACTORIES_H
#define QV_CONSTRUCTION_BRICKFACTORIES_H

#include "consoleqv/holobox/BrickFactory.h"
#include "consoleqv/holobox/HoloBrick.h"
#include "util/RCPtr.h"

#include <string>

namespace construction {

// The factories the holo boxes fill their rows with: logic and physical
// component bricks (only of classes whose init takes the kind's system
// object) and stored-vehicle bricks.
BrickFactory& logicalBricks();
BrickFactory& physicalBricks();
BrickFactory& vehicleBricks();
// The chassis brick of a chassis class file; null when the class does not
// load.
RCPtr<HoloBrick> makeChassisBrick(const std::string& path);

}  // namespace construction

#endif
