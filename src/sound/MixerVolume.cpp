/*
 * Gives three volume controls one percent scale: the CD channel goes through ioctl calls on the
 * mixer device, music and effects through OpenAL gains. The constructor saves the current level
 * and the destructor writes it back, so a control's lifetime bounds its changes.
 */
#include "sound/MixerVolume.h"

#include "sound/OpenAL.h"
#include "util/ErrorLog.h"

#include <fcntl.h>
#include <linux/soundcard.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>

namespace {

// The channel codes of the three kinds.
constexpr int kEffectsChannel = 4;
constexpr int kCDChannel = 8;
constexpr int kMusicChannel = 3;
constexpr float kMaxPercent = 100.0f;
constexpr int kLevelMask = 0xff;
constexpr int kRightShift = 8;

int channelOf(MixerType type) {
  switch (type) {
    case kCDMixer:
      return kCDChannel;
    case kMusicMixer:
      return kMusicChannel;
    case kEffectsMixer:
      break;
  }
  return kEffectsChannel;
}

}  // namespace

MixerVolume::MixerVolume(MixerType type) : mChannel(channelOf(type)) {
  if (mChannel == kCDChannel) {
    mDevice = open(kMixerDevice, O_RDWR | O_CLOEXEC);
    if (mDevice < 0) ErrorLog::printError("MixerVolume::MixerVolume(MixerType): Unable to open %s\n", kMixerDevice);
  }
  // Must follow the open, because the CD level is read through mDevice.
  mRestoreVolume = getVolume();
}

MixerVolume::~MixerVolume() {
  // Restoring comes before the close, since the CD channel needs the device still open.
  setVolume(mRestoreVolume);
  if (mDevice >= 0) close(mDevice);
}

void MixerVolume::setVolume(float percent) {
  // NaN fails both range comparisons below, so it has to be caught separately.
  if (std::isnan(percent)) percent = 0.0f;
  if (percent < 0.0f) percent = 0.0f;
  if (percent > kMaxPercent) percent = kMaxPercent;
  switch (mChannel) {
    case kCDChannel:
      if (mDevice >= 0) {
        const int level = static_cast<int>(percent);
        // The device takes left in the low byte and right in the next: 50 percent becomes 50 + 50
        // * 256 = 12850.
        int both = level | (level << kRightShift);
        ioctl(mDevice, SOUND_MIXER_WRITE_CD, &both);
      }
      break;
    case kMusicChannel:
      OpenAL::setMusicGain(percent * 0.01f);
      break;
    default:
      OpenAL::setMasterGain(percent * 0.01f);
      break;
  }
}

float MixerVolume::getVolume() const {
  switch (mChannel) {
    case kCDChannel: {
      int both = 0;
      if (mDevice < 0 || ioctl(mDevice, SOUND_MIXER_READ_CD, &both) < 0) return 0.0f;
      // Only the left level is reported; the right one is masked off.
      return static_cast<float>(both & kLevelMask);
    }
    case kMusicChannel:
      return kMaxPercent * OpenAL::getMusicGain();
    default:
      return kMaxPercent * OpenAL::getMasterGain();
  }
}
