/*
 * Finds a slot's file by linear search; among duplicates the first entry wins.
 */
#include "world/MatchLineup.h"

std::string MatchLineup::slotFile(int32_t team, int32_t slot) const {
  for (const Slot& entry : slots) {
    if (entry.team == team && entry.slot == slot) return entry.vmfPath;
  }
  return std::string();
}
