#ifndef QV_SCREENS_OPTIONS_OPTIONSSCREENMANAGER_H
#define QV_SCREENS_OPTIONS_OPTIONSSCREENMANAGER_H

#include "event/EventHandler.h"

#include <memory>
#include <string>

class MixerVolume;
class vcSlider;
struct Event;

// The options screen: the music, effects and gamma sliders take effect
// while they move. The volumes are stored per user (float records of the
// logged-in user), the gamma for the installation ("user/rodevedod/world/
// gamma") when the display accepts it. A login applies the user's volumes
// and sets the sliders to the values in force. It takes no event.
class OptionsScreenManager : public event::EventHandler {
public:

  static OptionsScreenManager* getInstance();
  static void destroyInstance();

  ~OptionsScreenManager() override;

  bool handleEvent(Event& event) override;
  // Binds the sliders, once.
  void findSliders();

private:
  OptionsScreenManager();

  const std::string mCDSliderName = "CDVolumeSlider";
  const std::string mFXSliderName = "FXVolumeSlider";
  const std::string mGammaSliderName = "GammaSlider";
  const std::string mCDVolumeRecord = "DefaultCDVolumePercentage";
  const std::string mFXVolumeRecord = "DefaultFXVolumePercentage";
  std::unique_ptr<MixerVolume> mFXVolume;
  vcSlider* mCDSlider = nullptr;
  vcSlider* mFXSlider = nullptr;
  vcSlider* mGammaSlider = nullptr;
  bool mSlidersFound = false;
};

#endif
