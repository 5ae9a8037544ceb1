/*
 * Splits a brick event's text into name and description, with a default text when only the name is
 * there.
 */
#include "consoleqv/holobox/HoloBrick.h"

#include "event/Event.h"
#include "gui/GuiMode.h"
#include "util/StringUtil.h"

#include <vector>

bool getDescriptionPartsAndWeight(const Event& event, std::string& name, std::string& description, int& pointCost,
                                  int& weight) {
  weight = gui::truncateToInt(event.f);
  std::vector<std::string> parts;
  tokenize(event.s, "\n", parts);
  if (parts.empty()) return false;
  name = parts[0];
  // Parts after the second are ignored.
  description = parts.size() > 1 ? parts[1] : std::string("<no description provided>");
  pointCost = event.i;
  return true;
}
