#include "system/SoundHost.h"

namespace {

SoundHost* gHost = nullptr;

}  // namespace

SoundHost::~SoundHost() = default;

SoundHost* SoundHost::installed() { return gHost; }

SoundHost* SoundHost::install(SoundHost* host) {
  SoundHost* previous = gHost;
  gHost = host;
  return previous;
}
