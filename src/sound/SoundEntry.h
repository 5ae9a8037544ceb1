#ifndef QV_SOUND_SOUNDENTRY_H
#define QV_SOUND_SOUNDENTRY_H

#include "util/Point.h"
#include "util/RCObject.h"

#include <string>

// One loaded instance of a sound file for the queued world sounds. It owns
// its sound ID (0 when the file did not load) and frees it when it ends.
class SoundEntry : public RCObject {
public:
  explicit SoundEntry(const std::string& fileName);
  ~SoundEntry() override;
  SoundEntry(const SoundEntry&) = delete;
  SoundEntry& operator=(const SoundEntry&) = delete;

  bool play();
  // Places the sound at the point, then starts it; true when it started.
  bool playAtPoint(const math::Point& point);

  const std::string& getFileName() const { return mFileName; }
  int getSoundID() const { return mSoundID; }

private:
  std::string mFileName;
  int mSoundID = 0;
};

#endif
