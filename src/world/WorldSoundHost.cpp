/*
 * Keeps the silent fallback host as one static, built on first use.
 */
#include "world/WorldSoundHost.h"

WorldSoundHost::~WorldSoundHost() = default;

WorldSoundHost& WorldSoundHost::neutral() {
  static WorldSoundHost host;
  return host;
}
