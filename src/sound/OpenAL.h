#ifndef QV_SOUND_OPENAL_H
#define QV_SOUND_OPENAL_H

#include "sound/ALCalls.h"
#include "sound/SoundInterface.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

struct _SMPEG;

// The back end that plays positional sound through the OpenAL library,
// opened at run time by name and reached only through ALCalls. Every sound
// file is decoded once into a buffer shared by all sound IDs of that
// (lower-cased) name; each sound ID has a source of its own. Music is an MP3
// stream fed by a thread of the back end into a queue of buffers on a
// source of its own. A file goes to the decoder only when it starts with a
// whole MPEG audio frame (MpegAudioCheck); the decoder's time is bounded
// twice: a stream that yields no samples for kMusicSilenceLimit is taken as
// over, and ending the music waits at most kMusicStopLimit for a decoder
// that does not come back (the feed thread then ends the stream itself
// when it does).
class OpenAL : public SoundInterface {
public:
  // The library the back end opens, under the data directory's "lib"
  // folder first and then through the system's library search.
  static constexpr const char* kLibraryName = "libopenal.so.1";
  // The music stream's output format.
  static constexpr int kMusicRate = 22050;
  static constexpr int kMusicChannels = 2;
  static constexpr int kMusicSilenceLimitMs = 2000;
  static constexpr int kMusicStopLimitMs = 500;

  // The environment variable through which the player asks for the sound
  // library's own messages (OpenAL Soft's log level).
  static constexpr const char* kLogLevelVariable = "ALSOFT_LOGLEVEL";

  OpenAL();
  ~OpenAL();

  bool init(int channels, int sampleRate) override;
  int loadSound(const char* fileName) override;
  bool setProperties(int soundID, const SoundProperties& properties) override;
  SoundProperties getProperties(int soundID) override;
  // The world's object pool tells the back end when an object is deleted:
  // its sounds stop then.
  bool attachSoundToObject(int soundID, int objectID) override;
  bool attachSoundToPoint(int soundID, const math::Point& point) override;
  bool detachSound(int soundID) override;
  bool setSoundMapping(int soundID, float minDistance, float maxDistance, float scaling) override;
  bool freeSound(int soundID) override;
  void shutdown() override;
  bool playSound(int soundID) override;
  bool stopSound(int soundID) override;
  bool stopSoundWhenDone(int soundID) override;
  bool isSoundPlaying(int soundID) override;
  bool updatePlayingChannelWithProperties(int soundID) override;
  bool setPositionFunctor(SoundPositionFunctor& functor) override;
  void releaseContext() override;
  void activateContext() override;
  void resetSoundSystem() override;
  void updateListener(const math::Position& position) override;

  // Plays an MP3 file under the data directory, ending any music first.
  bool playMusic(const char* fileName, bool loop);
  // Ends the music; false only when no context is current.
  bool stopMusic();

  // The music players' way in: each works on the process's back end when it
  // is this one and a context is current, and does nothing otherwise.
  static bool startMusic(const char* fileName, bool loop);
  static bool endMusic();
  static float getMasterGain();
  static void setMasterGain(float gain);
  static float getMusicGain();
  static void setMusicGain(float gain);

  // Why the last init failed, in a few words for the player ("OpenAL tried
  // the drivers alsa"); empty after a successful one.
  const std::string& getInitFailure() const { return mInitFailure; }

  // Stops and detaches every sound attached to the object, without a log
  // line: a deleted object ends the sounds that followed it.
  void stopObjectSounds(int objectID);

  // How many sound IDs share the buffer of a lower-cased file name (0: none).
  int getBufferUsers(const std::string& lowerCaseName) const;
  bool isMusicLoaded() const { return mMusic != nullptr; }

  // Another library name (tests); answers the one it replaces.
  static std::string setLibraryName(const std::string& name);

private:
  struct SoundSource {
    ALuint source = 0;
    ALuint buffer = 0;
    std::string fileName;  // lower case
  };
  struct BufferRef {
    int refCount = 0;
    ALuint buffer = 0;
  };
  static constexpr int kMusicBuffers = 4;
  // What the music's feed thread shares with the back end (OpenAL.cpp).
  struct MusicFeed;

  static OpenAL* current();
  // The object pool's deletion hook: the process's back end, when it is
  // this one, stops the object's sounds.
  static void objectDeleted(int objectID);
  bool openLibrary();
  // A buffer with the decoded file, or 0 after logging why not.
  ALuint makeBuffer(const char* fileName, const std::string& lowerName);
  SoundProperties& record(int soundID);
  static void runMusicFeed(std::shared_ptr<MusicFeed> feed);

  ALCcontext* mContext = nullptr;
  ALCdevice* mDevice = nullptr;
  int mLastSoundID = 0;
  std::map<int, std::unique_ptr<SoundSource>> mSoundList;
  std::map<int, SoundProperties> mPropsList;
  std::map<int, int> mAttachList;
  std::unordered_map<std::string, std::unique_ptr<BufferRef>> mBufferCache;
  void* mLibraryHandle = nullptr;
  std::string mInitFailure;

  std::shared_ptr<MusicFeed> mMusic;
  std::thread mMusicThread;
};

#endif
