#include "world/WorldHost.h"

namespace {
WorldHost* sHost = nullptr;
}  // namespace

WorldHost::~WorldHost() {
  if (sHost == this) sHost = nullptr;
}

WorldHost* WorldHost::installed() { return sHost; }

WorldHost* WorldHost::install(WorldHost* host) {
  WorldHost* previous = sHost;
  sHost = host;
  return previous;
}
