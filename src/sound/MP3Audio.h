#ifndef QV_SOUND_MP3AUDIO_H
#define QV_SOUND_MP3AUDIO_H

#include "sound/CDAudio.h"

#include <string>
#include <vector>

// The music player of the game: track n is entry n (from 1) of a table of
// MP3 file names, played through the OpenAL back end's music stream. The
// table is the setting "user/audio/mp3tracks" split at ';' and ',', or the
// game's own six tracks when that is empty.
class MP3Audio : public CDAudio {
public:
  static constexpr const char* kTracksKey = "user/audio/mp3tracks";

  bool init(int drive) override;
  bool shutdown() override;
  // Nothing plays, and the answer is false, before init, for track 0 and
  // with an empty table; a track below 0 or past the table is the last one.
  bool playTrack(int track, bool loop) override;
  // Ends the music; the track that loops stays recorded.
  bool stop() override;
  bool pause() override { return true; }
  bool resume() override { return true; }
  bool isAvailable() const override { return true; }
  bool update() override { return true; }
  void reset() override;

  // The name handed to the back end for a track ("" for none).
  std::string getTrackName(int track) const;
  const std::vector<std::string>& getTrackTable() const { return mTracks; }

private:
  void loadTrackTable();
  // The table entry (from 1) that a track number plays, 0 for none.
  int tableTrack(int track) const;

  std::vector<std::string> mTracks;
};

#endif
