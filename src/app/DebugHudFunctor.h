#ifndef QV_APP_DEBUGHUDFUNCTOR_H
#define QV_APP_DEBUGHUDFUNCTOR_H

#include "util/Color.h"

#include <cstdint>
#include <string>

// The source of one debug HUD line: asked for its text and colour on every
// frame, so a line can show a live value.
class DebugHudFunctor {
public:
  virtual ~DebugHudFunctor() = default;
  virtual std::string getText() = 0;
  // The colour to draw with, given the item's own colour.
  virtual Color getColor(const Color& itemColor) = 0;
  virtual DebugHudFunctor* clone() const = 0;
};

// Supplies clone for a concrete functor by copying it.
template <class Derived>
class MakeDebugHudFunctor : public DebugHudFunctor {
public:
  DebugHudFunctor* clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
};

// A fixed text in its own colour; whoever holds the line's ID may change
// both in place.
class HudStringFunctor : public MakeDebugHudFunctor<HudStringFunctor> {
public:
  HudStringFunctor(std::string text, const Color& color) : mText(std::move(text)), mColor(color) {}
  std::string getText() override { return mText; }
  Color getColor(const Color&) override { return mColor; }

  const std::string& text() const { return mText; }
  void setText(const std::string& text) { mText = text; }
  void setColor(const Color& color) { mColor = color; }

private:
  std::string mText;
  Color mColor;
};

// The frame rate as the HUD measures it: the frames drawn over at least
// half a second of the clock, and the time the last frame took.
class FrameRate {
public:
  static constexpr int32_t kWindowMilliseconds = 500;

  // One drawn frame at the clock's time in milliseconds.
  void frame(int32_t milliseconds);
  // Forgets what was measured: the next frame starts a new count.
  void restart();
  // Frames per second over the last whole window; 0 before the first.
  float framesPerSecond() const { return mFramesPerSecond; }
  // The time between the last two frames; 0 before the second frame.
  int32_t lastFrameMilliseconds() const { return mLastFrame; }

private:
  bool mStarted = false;
  int32_t mWindowStart = 0;
  int32_t mPrevious = 0;
  int32_t mFrames = 0;
  int32_t mLastFrame = 0;
  float mFramesPerSecond = 0.0f;
};

// "FPS: 20.0" from the HUD's frame rate, in its own colour ("FPS: --"
// until a window has been measured).
class FrameRateFunctor : public MakeDebugHudFunctor<FrameRateFunctor> {
public:
  FrameRateFunctor(const FrameRate& rate, const Color& color) : mRate(&rate), mColor(color) {}
  std::string getText() override;
  Color getColor(const Color&) override { return mColor; }

private:
  const FrameRate* mRate;
  Color mColor;
};

// "Frame: 50 ms", the time the last frame took, in its own colour.
class FrameTimeFunctor : public MakeDebugHudFunctor<FrameTimeFunctor> {
public:
  FrameTimeFunctor(const FrameRate& rate, const Color& color) : mRate(&rate), mColor(color) {}
  std::string getText() override;
  Color getColor(const Color&) override { return mColor; }

private:
  const FrameRate* mRate;
  Color mColor;
};

// The live particle and particle-system counts, in the item's colour.
class ParticleCountFunctor : public MakeDebugHudFunctor<ParticleCountFunctor> {
public:
  std::string getText() override;
  Color getColor(const Color& itemColor) override { return itemColor; }
};

#endif
