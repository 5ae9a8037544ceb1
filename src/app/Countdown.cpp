/*
 * Drives the count from the frame step: start() arms it and pauses the world, and update() lowers
 * it, shows it and finally releases the world.
 */
#include "app/Countdown.h"

#include "gui/ComponentTree.h"
#include "gui/vcButton.h"
#include "world/World.h"

#include <cmath>

Countdown* Countdown::getInstance() {
  static Countdown* countdown = new Countdown;
  return countdown;
}

void Countdown::start() {
  mRemaining = kLength;
  mCounting = true;
  mPaused = false;
  World::getInstance()->pause();
}

void Countdown::update(float deltaSeconds) {
  if (mPaused) return;
  ComponentTree* tree = ComponentTree::getInstance();
  if (mButton == nullptr) mButton = tree->crucialComponentPtrWithName<vcButton>(kButtonName);
  if (mCounting) {
    tree->setRootActiveState(kLayoutName, true);
    mRemaining -= deltaSeconds;
    // Whole seconds left, cut toward zero; NaN shows as 0.
    const float shown = std::isnan(mRemaining) ? 0.0f : std::trunc(mRemaining);
    // A first step of 0.016 leaves 2.984, which shows as 2.
    mButton->setValue(shown);
    // Negated so that NaN ends the count too, instead of leaving the world paused.
    if (!(mRemaining > 0.0f)) {
      mCounting = false;
      World* world = World::getInstance();
      world->resetClocks();
      world->unpause();
    }
  }
  // Not an else: the frame that ends the count also hides the layout.
  if (!mCounting) tree->setRootActiveState(kLayoutName, false);
}

void Countdown::pause() {
  mPaused = true;
  ComponentTree::getInstance()->setRootActiveState(kLayoutName, false);
}

void Countdown::resume() {
  mPaused = false;
  ComponentTree::getInstance()->setRootActiveState(kLayoutName, true);
}

void Countdown::reset() {
  mCounting = false;
  mPaused = false;
  mRemaining = 0.0f;
  mButton = nullptr;
}
