/*
 * Keeps one process-wide pointer to the installed host and answers static queries through it; a
 * host that dies while installed clears the pointer, so later queries give empty strings.
 */
#include "wiring/WiringMatchHost.h"

namespace {
WiringMatchHost* sHost = nullptr;
}  // namespace

WiringMatchHost::~WiringMatchHost() {
  if (sHost == this) sHost = nullptr;
}

std::string WiringMatchHost::currentUserName() { return sHost != nullptr ? sHost->getCurrentUserName() : std::string(); }

std::string WiringMatchHost::currentCategory() { return sHost != nullptr ? sHost->getCurrentCategory() : std::string(); }

WiringMatchHost* WiringMatchHost::installed() { return sHost; }

WiringMatchHost* WiringMatchHost::install(WiringMatchHost* host) {
  WiringMatchHost* previous = sHost;
  sHost = host;
  return previous;
}
