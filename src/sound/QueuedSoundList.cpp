/*
 * Looks up the group of a file name and plays its next instance; the first play of a name also
 * loads its sounds.
 */
#include "sound/QueuedSoundList.h"

#include "sound/SoundShellHost.h"

QueuedSound& QueuedSoundList::findOrAdd(const std::string& fileName) {
  for (QueuedSound& group : mGroups) {
    if (group.getFileName() == fileName) return group;
  }
  // May move the groups in memory, which invalidates references returned by earlier calls.
  mGroups.emplace_back(fileName);
  return mGroups.back();
}

bool QueuedSoundList::playQueuedSound(const std::string& fileName) {
  // Tested before findOrAdd, so that nothing is loaded while sound is off.
  if (!SoundShellHost::current().isSoundEnabled() || fileName.empty()) return false;
  return findOrAdd(fileName).playNext();
}

bool QueuedSoundList::playQueuedSoundAtPoint(const std::string& fileName, const math::Point& point) {
  if (!SoundShellHost::current().isSoundEnabled() || fileName.empty()) return false;
  return findOrAdd(fileName).playNextAtPoint(point);
}
