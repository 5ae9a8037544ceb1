/*
 * Feeds WaveDecoder valid, unplayable and damaged wave images and checks what it accepts and the
 * sample layout it reports. The images come from waveImage, with one field at a time made wrong,
 * and are also loaded through a real OpenAL back end to check that a refusal gives ID 0 and one
 * log message. The last test cuts the image at each length and flips each header bit to check that
 * accepted samples stay inside the buffer.
 */
#include "SoundTestSupport.h"

#include "sound/WaveDecoder.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

using soundtest::WaveSpec;

namespace {

// The decoded samples point into the image instead of holding a copy. Where a temporary image is
// passed, only the sizes and format may be used afterwards.
bool decodes(const std::string& image, WaveDecoder::Samples& samples) {
  return WaveDecoder::decode(reinterpret_cast<const unsigned char*>(image.data()), image.size(), samples);
}

// A base of 220 mono frames, 440 bytes, from which each faulty case departs.
WaveSpec validSpec() {
  WaveSpec spec;
  spec.data = soundtest::toneSamples(0.01, 440, 0.5);
  return spec;
}

}  // namespace

TEST(WaveDecoder, AcceptsPcmOfEightAndSixteenBits) {
  WaveSpec mono8;
  mono8.bits = 8;
  mono8.rate = 11025;
  mono8.data = std::string(100, '\x80');
  WaveSpec stereo16;
  stereo16.channels = 2;
  stereo16.rate = 44100;
  stereo16.data = std::string(400, '\x01');
  WaveDecoder::Samples s;
  ASSERT_TRUE(decodes(soundtest::waveImage(mono8), s));
  EXPECT_EQ(s.channels, 1);
  EXPECT_EQ(s.bitsPerSample, 8);
  EXPECT_EQ(s.sampleRate, 11025);
  EXPECT_EQ(s.size, 100u);
  ASSERT_TRUE(decodes(soundtest::waveImage(stereo16), s));
  EXPECT_EQ(s.channels, 2);
  EXPECT_EQ(s.bitsPerSample, 16);
  EXPECT_EQ(s.size, 400u);

  // Chunks the decoder does not know are stepped over, odd ones with their pad byte.
  std::string image = soundtest::waveImage(stereo16);
  // Goes in right after "WAVE": an 8-byte chunk header, three bytes and the pad. The literal is
  // split because the hex escape would otherwise take in the letters "abc" as digits, and the
  // length is given because the text contains zeros.
  image.insert(12, std::string("LIST\x03\x00\x00\x00" "abc\0", 12));
  // The RIFF size was 436, or 0x1B4. Adding 12 to the low byte gives 0xC0 with no carry, so
  // changing this one byte is enough.
  image[4] = static_cast<char>(image[4] + 12);
  ASSERT_TRUE(decodes(image, s));
  EXPECT_EQ(s.size, 400u);
}

TEST(WaveDecoder, RefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    WaveSpec spec;
  };
  std::vector<Case> cases;
  WaveSpec spec = validSpec();
  // Claims just one sample more than there is, the smallest overrun that still makes whole frames.
  spec.claimedDataSize = static_cast<int64_t>(spec.data.size()) + 2;
  cases.push_back({"data size past the end", spec});
  spec = validSpec();
  // Added to the data offset of 44 in 32 bits, this size would wrap round to 28 and seem to lie
  // inside the file.
  spec.claimedDataSize = 0xfffffff0;
  cases.push_back({"huge data size", spec});
  spec = validSpec();
  spec.tag = 2;
  cases.push_back({"compressed (tag 2)", spec});
  spec = validSpec();
  spec.channels = 0;
  cases.push_back({"no channels", spec});
  spec = validSpec();
  spec.channels = 3;
  cases.push_back({"three channels", spec});
  spec = validSpec();
  spec.bits = 24;
  // The 300 bytes are 100 whole 24-bit frames, so the bit depth is the only thing wrong.
  spec.data = std::string(300, '\0');
  cases.push_back({"24-bit", spec});
  spec = validSpec();
  spec.rate = 0;
  cases.push_back({"rate 0", spec});
  spec = validSpec();
  // Leaves 439 bytes, and the chunk size says so truthfully; only the half sample at the end is at
  // fault.
  spec.data.pop_back();
  cases.push_back({"part of a frame", spec});
  spec = validSpec();
  spec.data.clear();
  cases.push_back({"no samples", spec});

  const std::string prefs = vesk_getprefsdir();
  soundtest::useNullDriver();
  soundtest::OpenALScope sound;
  for (const Case& c : cases) {
    WaveDecoder::Samples s;
    const std::string image = soundtest::waveImage(c.spec);
    EXPECT_FALSE(decodes(image, s)) << c.what;
    // The same file is overwritten for each case. It lies in the preferences folder, where
    // loadSound finds it by its bare name.
    ASSERT_TRUE(qvtest::writeFile(prefs + "/bad.wav", image));
    qvtest::LogCapture log("e");
    EXPECT_EQ(sound->loadSound("bad.wav"), 0) << c.what;
    EXPECT_EQ(log.text(), "OpenAL::loadSound(bad.wav): Couldn't decode sound data\n") << c.what;
  }
  // A data chunk cut short by the end of the file, and one before the format.
  std::string image = soundtest::waveImage(validSpec());
  WaveDecoder::Samples s;
  EXPECT_FALSE(decodes(image.substr(0, image.size() - 10), s));
  std::string noFormat = "RIFF\x0c\0\0\0WAVEdata\0\0\0\0";
  noFormat[4] = 12;
  EXPECT_FALSE(decodes(noFormat, s));
  EXPECT_FALSE(decodes(std::string(), s));
  ASSERT_TRUE(qvtest::writeFile(prefs + "/empty.wav", ""));
  qvtest::LogCapture log("e");
  EXPECT_EQ(sound->loadSound("empty.wav"), 0);
  // An empty file fails at reading, before decoding, and so has a different message from the cases
  // above.
  EXPECT_EQ(log.text(), "OpenAL::loadSound(empty.wav): Couldn't read data\n");
}

TEST(WaveDecoder, DamagedCopiesNeverReachPastTheImage) {
  const std::string valid = soundtest::waveImage(validSpec());
  // The data reaches to the end of the image, so each shorter copy lacks something the header
  // promises and must be refused.
  for (size_t cut = 0; cut < valid.size(); ++cut) {
    const std::string copy = valid.substr(0, cut);
    // Exactly sized, so that the sanitizers see any read past the end.
    std::vector<unsigned char> bytes(copy.begin(), copy.end());
    WaveDecoder::Samples s;
    EXPECT_FALSE(WaveDecoder::decode(bytes.data(), bytes.size(), s)) << cut;
  }
  // Covers the 44 header bytes, 352 single-bit changes in all. The samples are left alone, as any
  // value is valid there.
  for (size_t bit = 0; bit < 44 * 8; ++bit) {
    std::vector<unsigned char> bytes(valid.begin(), valid.end());
    bytes[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    WaveDecoder::Samples s;
    // Some changes still leave a playable file, so acceptance is no failure in itself; only the
    // bounds of the result are checked.
    if (!WaveDecoder::decode(bytes.data(), bytes.size(), s)) continue;
    // What a damaged file is still accepted as lies inside it, in whole frames.
    EXPECT_GE(s.data, bytes.data()) << bit;
    EXPECT_LE(s.data + s.size, bytes.data() + bytes.size()) << bit;
    EXPECT_EQ(s.size % (s.channels * s.bitsPerSample / 8), 0u) << bit;
  }
}
