#ifndef QV_SOUND_MIXERVOLUME_H
#define QV_SOUND_MIXERVOLUME_H

// What a MixerVolume controls.
enum MixerType {
  kEffectsMixer = 0,  // the sound listener's gain: every sound effect
  kCDMixer = 1,       // the CD channel of the OSS mixer device
  kMusicMixer = 2,    // the gain of the music stream that plays
};

// A volume control in percent (0..100). It remembers the volume it read when
// it was made and puts it back when it goes.
class MixerVolume {
public:
  static constexpr const char* kMixerDevice = "/dev/mixer";

  explicit MixerVolume(MixerType type);
  virtual ~MixerVolume();
  MixerVolume(const MixerVolume&) = delete;
  MixerVolume& operator=(const MixerVolume&) = delete;

  void setVolume(float percent);
  float getVolume() const;

private:
  float mRestoreVolume = 0.0f;
  int mDevice = -1;
  int mChannel;
};

#endif
