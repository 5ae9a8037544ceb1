#ifndef QV_TESTS_APP_RECORDINGMUSICPLAYER_H
#define QV_TESTS_APP_RECORDINGMUSICPLAYER_H

#include "sound/CDAudio.h"

#include <string>
#include <vector>

// A music player that records what the shell asks of it, in place of the
// process's player for its lifetime.
class RecordingMusicPlayer : public CDAudio {
public:
  RecordingMusicPlayer() : mSaved(CDAudio::replaceInstance(this)) {}
  ~RecordingMusicPlayer() override { CDAudio::replaceInstance(mSaved); }

  bool init(int drive) override { return record("init " + std::to_string(drive)); }
  bool shutdown() override { return record("shutdown"); }
  bool playTrack(int track, bool loop) override {
    return record("play " + std::to_string(track) + (loop ? " loop" : ""));
  }
  bool pause() override { return record("pause"); }
  bool resume() override { return record("resume"); }
  bool isAvailable() const override { return available; }
  bool update() override { return record("update"); }

  // Every call, in order: "init 0", "play 2 loop", "pause", ...
  std::vector<std::string> calls;
  bool available = true;

private:
  bool record(const std::string& call) {
    calls.push_back(call);
    return true;
  }

  CDAudio* mSaved;
};

#endif
