#ifndef QV_SOUND_SOUNDINTERFACE_H
#define QV_SOUND_SOUNDINTERFACE_H

// Least form of the sound back end: the calls the application shell makes at
// start-up, per frame and at shut-down, all silent. The OpenAL back end
// replaces it.
class SoundInterface {
public:
  static SoundInterface* getInstance();

  bool init(int channels, int sampleRate);
  // Moves attached sounds and the listener; nothing to move while silent.
  void updateSoundPositions() {}
  void updateListener() {}
  void shutdown() { mStarted = false; }
  bool isStarted() const { return mStarted; }

private:
  bool mStarted = false;
};

#endif
