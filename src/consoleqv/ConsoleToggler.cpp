/*
 * Moves the console between closed and open with two state machines that hand over to each other,
 * one for the GUI's fade and one for the model. Opening runs ModelOpening, ModelOpen with
 * PauseBeforeFadeIn, FadingIn, Shown; closing runs FadingOut, PauseAfterFadeOut, Hidden with
 * ModelClosing, ModelClosed. handleEvent starts a move, and only from rest; update then does the
 * waiting and the later steps frame by frame. A move takes the kMovingHold on commands at its
 * start and gives it back in its last step, so a new way out of either chain must release it too.
 */
#include "consoleqv/ConsoleToggler.h"

#include "consoleqv/Console.h"
#include "consoleqv/ConsoleModel.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/Structure.h"
#include "gui/CommandConsole.h"
#include "gui/ComponentTree.h"
#include "util/CommandProcessor.h"
#include "util/ErrorLog.h"
#include "graphics/EngineClock.h"
#include "util/SlowableClock.h"
#include "world/World.h"

namespace {
const char* const kOpen = "open";
const char* const kClose = "close";
ConsoleToggler::MatchQuery sMatchQuery = nullptr;
}  // namespace

void ConsoleToggler::setMatchQuery(MatchQuery query) { sMatchQuery = query; }

bool ConsoleToggler::matchUnderWay() {
  if (sMatchQuery != nullptr) return sMatchQuery();
  // Asked before the world is made, there is no match.
  const World* world = World::findInstance();
  return world != nullptr && world->isScenarioRunning();
}

bool ConsoleToggler::refuseVehicleChange() {
  if (!matchUnderWay()) return false;
  CommandConsole::sayFailure(kVehiclesUnderMatchLine);
  return true;
}

ConsoleToggler::ConsoleToggler(float fadeTime, float pauseTime) : mFadeTime(fadeTime), mPauseTime(pauseTime) {}

// The engine's clock: real seconds, whether or not the simulation runs.
float ConsoleToggler::now() const { return graphics::engineClock().getSecondsSinceStart(); }

bool ConsoleToggler::play(const char* animation) {
  if (mOverMatch) {
    // Over a match the model is not drawn: nothing to wait for.
    mAnimationMissing = true;
    return false;
  }
  graphics::Structure* geometry = ConsoleModel::getInstance()->getGeometry();
  mAnimationMissing = geometry == nullptr || !geometry->playAnimation(animation);
  mAnimationStart = now();
  // insert answers true only for a name new to the set, and it runs only when the animation is
  // missing, so a name is logged the first time and not again.
  if (mAnimationMissing && mReportedMissing.insert(animation).second) {
    ErrorLog::printError("MISSING ASSET?: %s has no animation '%s'\n", ConsoleModel::kModelFile, animation);
  }
  return !mAnimationMissing;
}

bool ConsoleToggler::finished(const char* animation) {
  // Tested first because over a match play() returns before setting mAnimationStart, and the time
  // check below would measure from an older animation.
  if (mAnimationMissing) return true;
  graphics::Structure* geometry = ConsoleModel::getInstance()->getGeometry();
  if (geometry == nullptr || geometry->animationJustFinished(animation)) return true;
  if (now() - mAnimationStart <= kAnimationLimit) return false;
  ErrorLog::printError("ConsoleToggler: %s did not finish its animation '%s'; the console goes on without it\n",
                       ConsoleModel::kModelFile, animation);
  return true;
}

bool ConsoleToggler::handleEvent(Event& event) {
  switch (event.type) {
    case EvToggleConsole: {
      int type = 0;
      if (mModelState == ModelClosed && mFadeState == Hidden) {
        type = EvOpenConsole;
      } else if (mModelState == ModelOpen && mFadeState == Shown) {
        if (!matchUnderWay()) {
          // Closed, the console would leave an empty world behind.
          CommandConsole::sayFailure(kNoMatchLine);
          return true;
        }
        type = EvCloseConsole;
      } else {
        return false;  // moving: nothing happens
      }
      // The toggle only chooses the request. The move itself is made under EvOpenConsole or
      // EvCloseConsole, which can also be sent directly; a direct close skips the match check
      // above.
      Event request(type);
      EventDispatcher::processSingleEvent(&request);
      return true;
    }
    case EvOpenConsole: {
      if (mModelState != ModelClosed || mFadeState != Hidden) return false;
      World* world = World::getInstance();
      mOverMatch = matchUnderWay();
      // A match that was already paused is not counted as held, so closing the console leaves it
      // paused. mOverMatch must be set before play(), which reads it.
      mHeldTheMatch = mOverMatch && !world->isPaused();
      if (mHeldTheMatch) world->pause();
      CommandProcessor::getInstance()->pauseProcessing(kMovingHold);
      ComponentTree::getInstance()->setRootActiveState(kLayoutRoot, true);
      play(kOpen);
      mModelState = ModelOpening;
      return true;
    }
    case EvCloseConsole:
      if (mModelState != ModelOpen || mFadeState != Shown) return false;
      CommandProcessor::getInstance()->pauseProcessing(kMovingHold);
      mFadeState = FadingOut;
      mFadeStart = now();
      return true;
    default:
      return false;
  }
}

void ConsoleToggler::update() {
  if (mOverMatch && !matchUnderWay()) {
    // The match ended under the console (left from the in-game menu):
    // the console stays, now over the menus.
    mOverMatch = false;
    mHeldTheMatch = false;
  }
  // The fade goes first so that a close animation it starts is checked by stepModel in the same
  // update; over a match, where nothing is played, the model is then closed at once.
  stepFade();
  stepModel();
}

void ConsoleToggler::stepFade() {
  float fraction = 0.0f;
  switch (mFadeState) {
    case FadingIn: {
      const float elapsed = now() - mFadeStart;
      // With a fade time of 0.5, 0.2 seconds in gives 0.4 here and 0.6 when fading out. Hidden and
      // both pauses keep the 0 set above.
      if (elapsed <= mFadeTime) {
        fraction = elapsed / mFadeTime;
      } else {
        mFadeState = Shown;
        fraction = 1.0f;
        // Releases the hold taken on EvOpenConsole: commands wait until the GUI is fully shown,
        // not just until the model is open.
        CommandProcessor::getInstance()->resumeProcessing(kMovingHold);
      }
      break;
    }
    case FadingOut: {
      const float elapsed = now() - mFadeStart;
      if (elapsed <= mFadeTime) {
        fraction = 1.0f - elapsed / mFadeTime;
      } else {
        mPauseStart = now();
        mFadeState = PauseAfterFadeOut;
      }
      break;
    }
    case Shown:
      fraction = 1.0f;
      break;
    case PauseBeforeFadeIn:
      if (now() - mPauseStart > mPauseTime) {
        mFadeStart = now();
        mFadeState = FadingIn;
      }
      break;
    case PauseAfterFadeOut:
      if (now() - mPauseStart > mPauseTime) {
        mFadeState = Hidden;
        play(kClose);
        mModelState = ModelClosing;
      }
      break;
    default:  // Hidden
      break;
  }
  Console::getInstance()->setOpenFraction(fraction, mOverMatch);
}

void ConsoleToggler::stepModel() {
  switch (mModelState) {
    case ModelClosing:
      if (finished(kClose)) {
        mModelState = ModelClosed;
        ComponentTree::getInstance()->setRootActiveState(kLayoutRoot, false);
        World* world = World::getInstance();
        if (mOverMatch) {
          // Back to the match the console was opened over.
          if (mHeldTheMatch) world->unpause();
        } else if (world->getArena() != nullptr && !matchUnderWay()) {
          // Go closed the console: its match starts now.
          world->startScenario();
        }
        // Cleared only after the branches above have used them to choose between resuming the
        // match and starting a scenario.
        mOverMatch = false;
        mHeldTheMatch = false;
        CommandProcessor::getInstance()->resumeProcessing(kMovingHold);
      }
      break;
    case ModelOpening:
      if (finished(kOpen)) {
        mModelState = ModelOpen;
        mFadeState = PauseBeforeFadeIn;
        mPauseStart = now();
      }
      break;
    default:  // at rest: the model's own animation is held still
      if (graphics::Structure* geometry = ConsoleModel::getInstance()->getGeometry()) {
        if (graphics::KeyframeHelper* keys = geometry->getKeyframes()) keys->stopAnimation();
      }
      break;
  }
}
