#ifndef QV_SOUND_CDAUDIO_H
#define QV_SOUND_CDAUDIO_H

// Least form of the music player: no music yet. It opens, reports a disc (as the MP3 player does),
// and its pause, resume and update succeed doing nothing. The MP3 player
// replaces it.
class CDAudio {
public:
  static CDAudio* getInstance();

  bool open(int drive) { return drive >= 0; }
  bool hasDisc() const { return true; }
  void close() {}
  void pause() { ++mPauses; }
  void resume() { ++mResumes; }
  void update() { ++mUpdates; }
  void playTrack(int track, bool repeat) {
    mLastTrack = track;
    mRepeat = repeat;
  }

  // How often each was called (the shell's tests count them).
  int pauses() const { return mPauses; }
  int resumes() const { return mResumes; }
  int updates() const { return mUpdates; }
  // The track last asked for (-1 before any) and its repeat flag.
  int lastTrack() const { return mLastTrack; }
  bool repeats() const { return mRepeat; }

private:
  int mPauses = 0;
  int mResumes = 0;
  int mUpdates = 0;
  int mLastTrack = -1;
  bool mRepeat = false;
};

#endif
