#include "system/RadarFinderFunctor.h"

#include "world/Moving.h"

#include <algorithm>
#include <cmath>

namespace {

// Angles this many turns or more from the range are first cut down in one
// step, so that no angle, however large, costs more than a few loop rounds;
// closer ones go through the loops alone and keep their exact float values.
constexpr float kDirectTurns = 64.0f;

float intoFirstTurn(float heading) {
  constexpr float turn = RadarFinderFunctor::kTurn;
  if (std::fabs(heading) > kDirectTurns * turn) heading = static_cast<float>(std::fmod(double(heading), double(turn)));
  while (heading < 0.0f) heading += turn;
  while (heading > turn) heading -= turn;
  return heading;
}

}  // namespace

RadarFinderFunctor::RadarFinderFunctor(const math::Point& centre, float heading, float range, float width,
                                       ObjectID scanner)
    : mCentre(centre),
      mHeading(intoFirstTurn(heading)),
      mRange(range),
      mWidth(width),
      mScanner(scanner),
      mHalfWidth(width / 2.0f),
      mLowerBound(mHeading - mHalfWidth),
      mUpperBound(mHeading + mHalfWidth) {
  // The beam's axis and the cosines of its half width less and more the
  // margin, for the quick test of what lies plainly inside or outside it.
  // Only for beams narrower than a turn less the margin (the scans' are at
  // most half a turn).
  const double half = mHalfWidth;
  if (std::isfinite(mHeading) && half > 0.0 && half + kEdgeMargin < kHalfTurn) {
    mAxisX = std::cos(double(mHeading));
    mAxisY = std::sin(double(mHeading));
    if (half - kEdgeMargin > 0.0) mCosInside = std::cos(half - kEdgeMargin);
    mCosOutside = std::cos(half + kEdgeMargin);
  }
}

bool RadarFinderFunctor::inBeam(float dx, float dy, float h) const {
  // Not for a length that is not a finite number (the bearing of an
  // overflowed one is a quarter turn whatever the direction) nor one too
  // short for the bearing to be worked out.
  if (std::isfinite(h) && h >= kQuickLength) {
    const double ground = double(dx) * dx + double(dy) * dy;
    const double along = (double(dx) * mAxisX + double(dy) * mAxisY) / std::sqrt(ground);
    if (along >= mCosInside) return true;
    if (along <= mCosOutside) return false;
  }
  return inBeamByBearing(dx, dy, h);
}

bool RadarFinderFunctor::inBeamByBearing(float dx, float dy, float h) const {
  float bearing = 0.0f;
  if (h >= 0.0001f) {
    const float c = dx / h;
    bearing = std::atan2(std::sqrt(1.0f - c * c), c);
  }
  if (dy < 0.0f || std::isnan(dy)) bearing = kReflection - bearing;
  while (bearing < mLowerBound) bearing += kTurn;
  while (bearing > mUpperBound) bearing -= kTurn;
  return mLowerBound < bearing && bearing < mUpperBound;
}

void RadarFinderFunctor::operator()(ObjectID id, Moving* object) {
  if (id == mScanner) return;
  const math::Point point = object->getPosition().point();
  const float dx = point.x - mCentre.x;
  const float dy = point.y - mCentre.y;
  const float s = dx * dx + dy * dy;
  if (!(s <= mRange * mRange)) return;  // also: a range that is not a number finds nothing
  if (!inBeam(dx, dy, std::sqrt(s))) return;
  if (object->getRadarHandlers().size() > 0) mRanHandlers = true;
  object->invokeRadarHandlers();
  mFinds.push_back(Find{id, s});
}

void RadarFinderFunctor::sortFinds() {
  std::stable_sort(mFinds.begin(), mFinds.end(),
                   [](const Find& a, const Find& b) { return a.distanceSquared < b.distanceSquared; });
}
