#ifndef QV_TESTS_SOUND_SOUNDTESTSUPPORT_H
#define QV_TESTS_SOUND_SOUNDTESTSUPPORT_H

#include "sound/OpenAL.h"
#include "sound/SoundInterface.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace soundtest {

// The fields of a sound file's format block, and the sample bytes.
struct WaveSpec {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint16_t bits = 16;
  uint32_t rate = 22050;
  std::string data;
  // When set, the data chunk claims this size instead of the real one.
  int64_t claimedDataSize = -1;
};
std::string waveImage(const WaveSpec& spec);
// Mono 16-bit samples of a sine tone.
std::string toneSamples(double seconds, double frequency, double amplitude, int rate = 22050);
// Writes a 16-bit mono tone file; answers its path.
std::string writeTone(const std::string& path, double seconds, double frequency = 440.0, double amplitude = 1.0);

// Points the data directory at a folder until the next test starts.
void setDataDirectory(const std::string& directory);
std::string dataDirectory();

// OpenAL Soft on its null driver, or on its wave driver writing to a file.
void useNullDriver();
void useWaveDriver(const std::string& outputFile);

// A real OpenAL back end for the test's lifetime, in place of the process's
// back end, initialised at 22050 Hz.
class OpenALScope {
public:
  explicit OpenALScope(bool initialise = true);
  ~OpenALScope();
  OpenALScope(const OpenALScope&) = delete;
  OpenALScope& operator=(const OpenALScope&) = delete;
  OpenAL& backEnd() { return mBackEnd; }
  OpenAL* operator->() { return &mBackEnd; }

private:
  OpenAL mBackEnd;
  SoundInterface* mSaved;
};

// A symbol of the sound library the back end opened, for looking at the
// library's state from the test.
void* librarySymbol(const char* name);

// Waits until the sound stops playing; false after the time-out.
bool waitUntilSilent(SoundInterface& sound, int soundID, double seconds);

// A written wave file: its rate, channels and interleaved 16-bit samples.
struct WaveFile {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
};
bool readWave(const std::string& path, WaveFile& wave);
// The largest absolute sample of one channel over frames [from, to).
int peak(const WaveFile& wave, int channel, size_t from = 0, size_t to = SIZE_MAX);
// The frequency of the loudest channel 0 tone in frames [from, to), from its
// rising zero crossings.
double toneFrequency(const WaveFile& wave, size_t from, size_t to);

// A back end that records what is asked of it. Loads answer 1, 2, 3, ...,
// and 0 for names containing "missing".
class RecordingSound : public SoundInterface {
public:
  RecordingSound();
  ~RecordingSound();
  RecordingSound(const RecordingSound&) = delete;
  RecordingSound& operator=(const RecordingSound&) = delete;

  bool init(int, int) override { return true; }
  int loadSound(const char* fileName) override;
  bool setProperties(int soundID, const SoundProperties& properties) override;
  SoundProperties getProperties(int soundID) override { return mProps[soundID]; }
  bool attachSoundToObject(int, int) override { return true; }
  bool attachSoundToPoint(int soundID, const math::Point& point) override;
  bool detachSound(int) override { return true; }
  bool setSoundMapping(int, float, float, float) override { return true; }
  bool freeSound(int soundID) override;
  void shutdown() override {}
  bool playSound(int soundID) override;
  bool stopSound(int soundID) override;
  bool stopSoundWhenDone(int) override { return true; }
  bool isSoundPlaying(int) override { return false; }
  bool updatePlayingChannelWithProperties(int) override { return true; }
  bool setPositionFunctor(SoundPositionFunctor&) override { return true; }
  void releaseContext() override {}
  void activateContext() override {}
  void resetSoundSystem() override {}
  void updateListener(const math::Position&) override {}

  // Every call, in order: "load name", "play 3", "stop 3", "free 3",
  // "point 3 (x, y, z)".
  std::vector<std::string> calls;
  std::map<int, SoundProperties> mProps;

private:
  int mLast = 0;
  SoundInterface* mSaved;
};

}  // namespace soundtest

#endif
