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
  // Whether the game started its sound back end; start-up installs the
  // game state's answer. Without a source, sound counts as off.
  using SoundEnabledSource = bool (*)();
  static void setSoundEnabledSource(SoundEnabledSource source);

  bool playQueuedSound(const std::string& fileName);
  bool playQueuedSoundAtPoint(const std::string& fileName, const math::Point& point);
  // The group of the name (compared byte for byte), made when there is none.
  QueuedSound& findOrAdd(const std::string& fileName);

  const std::vector<QueuedSound>& getGroups() const { return mGroups; }

private:
  static bool soundEnabled();

  std::vector<QueuedSound> mGroups;
};

#endif
