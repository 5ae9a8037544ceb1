#include "world/World.h"

namespace {
World* sWorld = nullptr;
}  // namespace

World* World::getInstance() {
  if (sWorld == nullptr) sWorld = new World;
  return sWorld;
}

void World::Free() {
  delete sWorld;
  sWorld = nullptr;
}
