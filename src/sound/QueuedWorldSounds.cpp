/*
 * Passes the world's point sounds on to the queued sound list, dropping the play's result.
 */
#include "sound/QueuedWorldSounds.h"

#include "sound/QueuedSoundList.h"

void QueuedWorldSounds::playSoundAtPoint(const std::string& fileName, const math::Point& point) {
  QueuedSoundList::getInstance()->playQueuedSoundAtPoint(fileName, point);
}

void QueuedWorldSounds::install() {
  // Static because its address stays in use after this call.
  static QueuedWorldSounds host;
  WorldSoundHost::install(&host);
}
