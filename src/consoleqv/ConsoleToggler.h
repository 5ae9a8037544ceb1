#ifndef QV_CONSOLEQV_CONSOLETOGGLER_H
#define QV_CONSOLEQV_CONSOLETOGGLER_H

#include "event/EventHandler.h"

#include <set>
#include <string>

// Opens and closes the console. Opening: the console model plays "open",
// a pause, then the GUI fades in. Closing: the GUI fades out, a pause, the
// model plays "close", then the root "ConsoleLayout" is put away and the
// scenario run starts. Commands wait ("consoleMoving") while the console
// moves. The console offers it every event first and updates it first in
// every console frame; it is never registered with the dispatcher.
//
// A model without an animation (no model file, say) is reported once per
// animation and taken as finished at once, so the console still opens and
// closes.
class ConsoleToggler : public event::EventHandler {
public:
  enum FadeState { FadingIn = 0, FadingOut = 1, Hidden = 2, Shown = 3, PauseBeforeFadeIn = 4, PauseAfterFadeOut = 5 };
  enum ModelState { ModelClosing = 0, ModelOpening = 1, ModelClosed = 2, ModelOpen = 3 };

  static constexpr const char* kMovingHold = "consoleMoving";
  static constexpr const char* kLayoutRoot = "ConsoleLayout";
  // An animation of the model that has not finished after this long is
  // taken as finished: the console never stays half open.
  static constexpr float kAnimationLimit = 3.0f;

  ConsoleToggler(float fadeTime, float pauseTime);

  bool handleEvent(Event& event) override;
  void update();
  bool isOpen() const { return mModelState == ModelOpen; }
  int getFadeState() const { return mFadeState; }
  int getModelState() const { return mModelState; }

private:
  float now() const;
  void stepFade();
  void stepModel();
  // Plays the model's animation; false (reported once per name) when the
  // model has no such animation.
  bool play(const char* animation);
  bool finished(const char* animation);

  float mFadeTime;
  float mPauseTime;
  float mFadeStart = 0.0f;
  float mPauseStart = 0.0f;
  int mFadeState = Hidden;
  int mModelState = ModelClosed;
  // The animation now playing has none in the model: finished at once.
  bool mAnimationMissing = false;
  float mAnimationStart = 0.0f;
  std::set<std::string> mReportedMissing;
};

#endif
