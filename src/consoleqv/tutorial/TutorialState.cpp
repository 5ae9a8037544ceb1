/*
 * Starts a tutorial state's sound and keeps its ID in the machine, so that the next state with a
 * sound can stop it.
 */
#include "consoleqv/tutorial/TutorialState.h"

#include "consoleqv/tutorial/TutorialStateMachine.h"
#include "sound/SoundInterface.h"
#include "sound/SoundProperties.h"

namespace tutorial {

namespace {
// Clamped to full volume by the properties.
constexpr float kVolume = 100.0f;
constexpr uint32_t kPlaybackType = 0;
}  // namespace

void TutorialState::playSound(TutorialStateMachine& machine, bool on) const {
  if (!on || sound == kNoSound) return;
  SoundInterface* sounds = SoundInterface::getInstance();
  if (machine.getSoundID() != 0) {
    sounds->stopSound(machine.getSoundID());
    sounds->freeSound(machine.getSoundID());
    machine.setSoundID(0);
  }
  // The old sound is already released here, so a failed load leaves silence and an ID of 0.
  const int soundID = sounds->loadSound(sound.c_str());
  if (soundID == 0) return;
  // This is a copy, so the changes need setProperties, done before playback starts.
  SoundProperties properties = sounds->getProperties(soundID);
  properties.setVolume(kVolume);
  properties.setType(kPlaybackType);
  sounds->setProperties(soundID, properties);
  sounds->playSound(soundID);
  machine.setSoundID(soundID);
}

}  // namespace tutorial
