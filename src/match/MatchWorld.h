#ifndef QV_MATCH_MATCHWORLD_H
#define QV_MATCH_MATCHWORLD_H

#include "util/HostSlot.h"
#include "world/MatchLineup.h"

#include <cstdint>
#include <string>

// What match setup asks of the world: the scenario it selects and runs,
// the match it hands over at the start and the run's seed. The game's answers go to the World; tests install a stub
// and put the game's back afterwards.
class MatchWorld : public util::HostSlot<MatchWorld> {
public:
  virtual ~MatchWorld();

  virtual void selectScenario(const std::string& path);
  // Whether a scenario's arena is loaded.
  virtual bool hasArena();
  virtual std::string getScenarioTitle();
  virtual std::string getScenarioDescription();
  virtual std::string getCurrentScenarioVMF();
  // The scenario and the slots' vehicle files of the match about to start.
  virtual void setMatchLineup(const MatchLineup& lineup);
  virtual void replayScenario();
  virtual void restartScenario();
  virtual void setRandomSeed(int32_t seed);
  virtual void setUseRandomSeed(bool use);
  virtual bool isScenarioRunning();

  // The game's own answers, current() while no stub is installed.
  static MatchWorld& neutral();
};

#endif
