/*
 * Fills the box with logic bricks first, then announces the finished content.
 */
#include "construction/LogicalHoloBox.h"

#include "construction/BrickFactories.h"

bool LogicalHoloBox::populate(std::string) {
  populateComponents("Logical", construction::logicalBricks());
  announceContentChange();
  return true;
}
