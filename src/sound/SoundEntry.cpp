/*
 * Ties one sound ID to the lifetime of an object: the constructor loads it, the destructor frees
 * it, and plays go to whichever back end is current.
 */
#include "sound/SoundEntry.h"

#include "sound/SoundInterface.h"
#include "util/ErrorLog.h"

SoundEntry::SoundEntry(const std::string& fileName) : mFileName(fileName) {
  mSoundID = SoundInterface::getInstance()->loadSound(fileName.c_str());
  // A failed load is only logged; the entry lives on and hands ID 0 to the back end.
  if (mSoundID == 0) ErrorLog::printError("SoundEntry::SoundEntry(%s): Couldn't load sound.\n", fileName.c_str());
}

SoundEntry::~SoundEntry() {
  SoundInterface::getInstance()->freeSound(mSoundID);
  mSoundID = 0;
}

bool SoundEntry::play() { return SoundInterface::getInstance()->playSound(mSoundID); }

bool SoundEntry::playAtPoint(const math::Point& point) {
  SoundInterface* sound = SoundInterface::getInstance();
  // Placed first, so that the very first play is heard where it happens.
  sound->attachSoundToPoint(mSoundID, point);
  // Only the start decides the result; a failed placement goes unreported.
  return sound->playSound(mSoundID);
}
