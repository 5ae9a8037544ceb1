#include "construction/PhysicalHoloBox.h"

#include "consoleqv/ConsoleConstructionHost.h"

bool PhysicalHoloBox::populate(std::string) {
  populateComponents("Physical", ConsoleConstructionHost::current().physicalFactory());
  announceContentChange();
  return true;
}
