#include "system/MatchHost.h"

namespace {

MatchHost* gHost = nullptr;

}  // namespace

MatchHost::~MatchHost() = default;

MatchHost* MatchHost::installed() { return gHost; }

MatchHost* MatchHost::install(MatchHost* host) {
  MatchHost* previous = gHost;
  gHost = host;
  return previous;
}
