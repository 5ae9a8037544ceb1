/*
 * Ties three sliders to the music volume, the effects volume and the display gamma. The first
 * event of whatever type binds the sliders; from then on a slider's change sets the live value and
 * stores it. A login runs the other way, from the user's records to the live volumes and then to
 * the sliders, while the gamma is read from the shell because it does not belong to a user.
 */
#include "screens/options/OptionsScreenManager.h"

#include "consoleqv/ConsoleShellHost.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/ComponentTree.h"
#include "gui/vcSlider.h"
#include "match/UserRecord.h"
#include "sound/CDAudio.h"
#include "sound/MixerVolume.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"

namespace {
OptionsScreenManager* gInstance = nullptr;
}  // namespace

OptionsScreenManager* OptionsScreenManager::getInstance() {
  if (gInstance == nullptr) gInstance = new OptionsScreenManager;
  return gInstance;
}

void OptionsScreenManager::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

OptionsScreenManager::OptionsScreenManager() : mFXVolume(new MixerVolume(kEffectsMixer)) {}

// Defined here because the header only declares MixerVolume, and unique_ptr needs the whole type
// to delete it.
OptionsScreenManager::~OptionsScreenManager() = default;

void OptionsScreenManager::findSliders() {
  if (mSlidersFound) return;
  ComponentTree* tree = ComponentTree::getInstance();
  mCDSlider = tree->crucialComponentPtrWithName<vcSlider>(mCDSliderName);
  mFXSlider = tree->crucialComponentPtrWithName<vcSlider>(mFXSliderName);
  mGammaSlider = tree->crucialComponentPtrWithName<vcSlider>(mGammaSliderName);
  mSlidersFound = true;
  // The sliders show what plays from the first screen on, not the layout's
  // middle, so that a new player's first login moves none of them.
  mFXSlider->setValue(mFXVolume->getVolume());
  mCDSlider->setValue(CDAudio::getInstance()->getVolume());
}

bool OptionsScreenManager::handleEvent(Event& event) {
  findSliders();
  UserRecord& users = *UserRecord::getInstance();
  ConsoleShellHost& shell = ConsoleShellHost::current();
  if (event.type == EvMinorChange || event.type == EvMajorChange) {
    const float value = event.f;
    if (event.sender == mCDSliderName) {
      CDAudio::getInstance()->setVolume(value);
      users.setFloatRecord(mCDVolumeRecord, value);
    } else if (event.sender == mFXSliderName) {
      mFXVolume->setVolume(value);
      EventDispatcher::addEvent(Event(EvSliderVolumeAdjustUI));
      users.setFloatRecord(mFXVolumeRecord, value);
    } else if (event.sender == mGammaSliderName) {
      if (shell.setGamma(value)) util::RegistryMap::lookup(ConsoleShellHost::kGammaKey).setFloat(value);
    }
  } else if (event.type == EvLoginUserChanged) {
    // The live volume goes in first, so if the record call leaves the variable alone, the volume
    // in force is kept.
    float effects = mFXVolume->getVolume();
    users.getFloatRecord(mFXVolumeRecord, effects);
    float music = CDAudio::getInstance()->getVolume();
    users.getFloatRecord(mCDVolumeRecord, music);
    mFXVolume->setVolume(effects);
    CDAudio::getInstance()->setVolume(music);
    const float gamma = shell.getGamma();
    // The sliders move last, so a change event that this may cause carries a volume already in
    // force.
    mFXSlider->setValue(effects);
    mCDSlider->setValue(music);
    mGammaSlider->setValue(gamma);
  }
  return false;
}
