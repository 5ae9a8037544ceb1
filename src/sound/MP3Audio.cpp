/*
 * Plays numbered MP3 files through the OpenAL music stream in place of CD tracks. reset, which
 * init calls, loads the track table; playTrack maps the number to an entry, builds its path and
 * starts the stream. Looping is left to the back end through the loop flag, so no restart is
 * needed from update.
 */
#include "sound/MP3Audio.h"

#include "sound/OpenAL.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

namespace {

constexpr const char* kProgramDirectoryKey = "machine/Program_Directory";
constexpr const char* kTrackSeparators = ";,";
const char* const kDefaultTracks[] = {
    "music/IceBell.mp3",       "music/IceBell.mp3", "music/ColdSolder.mp3", "music/AbsoluteZero2.mp3",
    "music/CryoGenic2.mp3",    "music/Incognito.mp3",
};

}  // namespace

bool MP3Audio::init(int) {
  // Has to run before reset, which clears mPlaying; stop would then skip endMusic and leave the
  // old music running.
  shutdown();
  reset();
  mInitialized = true;
  mMixer = std::make_unique<MixerVolume>(kMusicMixer);
  return true;
}

bool MP3Audio::shutdown() { return stop(); }

int MP3Audio::tableTrack(int track) const {
  const int count = static_cast<int>(mTracks.size());
  if (count == 0 || track == 0) return 0;
  // With the six default tracks, 3 stays 3, while 9 and -1 both become 6.
  return track > count || track < 0 ? count : track;
}

std::string MP3Audio::getTrackName(int track) const {
  track = tableTrack(track);
  if (track == 0) return std::string();
  // Track numbers start at 1 and the vector at 0, so track 3 reads mTracks[2]. The entry is taken
  // relative to the program directory.
  return util::RegistryMap::lookup(kProgramDirectoryKey).getString() + "/" + mTracks[static_cast<size_t>(track - 1)];
}

bool MP3Audio::playTrack(int track, bool loop) {
  track = tableTrack(track);
  if (!mInitialized || track == 0) return false;
  // The back end ends the music that played before it opens the new file,
  // so a track that cannot start leaves nothing playing.
  const std::string name = getTrackName(track);
  if (!OpenAL::startMusic(name.c_str(), loop)) {
    mPlaying = false;
    return false;
  }
  ErrorLog::printInfo("MP3Audio::playTrack(%d): playing %s%s\n", track, name.c_str(), loop ? " in a loop" : "");
  if (loop) mCurrentTrack = track;
  mPlaying = true;
  return true;
}

bool MP3Audio::stop() {
  if (mPlaying) {
    OpenAL::endMusic();
    mPlaying = false;
  }
  return true;
}

void MP3Audio::reset() {
  // The base class clears the player state but knows nothing of the table, which is read anew
  // here, so a changed setting takes effect at the next reset.
  CDAudio::reset();
  loadTrackTable();
}

void MP3Audio::loadTrackTable() {
  mTracks.clear();
  const std::string setting = util::RegistryMap::lookup(kTracksKey).getString();
  if (!setting.empty()) {
    tokenize(setting, kTrackSeparators, mTracks);
    return;
  }
  mTracks.assign(std::begin(kDefaultTracks), std::end(kDefaultTracks));
}
