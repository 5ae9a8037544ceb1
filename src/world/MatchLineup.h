#ifndef QV_WORLD_MATCHLINEUP_H
#define QV_WORLD_MATCHLINEUP_H

#include <cstdint>
#include <string>
#include <vector>

// What the match maker hands the world for a match: the scenario chosen and
// the class file of each team slot's vehicle. The world keeps it for the
// match and its restarts and replays; the scenario's loadSlottedVehicle
// reads the slots' files from it.
struct MatchLineup {
  struct Slot {
    int32_t team = 0;
    int32_t slot = 0;
    std::string vmfPath;
  };

  std::string scenario;
  std::vector<Slot> slots;

  // The class file of the team's slot; "" when there is no such slot or no
  // vehicle in it.
  std::string slotFile(int32_t team, int32_t slot) const;
};

#endif
