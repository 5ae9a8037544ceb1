// Music files (music/*.mp3, and the player's own): the check of their frames
// on the bytes, then the file played through the music back end as the game
// plays a track, on OpenAL Soft's null driver, and ended again. A file the
// check lets through goes to the decoder, so a decoder fault on it shows
// here too.

#include "FuzzSupport.h"

#include "sound/MpegAudioCheck.h"
#include "sound/OpenAL.h"
#include "sound/SoundInterface.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Long enough for the feed to hand the decoder's first chunks to the source.
constexpr auto kPlayTime = std::chrono::milliseconds(15);

OpenAL& backEnd() {
  static OpenAL* const made = [] {
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto* sound = new OpenAL;
    SoundInterface::replaceInstance(sound);
    if (!sound->init(16, OpenAL::kMusicRate)) {
      std::fprintf(stderr, "fuzz_mp3: OpenAL Soft's null driver did not start\n");
      std::abort();
    }
    return sound;
  }();
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  OpenAL& sound = backEnd();
  std::string reason;
  const bool whole = MpegAudioCheck::check(data, size, reason);
  qvfuzz::writeScratchFile("data/music/fuzz.mp3", data, size);
  const bool playing = OpenAL::startMusic("music/fuzz.mp3", false);
  if (playing && !whole) {
    std::fprintf(stderr, "fuzz_mp3: a file the check refuses went to the decoder\n");
    std::abort();
  }
  if (!whole) return 0;
  qvfuzz::reachedReader();
  if (playing) std::this_thread::sleep_for(kPlayTime);
  OpenAL::endMusic();
  (void)sound;
  return 0;
}
