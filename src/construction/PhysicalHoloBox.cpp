/*
 * Fills the box with bricks from the physical factory, then announces the change.
 */
#include "construction/PhysicalHoloBox.h"

#include "construction/BrickFactories.h"

bool PhysicalHoloBox::populate(std::string) {
  populateComponents("Physical", construction::physicalBricks());
  announceContentChange();
  return true;
}
