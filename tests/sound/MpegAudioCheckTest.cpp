/*
 * Checks how an MPEG audio image is judged before it is played. Single headers are measured first,
 * then the first frame is looked for at the start or behind an ID3 tag, and then the chain of
 * frames is followed through the whole image. The last test writes damaged files to disk and shows
 * that OpenAL::startMusic refuses them and logs the reason.
 */
#include "MusicTestSupport.h"
#include "SoundTestSupport.h"

#include "sound/MpegAudioCheck.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A frame of the given length after the four header bytes, zero-filled.
Bytes frame(std::initializer_list<unsigned char> header, size_t length) {
  Bytes bytes(header);
  bytes.resize(length, 0);
  return bytes;
}

bool accepted(const Bytes& bytes, MpegAudioCheck::Frame& found) {
  return MpegAudioCheck::findFirstFrame(bytes.data(), bytes.size(), found);
}

}  // namespace

TEST(MpegAudioCheck, FramesAreMeasuredFromTheirHeaders) {
  struct Case {
    const char* what;
    Bytes header;
    size_t length;  // 0: no valid header
    int layer;
    int32_t bitrate;
    int32_t rate;
  };
  const Case cases[] = {
      {"MPEG-2 layer III, 64 kbit/s, 22050 Hz (the game's tracks)", {0xff, 0xf3, 0x80, 0x64}, 208, 3, 64000, 22050},
      {"the same with padding", {0xff, 0xf3, 0x82, 0x64}, 209, 3, 64000, 22050},
      {"MPEG-1 layer III, 128 kbit/s, 44100 Hz", {0xff, 0xfb, 0x90, 0x00}, 417, 3, 128000, 44100},
      {"MPEG-1 layer II, 192 kbit/s, 48000 Hz", {0xff, 0xfd, 0xa4, 0x00}, 576, 2, 192000, 48000},
      {"MPEG-1 layer I, 32 kbit/s, 32000 Hz", {0xff, 0xff, 0x18, 0x00}, 48, 1, 32000, 32000},
      {"free bitrate", {0xff, 0xfb, 0x00, 0x00}, 0, 0, 0, 0},
      {"forbidden bitrate", {0xff, 0xfb, 0xf0, 0x00}, 0, 0, 0, 0},
      {"reserved sample rate", {0xff, 0xfb, 0x9c, 0x00}, 0, 0, 0, 0},
      {"reserved layer", {0xff, 0xf9, 0x90, 0x00}, 0, 0, 0, 0},
      {"MPEG-2.5, which the decoder does not know", {0xff, 0xe3, 0x80, 0x64}, 0, 0, 0, 0},
      {"reserved version", {0xff, 0xeb, 0x90, 0x00}, 0, 0, 0, 0},
      {"no sync", {0xfe, 0xfb, 0x90, 0x00}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    MpegAudioCheck::Frame found;
    // frameLength is given no size, so its caller must guarantee four readable bytes.
    EXPECT_EQ(MpegAudioCheck::frameLength(c.header.data(), &found), c.length) << c.what;
    if (c.length == 0) continue;
    EXPECT_EQ(found.layer, c.layer) << c.what;
    EXPECT_EQ(found.bitrate, c.bitrate) << c.what;
    EXPECT_EQ(found.sampleRate, c.rate) << c.what;
  }
}

TEST(MpegAudioCheck, OnlyAWholeFirstFrameIsAccepted) {
  MpegAudioCheck::Frame found;
  const Bytes whole = frame({0xff, 0xf3, 0x80, 0x64}, 208);
  ASSERT_TRUE(accepted(whole, found));
  EXPECT_EQ(found.offset, 0u);
  EXPECT_EQ(found.length, 208u);
  // Every cut short of the whole frame is refused, down to nothing.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    // At cut 0 the vector is empty and its pointer may be null, so the size must be looked at
    // before any byte.
    EXPECT_FALSE(accepted(Bytes(whole.begin(), whole.begin() + cut), found)) << cut;
  }
  // Bytes before the first frame are not skipped over.
  Bytes late(3, 0);
  late.insert(late.end(), whole.begin(), whole.end());
  EXPECT_FALSE(accepted(late, found));
  // The head handed over may be shorter than the file it comes from.
  EXPECT_TRUE(MpegAudioCheck::findFirstFrame(whole.data(), 4, whole.size(), found));
  // Four bytes are enough to compute the length 208, which is then held against the file size: 208
  // fits, 207 does not.
  EXPECT_FALSE(MpegAudioCheck::findFirstFrame(whole.data(), 4, whole.size() - 1, found));
}

TEST(MpegAudioCheck, AnId3TagBeforeTheFirstFrameIsSkipped) {
  MpegAudioCheck::Frame found;
  const Bytes whole = frame({0xff, 0xf3, 0x80, 0x64}, 208);
  Bytes tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 1, 4};  // 132 bytes of tag
  tagged.resize(10 + 132, 0);
  tagged.insert(tagged.end(), whole.begin(), whole.end());
  ASSERT_TRUE(accepted(tagged, found));
  // Each size byte carries seven bits, so 1 and 4 mean 1 * 128 + 4 = 132; with the ten-byte tag
  // header the frame starts at 142.
  EXPECT_EQ(found.offset, 142u);
  tagged.pop_back();
  EXPECT_FALSE(accepted(tagged, found));
  // A tag whose size runs past the file, or is not sync-safe, hides no frame.
  Bytes tooLong = {'I', 'D', '3', 3, 0, 0, 0x7f, 0x7f, 0x7f, 0x7f};
  EXPECT_FALSE(accepted(tooLong, found));
  // 0x80 has its top bit set, which a sync-safe size byte may not have. A whole frame follows the
  // tag header directly, yet the image is refused.
  Bytes unsafe = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x80, 0};
  unsafe.insert(unsafe.end(), whole.begin(), whole.end());
  EXPECT_FALSE(accepted(unsafe, found));
}

TEST(MpegAudioCheck, TheFramesMustFollowEachOtherToTheEnd) {
  const Bytes a = frame({0xff, 0xf3, 0x80, 0x64}, 208);  // 64 kbit/s
  // 72 * 80000 / 22050 is 261, plus one byte of padding. After a and b the next header is thus due
  // at byte 470.
  const Bytes b = frame({0xff, 0xf3, 0x92, 0x64}, 262);  // 80 kbit/s, padded: rates may change
  const auto joined = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  struct Case {
    const char* what;
    Bytes image;
    std::string reason;  // "" when accepted
  };
  Bytes tag = {'T', 'A', 'G'};
  tag.resize(128, 'x');
  Bytes longerTag = tag;
  longerTag.push_back('x');
  const Bytes otherRate = frame({0xff, 0xf3, 0x84, 0x64}, 192);  // 24000 Hz
  const Bytes otherLayer = frame({0xff, 0xf5, 0x80, 0x64}, 4);
  // Damage is tolerated only at the very end: once a whole frame has been read, a cut frame, a
  // partial header or a 128-byte tag may close the image. Otherwise a header of the same sample
  // rate and layer must stand where the previous frame ends, at 208 after a or at 470 after a and
  // b. A cut first frame is reported with its own message.
  const Case cases[] = {
      {"three whole frames", joined({a, b, a}), ""},
      {"the last frame cut short", joined({a, b, Bytes(a.begin(), a.begin() + 100)}), ""},
      {"a header's last bytes missing at the end", joined({a, b, Bytes(a.begin(), a.begin() + 3)}), ""},
      {"an ID3v1 tag at the end", joined({a, b, tag}), ""},
      {"more than an ID3v1 tag at the end", joined({a, b, longerTag}), "has its frames break off at byte 470"},
      {"bytes lost in the middle", joined({a, Bytes(b.begin() + 10, b.end()), a}),
       "has its frames break off at byte 208"},
      {"another sample rate", joined({a, otherRate}), "has its frames break off at byte 208"},
      {"another layer", joined({a, b, Bytes(otherLayer.begin(), otherLayer.begin() + 4), a}),
       "has its frames break off at byte 470"},
      {"only a cut first frame", Bytes(a.begin(), a.begin() + 207), "holds no whole MPEG audio frame at its start"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(MpegAudioCheck::check(c.image.data(), c.image.size(), reason), c.reason.empty()) << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
  }
}

TEST(MpegAudioCheck, CutsOfAnEncodedTrackAreRefusedAndTheMusicGoesOn) {
  soundtest::useNullDriver();
  const std::string data = qvtest::makeTempDir("qvcuts");
  soundtest::setDataDirectory(data);
  ASSERT_EQ(0, mkdir((data + "/music").c_str(), 0700));
  ASSERT_TRUE(soundtest::writeToneMp3(data + "/music/tone.mp3", 0.5));
  std::ifstream in(data + "/music/tone.mp3", std::ios::binary);
  const std::string track((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  soundtest::OpenALScope sound;
  // Each cut must end inside the first frame, so these files fail the search for that frame and
  // not the chain check.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{4}, size_t{100}, size_t{207}}) {
    ASSERT_TRUE(qvtest::writeFile(data + "/music/cut.mp3", track.substr(0, cut)));
    qvtest::LogCapture log("e");
    EXPECT_FALSE(OpenAL::startMusic("music/cut.mp3", true)) << cut;
    EXPECT_FALSE(sound->isMusicLoaded()) << cut;
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_EQ(log.lines()[0], "CORRUPTED ASSET?: OpenAL::playMusic(" + data +
                                  "/music/cut.mp3): the file holds no whole MPEG audio frame at its start");
  }
  // Bytes lost in the middle of the track put the frames out of step.
  ASSERT_TRUE(qvtest::writeFile(data + "/music/cut.mp3", track.substr(0, 1000) + track.substr(1100)));
  {
    // The first frame survives the gap at byte 1000, so the chain check is what fails. The byte
    // number is left open because it depends on the encoder's frame sizes.
    qvtest::LogCapture log("e");
    EXPECT_FALSE(OpenAL::startMusic("music/cut.mp3", true));
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_EQ(log.lines()[0].rfind("CORRUPTED ASSET?: OpenAL::playMusic(" + data +
                                       "/music/cut.mp3): the file has its frames break off at byte ",
                                   0),
              0u)
        << log.text();
  }
  // The whole track still plays, and a refused file ends what played before.
  ASSERT_TRUE(OpenAL::startMusic("music/tone.mp3", true));
  // cut.mp3 still holds the track with the gap. Starting it must stop the tone as well.
  EXPECT_FALSE(OpenAL::startMusic("music/cut.mp3", true));
  EXPECT_FALSE(sound->isMusicLoaded());
}
