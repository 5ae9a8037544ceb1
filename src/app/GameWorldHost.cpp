#include "app/GameWorldHost.h"

void GameWorldHost::spawnEffect(const std::string&, ObjectID, const math::Position&) {}

void GameWorldHost::installForGame() {
  static GameWorldHost host;
  WorldHost::install(&host);
}
