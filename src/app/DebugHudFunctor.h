#ifndef QV_APP_DEBUGHUDFUNCTOR_H
#define QV_APP_DEBUGHUDFUNCTOR_H

#include "util/Color.h"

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

// The live particle and particle-system counts, in the item's colour.
class ParticleCountFunctor : public MakeDebugHudFunctor<ParticleCountFunctor> {
public:
  std::string getText() override;
  Color getColor(const Color& itemColor) override { return itemColor; }
};

#endif
