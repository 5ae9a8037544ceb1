#ifndef QV_SYSTEM_RADARFINDERFUNCTOR_H
#define QV_SYSTEM_RADARFINDERFUNCTOR_H

#include "util/Point.h"
#include "world/AbstractWorldObject.h"
#include "world/Moving.h"
#include "world/UnaryObjectFunctor.h"

#include <vector>

// One radar sweep over the moving objects: a beam on the ground plane from
// the centre, of a heading and full width in radians, out to the range.
// Objects inside it hear they were seen (their radar handlers run) and are
// kept with their squared ground distance; the scanner itself is skipped.
class RadarFinderFunctor : public UnaryObjectFunctor<Moving> {
public:
  struct Find {
    ObjectID id;
    float distanceSquared;
  };

  static constexpr float kTurn = 6.283186f;        // every wrap
  static constexpr float kReflection = 6.2831855f;  // the bearing below the x axis

  RadarFinderFunctor() = default;
  RadarFinderFunctor(const math::Point& centre, float heading, float range, float width, ObjectID scanner);

  using UnaryObjectFunctor<Moving>::operator();
  void operator()(ObjectID id, Moving* object) override;

  // Whether a direction from the centre (h its length, as the sweep works
  // it out) lies in the beam, strictly inside its edges, as the sweep
  // decides it; and the same decided by the bearing alone, without the
  // quick test of the plainly inside and outside (tests compare the two).
  bool inBeam(float dx, float dy, float h) const;
  bool inBeamByBearing(float dx, float dy, float h) const;

  // Nearest first; finds at one distance keep the order they were made in.
  void sortFinds();
  const std::vector<Find>& getFinds() const { return mFinds; }
  // Whether a find had radar handlers to run (which may have moved, made or
  // deleted objects).
  bool ranHandlers() const { return mRanHandlers; }
  float getHeading() const { return mHeading; }
  float getLowerBound() const { return mLowerBound; }
  float getUpperBound() const { return mUpperBound; }

private:
  math::Point mCentre;
  float mHeading = 0.0f;
  float mRange = 0.0f;
  float mWidth = 0.0f;
  ObjectID mScanner = 0;
  float mHalfWidth = 0.0f;
  float mLowerBound = 0.0f;
  float mUpperBound = 0.0f;
  // Directions this far (radians) or more from an edge are decided by the
  // cosine to the beam's axis, far beyond the rounding of the bearing (its
  // square root loses about 4e-4 near the axis); nearer ones, and those
  // from nearly the centre itself, by the bearing.
  static constexpr double kEdgeMargin = 0.01;
  static constexpr double kHalfTurn = 3.141592653589793;
  static constexpr float kQuickLength = 0.001f;

  std::vector<Find> mFinds;
  bool mRanHandlers = false;
  double mAxisX = 1.0, mAxisY = 0.0;
  double mCosInside = 2.0;    // plainly inside above this (never: 2)
  double mCosOutside = -2.0;  // plainly outside below this (never: -2)
};

#endif
