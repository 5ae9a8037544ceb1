#ifndef QV_TESTS_SOUND_MUSICTESTSUPPORT_H
#define QV_TESTS_SOUND_MUSICTESTSUPPORT_H

#include <string>

namespace soundtest {

// Writes an MP3 file of a stereo sine tone, encoded by lame; false when
// lame failed.
bool writeToneMp3(const std::string& path, double seconds, double frequency = 440.0);

}  // namespace soundtest

#endif
