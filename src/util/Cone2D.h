#ifndef QV_UTIL_CONE2D_H
#define QV_UTIL_CONE2D_H

namespace math {

// A flat cone for sensing and drawing: it covers heading +- spread / 2 (both
// in degrees) out to the range, outlined with a number of points.
class Cone2D {
public:
  static constexpr float kDefaultSpread = 45.0f;
  static constexpr float kDefaultHeading = 0.0f;
  static constexpr float kDefaultRange = 1.0f;
  static constexpr int kDefaultNumPoints = 3;

  Cone2D() = default;
  Cone2D(float spread, float heading, float range, int numPoints)
      : mSpread(spread), mHeading(heading), mRange(range), mNumPoints(numPoints) {}

  float getSpread() const { return mSpread; }
  float getHeading() const { return mHeading; }
  float getRange() const { return mRange; }
  int getNumPoints() const { return mNumPoints; }
  void setSpread(float spread) { mSpread = spread; }
  void setHeading(float heading) { mHeading = heading; }
  void setRange(float range) { mRange = range; }
  void setNumPoints(int numPoints) { mNumPoints = numPoints; }

private:
  float mSpread = kDefaultSpread;
  float mHeading = kDefaultHeading;
  float mRange = kDefaultRange;
  int mNumPoints = kDefaultNumPoints;
};

}  // namespace math

#endif
