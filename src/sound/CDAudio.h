#ifndef QV_SOUND_CDAUDIO_H
#define QV_SOUND_CDAUDIO_H

#include "sound/MixerVolume.h"

#include <memory>

struct SDL_CD;

// The music player: numbered tracks that play once or loop. This class plays
// the tracks of an audio CD through SDL's CD-ROM interface; the process's one
// player, made by getInstance, is an MP3Audio, which plays MP3 files.
class CDAudio {
public:
  // The player, made on first use as an MP3Audio (nothing initialised, no
  // track table yet) and kept until the process ends.
  static CDAudio* getInstance();
  // Puts another player in place (tests); answers the one it replaces.
  static CDAudio* replaceInstance(CDAudio* player);

  CDAudio();
  virtual ~CDAudio();
  CDAudio(const CDAudio&) = delete;
  CDAudio& operator=(const CDAudio&) = delete;

  // Opens the drive; true when it opened.
  virtual bool init(int drive);
  virtual bool shutdown();
  // Plays the track from its start; with loop, update starts it again
  // whenever it has ended. True when it plays.
  virtual bool playTrack(int track, bool loop);
  virtual bool stop();
  virtual bool pause();
  virtual bool resume();
  virtual bool isPlaying() const { return mPlaying; }
  virtual bool isInitialized() const { return mInitialized; }
  virtual bool isAvailable() const { return isInitialized(); }
  // Called now and then by the main loop.
  virtual bool update();
  // The player's volume in percent (0..100); 0 without a mixer.
  virtual void setVolume(float percent);
  virtual float getVolume() const;
  virtual void reset();

  // The track that loops, -1 for none.
  int getCurrentTrack() const { return mCurrentTrack; }

protected:
  bool mInitialized = false;
  bool mPlaying = false;
  SDL_CD* mCd = nullptr;
  int mCurrentTrack = -1;
  std::unique_ptr<MixerVolume> mMixer;
};

#endif
