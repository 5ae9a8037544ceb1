#ifndef QV_SOUND_QUEUEDSOUND_H
#define QV_SOUND_QUEUEDSOUND_H

#include "sound/SoundEntry.h"
#include "util/Point.h"
#include "util/RCPtr.h"

#include <string>
#include <vector>

// Three instances of one sound file, played in turn, so that the sound can
// overlap itself: the next one played is the one started longest ago.
class QueuedSound {
public:
  static constexpr int kInstances = 3;

  explicit QueuedSound(const std::string& fileName);

  bool playNext();
  bool playNextAtPoint(const math::Point& point);

  const std::string& getFileName() const { return mFileName; }
  int getNextOffset() const { return mLruOffset; }
  const std::vector<RCPtr<SoundEntry>>& getEntries() const { return mMiniSoundList; }

private:
  bool checkOffset() const;
  void advance() { mLruOffset = (mLruOffset + 1) % kInstances; }

  std::string mFileName;
  int mLruOffset = 0;
  std::vector<RCPtr<SoundEntry>> mMiniSoundList;
};

#endif
