#include "SoundTestSupport.h"

#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

namespace soundtest {
namespace {

// Wave files store the low byte first: 22050 is 0x5622 and becomes 22 56 00 00.
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

void put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

// The cast to unsigned char matters because a plain char may be signed, and bytes from 0x80 up
// would then spread ones over the higher bits. The caller makes sure that four bytes follow the
// offset.
uint32_t get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

uint16_t get16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

}  // namespace

// Lays out a 44-byte header followed by the data. Nothing is validated, so specs with zero
// channels or odd bit depths come out just as given. No pad byte follows data of odd length.
std::string waveImage(const WaveSpec& spec) {
  std::string body = "WAVEfmt ";
  put32(body, 16);
  put16(body, spec.tag);
  put16(body, spec.channels);
  put32(body, spec.rate);
  // The size of one frame in bytes: 2 channels of 16 bits give 4, and at 44100 Hz a byte rate of
  // 176400.
  const uint16_t align = static_cast<uint16_t>(spec.channels * spec.bits / 8);
  put32(body, spec.rate * align);
  put16(body, align);
  put16(body, spec.bits);
  body += "data";
  // Only a negative value means "not set", so a claim of 0 is written as 0. The RIFF size below
  // counts the real bytes whatever is claimed here.
  put32(body, spec.claimedDataSize >= 0 ? static_cast<uint32_t>(spec.claimedDataSize)
                                        : static_cast<uint32_t>(spec.data.size()));
  body += spec.data;
  std::string out = "RIFF";
  put32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

// The amplitude must stay within 1, which maps to 32767; more would not fit in 16 bits. Part
// frames are cut off, so 0.01 s at 22050 Hz gives 220 samples, not 220.5.
std::string toneSamples(double seconds, double frequency, double amplitude, int rate) {
  std::string out;
  const int frames = static_cast<int>(seconds * rate);
  for (int n = 0; n < frames; ++n) {
    const double v = amplitude * std::sin(2.0 * M_PI * frequency * n / rate);
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
  }
  return out;
}

std::string writeTone(const std::string& path, double seconds, double frequency, double amplitude) {
  WaveSpec spec;
  spec.data = toneSamples(seconds, frequency, amplitude);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) std::filesystem::create_directories(path.substr(0, slash));
  EXPECT_TRUE(qvtest::writeFile(path, waveImage(spec))) << path;
  return path;
}

void setDataDirectory(const std::string& directory) {
  setenv("QUINTAVER_DATA", directory.c_str(), 1);
  // The variable has to be set while this call works out the paths, so the order of the three
  // lines matters.
  vesk_initpaths("/proc/self/exe");
  unsetenv("QUINTAVER_DATA");  // the next test's start puts the usual one back
}

std::string dataDirectory() { return vesk_getdatadir(); }

// The library takes the driver from the environment when it starts up, so call this before an
// OpenALScope is initialised. The 1 replaces a driver chosen by an earlier test.
void useNullDriver() { setenv("ALSOFT_DRIVERS", "null", 1); }

void useWaveDriver(const std::string& outputFile) {
  setenv("ALSOFT_DRIVERS", "wave", 1);
  const std::string config = "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 22050\n"
                             "[wave]\nfile = " + outputFile + "\n";
  const char* home = std::getenv("HOME");
  // A failed assertion leaves this function only; the calling test goes on.
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(qvtest::writeFile(std::string(home) + "/.alsoftrc", config));
}

// mBackEnd is declared before mSaved and is therefore fully built by the time its address is
// installed.
OpenALScope::OpenALScope(bool initialise) : mSaved(SoundInterface::replaceInstance(&mBackEnd)) {
  if (initialise) {
    EXPECT_TRUE(mBackEnd.init(16, 22050));
  }
}

OpenALScope::~OpenALScope() {
  // Shutting down comes first, while this object is still the installed back end. The former one
  // is put back before the members are destroyed, so the process is not left pointing at a dead
  // object.
  mBackEnd.shutdown();
  SoundInterface::replaceInstance(mSaved);
}

void* librarySymbol(const char* name) {
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so the result is
  // null until a back end has opened it. The dlclose below gives up just this extra reference; the
  // symbol stays usable as long as the back end keeps the library open.
  void* library = dlopen(OpenAL::kLibraryName, RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return nullptr;
  void* symbol = dlsym(library, name);
  dlclose(library);
  return symbol;
}

bool waitUntilSilent(SoundInterface& sound, int soundID, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (sound.isSoundPlaying(soundID)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Walks the chunks until it has read the data, accepting 16-bit samples only. Samples are
// appended, so pass a fresh WaveFile. Data that comes before the format fails, as the channel
// count is still 0.
bool readWave(const std::string& path, WaveFile& wave) {
  const std::string s = qvtest::readFile(path);
  if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return false;
  size_t at = 12;
  while (at + 8 <= s.size()) {
    const uint32_t size = get32(s, at + 4);
    const size_t body = at + 8;
    if (s.compare(at, 4, "fmt ") == 0 && body + 16 <= s.size()) {
      wave.channels = get16(s, body + 2);
      wave.rate = static_cast<int>(get32(s, body + 4));
      if (get16(s, body + 14) != 16) return false;
    } else if (s.compare(at, 4, "data") == 0) {
      // A claimed size beyond the end of the file is cut to what is there, and a lone last byte is
      // left out.
      const size_t end = std::min<size_t>(s.size(), body + size);
      for (size_t i = body; i + 1 < end; i += 2) wave.samples.push_back(static_cast<int16_t>(get16(s, i)));
      return wave.channels > 0;
    }
    // Chunks start at even offsets, so one of 3 bytes takes up 4.
    at = body + size + (size & 1u);
  }
  return false;
}

int peak(const WaveFile& wave, int channel, size_t from, size_t to) {
  const size_t frames = wave.samples.size() / wave.channels;
  int best = 0;
  // Widening to int first lets -32768 have an absolute value. An empty range gives 0.
  for (size_t f = from; f < std::min(to, frames); ++f) best = std::max(best, std::abs(int{wave.samples[f * wave.channels + channel]}));
  return best;
}

double toneFrequency(const WaveFile& wave, size_t from, size_t to) {
  const size_t frames = std::min(to, wave.samples.size() / wave.channels);
  size_t first = 0;
  size_t last = 0;
  int crossings = 0;
  for (size_t f = from + 1; f < frames; ++f) {
    const int a = wave.samples[(f - 1) * wave.channels];
    const int b = wave.samples[f * wave.channels];
    if (a < 0 && b >= 0) {
      if (crossings == 0) first = f;
      last = f;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  // Measures whole periods between the first and last crossing, so part periods at the edges do no
  // harm. At 22050 Hz, 11 crossings spread over 500 frames give 10 * 22050 / 500 = 441 Hz.
  return static_cast<double>(crossings - 1) * wave.rate / static_cast<double>(last - first);
}

RecordingSound::RecordingSound() : mSaved(SoundInterface::replaceInstance(this)) {}

RecordingSound::~RecordingSound() { SoundInterface::replaceInstance(mSaved); }

int RecordingSound::loadSound(const char* fileName) {
  calls.push_back(std::string("load ") + fileName);
  // A refused load is still recorded but uses up no ID, so the next good one follows on without a
  // gap.
  if (std::strstr(fileName, "missing") != nullptr) return 0;
  return ++mLast;
}

bool RecordingSound::setProperties(int soundID, const SoundProperties& properties) {
  // Kept in mProps and left out of calls, so expected call lists do not mention it.
  mProps[soundID] = properties;
  return true;
}

bool RecordingSound::attachSoundToPoint(int soundID, const math::Point& point) {
  std::ostringstream text;
  text << "point " << soundID << " (" << point.x << ", " << point.y << ", " << point.z << ")";
  calls.push_back(text.str());
  return soundID != 0;
}

bool RecordingSound::freeSound(int soundID) {
  calls.push_back("free " + std::to_string(soundID));
  return soundID != 0;
}

bool RecordingSound::playSound(int soundID) {
  calls.push_back("play " + std::to_string(soundID));
  // ID 0 is the answer of a failed load. Playing it is recorded like any other call but reported
  // as a failure.
  return soundID != 0;
}

bool RecordingSound::stopSound(int soundID) {
  calls.push_back("stop " + std::to_string(soundID));
  return soundID != 0;
}

}  // namespace soundtest
