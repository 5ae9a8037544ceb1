#ifndef QV_GRAPHICS_VISUALPROPERTIES_H
#define QV_GRAPHICS_VISUALPROPERTIES_H

#include "util/Color.h"

// The colour and colour fade of a drawable primitive: a start and an end
// colour, a mode (1 outline, 2 filled, each fading one way; 3 and 4 the same
// going back and forth) and the length of one fade in seconds (0: no fade).
// The elapsed time and the two flags are the fade's running state.
class VisualProperties {
public:
  static constexpr int kDefaultPaletteColor = 8;  // white

  const Color& getStartColor() const { return mStartColor; }
  void setStartColor(const Color& color) { mStartColor = color; }
  const Color& getEndColor() const { return mEndColor; }
  void setEndColor(const Color& color) { mEndColor = color; }
  int getMode() const { return mMode; }
  void setMode(int mode) { mMode = mode; }
  float getFadeTime() const { return mFadeTime; }
  void setFadeTime(float seconds) { mFadeTime = seconds; }
  float getElapsed() const { return mElapsed; }
  bool isReversing() const { return mReversing; }

  bool isOutline() const { return mMode == 1 || mMode == 3; }
  bool isFilled() const { return mMode == 2 || mMode == 4; }
  bool isPingPong() const { return mMode == 3 || mMode == 4; }

  // Moves the fade on by the seconds.
  void advance(float seconds);
  bool isFinished() const { return mFinished; }
  void reset();
  // The colour to draw with now.
  Color getCurrentColor() const;
  // Only a fully opaque current colour (alpha 255) counts.
  bool isOpaque() const;

private:
  Color mStartColor{kDefaultPaletteColor};
  Color mEndColor{kDefaultPaletteColor};
  int mMode = 1;
  float mFadeTime = 0.0f;
  float mElapsed = 0.0f;
  bool mReversing = false;
  bool mFinished = false;
};

#endif
