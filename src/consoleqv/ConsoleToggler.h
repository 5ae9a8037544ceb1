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
//
// The toggle key closes the console only to go back to a match under way:
// in the menus, with none, it leaves the console open and says so on the
// console line. During a match it opens the console over the match, which
// waits meanwhile: the GUI alone fades in and out (the model is drawn only
// in console mode), and closing goes back to the match, never starting one.
class ConsoleToggler : public event::EventHandler {
public:
  enum FadeState { FadingIn = 0, FadingOut = 1, Hidden = 2, Shown = 3, PauseBeforeFadeIn = 4, PauseAfterFadeOut = 5 };
  enum ModelState { ModelClosing = 0, ModelOpening = 1, ModelClosed = 2, ModelOpen = 3 };

  static constexpr const char* kMovingHold = "consoleMoving";
  static constexpr const char* kLayoutRoot = "ConsoleLayout";
  // An animation of the model that has not finished after this long is
  // taken as finished: the console never stays half open.
  static constexpr float kAnimationLimit = 3.0f;
  static constexpr const char* kNoMatchLine =
      "There is no match to go back to: choose a scenario and press Go to start one.";
  // Why the garage changes no slot and no vehicle while the console is
  // over a match: the match plays the vehicles as they were at Go.
  static constexpr const char* kVehiclesUnderMatchLine =
      "A match is under way: go back to it, or leave it, before changing the vehicles.";

  ConsoleToggler(float fadeTime, float pauseTime);

  // Whether a match is under way: the world's answer, unless a test puts
  // its own in (null puts the world's back).
  using MatchQuery = bool (*)();
  static void setMatchQuery(MatchQuery query);
  static bool matchUnderWay();
  // True, saying kVehiclesUnderMatchLine on the console line, while a
  // match is under way: the caller then changes nothing.
  static bool refuseVehicleChange();

  bool handleEvent(Event& event) override;
  void update();
  bool isOpen() const { return mModelState == ModelOpen; }
  // Open, or moving, over a match under way: the game's frame steps it.
  bool isOverMatch() const { return mOverMatch; }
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
  // Opened during a match; the world was running then and waits for the
  // console to close.
  bool mOverMatch = false;
  bool mHeldTheMatch = false;
  float mAnimationStart = 0.0f;
  std::set<std::string> mReportedMissing;
};

#endif
