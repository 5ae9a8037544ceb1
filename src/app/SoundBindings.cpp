/*
 * Carries the sound built-ins' calls to the sound back end, the queued sound list and the music
 * player. Most calls pass straight through and return the back end's answer. The property setters
 * go through changeProperties, which edits a copy of the stored properties and writes it back.
 * Volume, frequency, panning, attachment to a point and distance mapping are also pushed to the
 * playing channel, because storing them is a separate step from applying them.
 */
#include "app/SoundBindings.h"

#include "sound/CDAudio.h"
#include "sound/QueuedSoundList.h"
#include "sound/SoundInterface.h"
#include "sound/SoundProperties.h"

namespace {

// Callers should not keep the reference: start-up may switch to the silent back end, and a fresh
// lookup follows that change.
SoundInterface& backEnd() { return *SoundInterface::getInstance(); }

// Changes one property the back end's way: read, change, write back and,
// where asked, apply to the playing channel. Answers the write's result.
template <class Change>
bool changeProperties(int soundID, bool updateChannel, Change change) {
  // Starting from the stored properties keeps the ones that the change does not touch.
  SoundProperties properties = backEnd().getProperties(soundID);
  change(properties);
  const bool stored = backEnd().setProperties(soundID, properties);
  // Runs whether or not the write succeeded; the caller learns of a failed write from the returned
  // flag alone.
  if (updateChannel) backEnd().updatePlayingChannelWithProperties(soundID);
  return stored;
}

}  // namespace

void SoundBindings::install() {
  static SoundBindings bindings;
  SoundHost::install(&bindings);
}

int SoundBindings::loadSound(const std::string& fileName) { return backEnd().loadSound(fileName.c_str()); }

void SoundBindings::freeSound(int soundID) { backEnd().freeSound(soundID); }

bool SoundBindings::setType(int soundID, int type) {
  // The type is stored without updating the playing channel, unlike the three setters below.
  return changeProperties(soundID, false, [type](SoundProperties& p) { p.setType(static_cast<uint32_t>(type)); });
}

bool SoundBindings::setVolume(int soundID, float volume) {
  return changeProperties(soundID, true, [volume](SoundProperties& p) { p.setVolume(volume); });
}

bool SoundBindings::setFrequency(int soundID, int frequency) {
  return changeProperties(soundID, true, [frequency](SoundProperties& p) { p.setFrequency(frequency); });
}

bool SoundBindings::setPanning(int soundID, float panning) {
  return changeProperties(soundID, true, [panning](SoundProperties& p) { p.setPanning(panning); });
}

bool SoundBindings::playSound(int soundID) { return backEnd().playSound(soundID); }

bool SoundBindings::stopSound(int soundID) { return backEnd().stopSound(soundID); }

bool SoundBindings::stopSoundWhenDone(int soundID) { return backEnd().stopSoundWhenDone(soundID); }

bool SoundBindings::isSoundPlaying(int soundID) { return backEnd().isSoundPlaying(soundID); }

void SoundBindings::resetSoundSystem() { backEnd().resetSoundSystem(); }

bool SoundBindings::attachSoundToObject(int soundID, int objectID) {
  return backEnd().attachSoundToObject(soundID, objectID);
}

bool SoundBindings::attachSoundToPoint(int soundID, const math::Point& point) {
  const bool attached = backEnd().attachSoundToPoint(soundID, point);
  // The update must follow the attachment so that the channel picks up the new point. The
  // attachment's result is saved first, since that is what the caller gets.
  backEnd().updatePlayingChannelWithProperties(soundID);
  return attached;
}

bool SoundBindings::setSoundMapping(int soundID, float minDistance, float maxDistance, float scaling) {
  const bool mapped = backEnd().setSoundMapping(soundID, minDistance, maxDistance, scaling);
  // As with a point, the new distances and scaling are stored first and then applied to the
  // playing channel.
  backEnd().updatePlayingChannelWithProperties(soundID);
  return mapped;
}

bool SoundBindings::playQueuedSound(const std::string& fileName) {
  return QueuedSoundList::getInstance()->playQueuedSound(fileName);
}

bool SoundBindings::playQueuedSoundAtPoint(const std::string& fileName, const math::Point& point) {
  return QueuedSoundList::getInstance()->playQueuedSoundAtPoint(fileName, point);
}

void SoundBindings::playTrack(int track, bool loop) { CDAudio::getInstance()->playTrack(track, loop); }
