#ifndef QV_TESTS_SUPPORT_SOUNDSHELL_H
#define QV_TESTS_SUPPORT_SOUNDSHELL_H

#include "sound/SoundShellHost.h"

namespace qvtest {

// The shell's answers to the sound for the test's lifetime: sound on and
// music at full volume until the test changes them; the host before it
// comes back afterwards.
class SoundShell : public SoundShellHost {
public:
  SoundShell() : mPrevious(install(this)) {}
  ~SoundShell() override { install(mPrevious); }
  SoundShell(const SoundShell&) = delete;
  SoundShell& operator=(const SoundShell&) = delete;

  bool isSoundEnabled() const override { return soundEnabled; }
  float getMusicVolume() const override { return musicVolume; }

  bool soundEnabled = true;
  float musicVolume = 1.0f;

private:
  SoundShellHost* mPrevious;
};

}  // namespace qvtest

#endif
