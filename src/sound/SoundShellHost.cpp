/*
 * Supplies the fallback host, one static object shared by its callers.
 */
#include "sound/SoundShellHost.h"

SoundShellHost::~SoundShellHost() = default;

SoundShellHost& SoundShellHost::neutral() {
  static SoundShellHost host;
  return host;
}
