#ifndef QV_SOUND_QUEUEDSOUNDLIST_H
#define QV_SOUND_QUEUEDSOUNDLIST_H

#include "sound/QueuedSound.h"
#include "util/Point.h"
#include "util/Singleton.h"

#include <string>
#include <vector>

// Fire-and-forget sounds by file name: every name ever played this way has a
// group of three loaded instances, kept until shut-down.
class QueuedSoundList : public Singleton<QueuedSoundList> {
public:
  // Nothing plays while the shell says sound is off (SoundShellHost).
  bool playQueuedSound(const std::string& fileName);
  bool playQueuedSoundAtPoint(const std::string& fileName, const math::Point& point);
  // The group of the name (compared byte for byte), made when there is none.
  QueuedSound& findOrAdd(const std::string& fileName);

  const std::vector<QueuedSound>& getGroups() const { return mGroups; }

private:
  std::vector<QueuedSound> mGroups;
};

#endif
