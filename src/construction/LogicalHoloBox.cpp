#include "construction/LogicalHoloBox.h"

#include "consoleqv/ConsoleConstructionHost.h"

bool LogicalHoloBox::populate(std::string) {
  populateComponents("Logical", ConsoleConstructionHost::current().logicalFactory());
  announceContentChange();
  return true;
}
