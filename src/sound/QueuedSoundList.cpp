#include "sound/QueuedSoundList.h"

namespace {

QueuedSoundList::SoundEnabledSource sSoundEnabled = nullptr;

}  // namespace

void QueuedSoundList::setSoundEnabledSource(SoundEnabledSource source) { sSoundEnabled = source; }

bool QueuedSoundList::soundEnabled() { return sSoundEnabled != nullptr && sSoundEnabled(); }

QueuedSound& QueuedSoundList::findOrAdd(const std::string& fileName) {
  for (QueuedSound& group : mGroups) {
    if (group.getFileName() == fileName) return group;
  }
  mGroups.emplace_back(fileName);
  return mGroups.back();
}

bool QueuedSoundList::playQueuedSound(const std::string& fileName) {
  if (!soundEnabled() || fileName.empty()) return false;
  return findOrAdd(fileName).playNext();
}

bool QueuedSoundList::playQueuedSoundAtPoint(const std::string& fileName, const math::Point& point) {
  if (!soundEnabled() || fileName.empty()) return false;
  return findOrAdd(fileName).playNextAtPoint(point);
}
