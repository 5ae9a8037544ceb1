#ifndef QV_GRAPHICS_PARTICLES_RANGEFORGER_H
#define QV_GRAPHICS_PARTICLES_RANGEFORGER_H

#include "graphics/particles/ParticleForger.h"
#include "util/Color.h"

// A forger that blends colour and size from a start to an end value over a
// range of some measure of the particle (its age, its height). Keeps the
// two ends of the range, the two colours and the two sizes.
class RangeForger : public ParticleForger {
public:
  static constexpr int kValues = 12;

protected:
  RangeForger() = default;
  RangeForger(float start, float end, const Color& startColor, const Color& endColor, float startSize,
              float endSize);

  // Reads "<format>" of kValues values; the plain numbers read so far are
  // kept even when the string is refused, the colours only when all were
  // read. A refused string is logged under the class name.
  void readFromString(const std::string& text, const char* format, const char* className);
  // The start values at f = 1, the end values at f = 0.
  void blend(Particle& particle, float f) const;

  float mStart = 0.0f;
  float mEnd = 0.0f;
  Color mStartColor;
  Color mEndColor;
  float mStartSize = 0.0f;
  float mEndSize = 0.0f;
};

#endif
