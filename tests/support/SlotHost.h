#ifndef QV_TESTS_SUPPORT_SLOTHOST_H
#define QV_TESTS_SUPPORT_SLOTHOST_H

#include "system/MatchHost.h"
#include "world/World.h"

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// The match setup's team slots as a scenario in the world sees them,
// without the console: a selection string a scenario hands over fills the
// slots it loads ("<team>[slot]<type><mark>[vehicle]" after the prefix;
// a vehicle marked "-" is taken from "Scenarios/Vehicles/"), and a test
// may put its own vehicle files into slots. The slots reach the world as
// the match maker's do, as the lineup handed over: after a selection, and
// on handOver() after a test changed them.
class SlotHost : public MatchHost {
public:
  SlotHost() : mPrevious(install(this)) {}
  ~SlotHost() override {
    if (World* world = World::findInstance()) world->setMatchLineup(MatchLineup());
    install(mPrevious);
  }
  SlotHost(const SlotHost&) = delete;
  SlotHost& operator=(const SlotHost&) = delete;

  bool initSlotsFromString(const std::string& selection) override {
    selections.push_back(selection);
    const bool read = readSelection(selection);
    handOver();
    return read;
  }
  // The slots as the world's lineup of the match.
  void handOver() const {
    MatchLineup lineup;
    for (const auto& entry : slots) lineup.slots.push_back({entry.first.first, entry.first.second, entry.second});
    World::getInstance()->setMatchLineup(lineup);
  }
  void setAllowedComponents(const std::string& words) override { allowed = words; }
  void setExcludedComponents(const std::string& words) override { excluded = words; }
  bool grantNewChassis(const std::string&) override { return false; }

  std::map<std::pair<int, int>, std::string> slots;
  std::vector<std::string> selections;
  std::string allowed;
  std::string excluded;

private:
  bool readSelection(const std::string& selection) {
    std::istringstream words(selection);
    std::string word;
    words >> word;  // the layout's prefix
    std::map<int, int> counted;
    while (words >> word) {
      if (word.size() < 3) return false;
      const int team = word[0] - '0';
      size_t at = 1;
      int slot = ++counted[team];
      if (std::isdigit(static_cast<unsigned char>(word[at]))) slot = word[at++] - '0';
      if (at + 2 > word.size()) return false;  // no type letter and mark
      const char mark = word[at + 1];
      const std::string vehicle = word.substr(at + 2);
      if (mark == '-' && !vehicle.empty()) slots[{team, slot}] = "Scenarios/Vehicles/" + vehicle;
    }
    return true;
  }

  MatchHost* mPrevious;
};

}  // namespace qvtest

#endif
