/*
 * Plays rotate over a fixed set of entries: each play call checks the shared offset, plays the
 * entry there and moves the offset on.
 */
#include "sound/QueuedSound.h"

#include "util/ErrorLog.h"

QueuedSound::QueuedSound(const std::string& fileName) : mFileName(fileName) {
  for (int i = 0; i < kInstances; ++i) mMiniSoundList.push_back(RCPtr<SoundEntry>(new SoundEntry(fileName)));
  mLruOffset = 0;
}

bool QueuedSound::checkOffset() const {
  const bool inside = mLruOffset < static_cast<int>(mMiniSoundList.size());
  if (!inside) ErrorLog::suspend("QueuedSoundList", __LINE__, "lruOffset < static_cast<int>(miniSoundList.size())");
  return inside;
}

bool QueuedSound::playNext() {
  if (!checkOffset() || !mMiniSoundList[mLruOffset]) return false;
  // The offset advances even when the play fails, so an entry that did not load costs one silent
  // turn and does not block the others.
  const bool played = mMiniSoundList[mLruOffset]->play();
  advance();
  return played;
}

bool QueuedSound::playNextAtPoint(const math::Point& point) {
  if (!checkOffset() || !mMiniSoundList[mLruOffset]) return false;
  const bool played = mMiniSoundList[mLruOffset]->playAtPoint(point);
  advance();
  return played;
}
