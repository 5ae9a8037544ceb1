/*
 * Checks the music from score to sound: scores are parsed and rendered, the renderings are
 * compared with the WAV files of the build, and the finished MP3 files are decoded with SMPEG and
 * measured. The final test plays a track through MP3Audio on the wave driver, in one child process
 * per volume, and compares the loudness of the two recordings. Stereo samples are interleaved
 * throughout, so one second at 22050 Hz takes 44100 values.
 */
#include "MusicScore.h"
#include "ScoreRenderer.h"
#include "SoundTestSupport.h"
#include "WaveWriter.h"

#include "sound/MP3Audio.h"
#include "support/ChildProcess.h"
#include "support/ConfigScope.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <smpeg.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

const char* const kPieces[] = {"IceBell", "ColdSolder", "AbsoluteZero2", "CryoGenic2", "Incognito"};

// Decodes a whole MP3 file to 22050 Hz stereo samples; false when SMPEG
// cannot read it.
bool decodeMp3(const std::string& path, std::vector<int16_t>& samples) {
  SMPEG_Info info;
  // The last argument keeps SMPEG from opening an audio device, so the samples can be pulled by
  // hand below.
  SMPEG* mpeg = SMPEG_new(path.c_str(), &info, 0);
  if (mpeg == nullptr) return false;
  // SMPEG returns an object even when the file is bad, so the error has to be asked for and the
  // object still deleted.
  if (SMPEG_error(mpeg) != nullptr || !info.has_audio) {
    SMPEG_delete(mpeg);
    return false;
  }
  SDL_AudioSpec spec;
  // Starts from the format SMPEG prefers and overrides rate, sample format and channels.
  // SMPEG_actualSpec then tells the decoder what to deliver.
  SMPEG_wantedSpec(mpeg, &spec);
  spec.freq = 22050;
  spec.format = AUDIO_S16LSB;
  spec.channels = 2;
  SMPEG_actualSpec(mpeg, &spec);
  SMPEG_enableaudio(mpeg, 1);
  SMPEG_play(mpeg);
  std::vector<int16_t> chunk(8192);
  // Counts empty reads in a row while SMPEG still reports playing. Any data resets the count, and
  // 2000 waits of a millisecond end the loop, so a stalled decoder cannot hang the test.
  for (int idle = 0; idle < 2000;) {
    // The size is in bytes: 8192 samples of two bytes are 16384. The result is in bytes too, hence
    // the halving below.
    const int bytes = SMPEG_playAudio(mpeg, reinterpret_cast<Uint8*>(chunk.data()), 2 * static_cast<int>(chunk.size()));
    if (bytes > 0) {
      samples.insert(samples.end(), chunk.begin(), chunk.begin() + bytes / 2);
      idle = 0;
    } else if (SMPEG_status(mpeg) != SMPEG_PLAYING) {
      break;
    } else {
      ++idle;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  SMPEG_stop(mpeg);
  SMPEG_delete(mpeg);
  return true;
}

// Root mean square of the values from up to, but not including, to. The divisor is the whole range
// even if the samples end sooner, so the range must lie inside the samples and must not be empty.
double rms(const std::vector<int16_t>& samples, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to && i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(to - from));
}

}  // namespace

TEST(ShippedMusic, EveryPieceDecodesAndLastsAboutHalfAMinute) {
  for (const char* piece : kPieces) {
    SCOPED_TRACE(piece);
    std::vector<int16_t> samples;
    ASSERT_TRUE(decodeMp3(qvtest::gameDir() + "/music/" + piece + ".mp3", samples));
    // Two values per frame: 1323000 values are 661500 frames, or 30 seconds.
    const double seconds = samples.size() / 2.0 / 22050.0;
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 40.0);
    // Music all the way through: no stretch of four seconds is silent.
    for (size_t from = 0; from + 4 * 44100 <= samples.size(); from += 4 * 44100) {
      // Each window holds 4 * 44100 values, four seconds of stereo. A shorter remainder at the end
      // is not measured.
      EXPECT_GT(rms(samples, from, from + 4 * 44100), 1000.0) << "at " << from / 44100 << " s";
    }
  }
}

TEST(ShippedMusic, ScoresRenderToTheSameBytesEveryTime) {
  for (const char* piece : kPieces) {
    SCOPED_TRACE(piece);
    MusicScore score;
    std::string error;
    ASSERT_TRUE(score.parse(qvtest::readFile(qvtest::sourceDir() + "/data/music/" + piece + ".score"), error))
        << error;
    const std::string first = WaveWriter::encode(ScoreRenderer::render(score), 2, 22050);
    const std::string second = WaveWriter::encode(ScoreRenderer::render(score), 2, 22050);
    // Compared as a plain truth value, so that a failure does not print whole WAV files.
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first == qvtest::readFile(std::string(QV_MUSIC_WAV_DIR) + "/" + piece + ".wav"))
        << "the build's rendering differs";
  }
}

TEST(MusicScore, BadScoresNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Lines count from 1, and errors tied to a line name it. The last three concern the score as a
  // whole and carry no number; a voice holding only a rest counts as having no notes.
  const Case cases[] = {
      {"tempo = 100\n[voice]\nnotes = C4 H4\n", "line 3: bad note 'H4'"},
      {"tempo = 100\n[voice]\nnotes = C4/0\n", "line 3: bad length in 'C4/0'"},
      {"tempo = 100\n[voice]\nnotes = C#9\n", "line 3: bad note 'C#9'"},
      {"tempo = 100\n[voice]\nwave = flute\n", "line 3: unknown wave 'flute'"},
      {"tempo = 100\nlength = 3\n", "line 2: unknown key 'length'"},
      {"[voice]\nnotes = C4\n", "the tempo must be above 0"},
      {"tempo = 100\n", "no [voice]"},
      {"tempo = 100\n[voice]\nnotes = r/4\n", "a voice without notes"},
  };
  for (const Case& c : cases) {
    MusicScore score;
    std::string error;
    EXPECT_FALSE(score.parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(MusicScore, NotesSoundAtTheirPitchAndVoicesRepeat) {
  // A4 for a beat and a rest, then E5 + A5 for a beat and a rest; the left
  // voice's two beats repeat under the right voice's four.
  MusicScore score;
  std::string error;
  ASSERT_TRUE(score.parse("tempo = 60   # a beat a second\n"
                          "[voice]\nwave = sine\npan = -1\nnotes = A4 r\n"
                          "[voice]\nwave = sine\npan = 1\nnotes = r/2 A5/1 r/1\n",
                          error))
      << error;
  // At 60 beats a minute a beat lasts one second. The right voice has 2 + 1 + 1 = 4 beats and sets
  // the length; the left has 2 and is played twice.
  EXPECT_DOUBLE_EQ(score.length(), 4.0);
  const std::vector<int16_t> stereo = ScoreRenderer::render(score);
  ASSERT_EQ(stereo.size(), 4u * 22050u * 2u);
  soundtest::WaveFile wave;
  wave.rate = 22050;
  wave.channels = 2;
  wave.samples = stereo;
  EXPECT_NEAR(soundtest::toneFrequency(wave, 2000, 20000), 440.0, 2.0);
  // Frame 46100 is 2000 frames into the third second, where the left voice starts over while the
  // right one plays its A5.
  EXPECT_NEAR(soundtest::toneFrequency(wave, 46100, 64100), 440.0, 2.0) << "the left voice again";
  // The rest covers frames 22050 to 44100; the window stays inside it, clear of the note's end.
  EXPECT_LT(soundtest::peak(wave, 0, 23000, 44000), 50) << "the rest";
  EXPECT_GT(soundtest::peak(wave, 1, 46100, 64100), 20000) << "the right voice";
  EXPECT_LT(soundtest::peak(wave, 1, 0, 44000), 50) << "nothing on the right before its note";
  // Scaled so that the loudest sample sits just below full scale.
  EXPECT_EQ(soundtest::peak(wave, 0), static_cast<int>(std::lround(ScoreRenderer::kPeak * 32767.0)));
}

// The generated battle track through the game's player, on the wave driver.
TEST(ShippedMusicWave, TrackThreePlaysAndTheMixerHalvesIt) {
  const std::string folder = qvtest::makeTempDir("qvmusicwave");
  auto play = [&](const std::string& out, float volume) {
    // Each playback has its own process because OpenAL Soft reads its configuration, and with it
    // the output file, once per process.
    return qvtest::runInChild([&] {
      qvtest::ConfigScope config;
      soundtest::setDataDirectory(qvtest::gameDir());
      soundtest::useWaveDriver(out);
      soundtest::OpenALScope sound;
      MP3Audio player;
      player.init(0);
      if (!player.playTrack(3, true)) return 10;
      // Volume is given in percent here: 100 for the first run and 50 for the second.
      player.setVolume(volume);
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      player.stop();
      // Stopping must both unload the stream in the back end and clear the player's own state.
      if (sound->isMusicLoaded() || player.isPlaying()) return 11;
      return 0;
    });
  };
  const std::string full = folder + "/full.wav";
  const std::string half = folder + "/half.wav";
  const qvtest::ChildResult fullRun = play(full, 100.0f);
  const qvtest::ChildResult halfRun = play(half, 50.0f);
  ASSERT_TRUE(fullRun.exited && fullRun.status == 0) << fullRun.err;
  ASSERT_TRUE(halfRun.exited && halfRun.status == 0) << halfRun.err;
  soundtest::WaveFile a;
  soundtest::WaveFile b;
  ASSERT_TRUE(soundtest::readWave(full, a));
  ASSERT_TRUE(soundtest::readWave(half, b));
  // The music starts where the written sound stops being silent.
  auto onset = [](const soundtest::WaveFile& w) {
    size_t i = 0;
    while (i < w.samples.size() && std::abs(int{w.samples[i]}) < 100) ++i;
    // Rounds down to an even index so that the window starts on a left sample: 7 becomes 6.
    return i - i % 2;
  };
  const size_t fromA = onset(a);
  const size_t fromB = onset(b);
  constexpr size_t kWindow = 2 * 22050;  // one second of stereo samples
  ASSERT_LT(fromA + kWindow, a.samples.size()) << "less than a second of music was written";
  ASSERT_LT(fromB + kWindow, b.samples.size());
  const double loud = rms(a.samples, fromA, fromA + kWindow);
  EXPECT_GT(loud, 2000.0);
  // Comparing the two loudness values makes the test independent of the track's own level; a ratio
  // from 0.44 to 0.56 passes.
  EXPECT_NEAR(rms(b.samples, fromB, fromB + kWindow) / loud, 0.5, 0.06);
}
