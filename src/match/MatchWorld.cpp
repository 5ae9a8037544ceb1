/*
 * Forwards what match setup asks to the World singleton, so the stub installed through the
 * header's host slot can stand in for it. The two yes-or-no questions go through findInstance and
 * answer false when there is no world; the remaining calls go through getInstance and use its
 * result without a null test.
 */
#include "match/MatchWorld.h"

#include "world/World.h"

MatchWorld::~MatchWorld() = default;

void MatchWorld::selectScenario(const std::string& path) { World::getInstance()->selectScenario(path); }

bool MatchWorld::hasArena() {
  const World* world = World::findInstance();
  return world != nullptr && world->getArenaVM() != nullptr;
}

std::string MatchWorld::getScenarioTitle() { return World::getInstance()->getScenarioTitle(); }
std::string MatchWorld::getScenarioDescription() { return World::getInstance()->getScenarioDescription(); }
std::string MatchWorld::getCurrentScenarioVMF() { return World::getInstance()->getCurrentScenarioVMF(); }
void MatchWorld::setMatchLineup(const MatchLineup& lineup) { World::getInstance()->setMatchLineup(lineup); }
void MatchWorld::replayScenario() { World::getInstance()->replayScenario(); }
void MatchWorld::restartScenario() { World::getInstance()->restartScenario(); }
void MatchWorld::setRandomSeed(int32_t seed) { World::getInstance()->setRandomSeed(seed); }
void MatchWorld::setUseRandomSeed(bool use) { World::getInstance()->setUseRandomSeed(use); }

bool MatchWorld::isScenarioRunning() {
  const World* world = World::findInstance();
  return world != nullptr && world->isScenarioRunning();
}

MatchWorld& MatchWorld::neutral() {
  // Built on the first call and shared by all later ones, so the returned reference stays usable
  // until the program's static objects are destroyed.
  static MatchWorld game;
  return game;
}
