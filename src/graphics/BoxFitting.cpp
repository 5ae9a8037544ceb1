/*
 * Fits upright boxes to point sets and works out world-aligned bounds. The fit is a plain search:
 * each turn about +Z gives three axes, the points are projected on them, and the extents of the
 * smallest volume are turned into a box at the end. The bounds helpers are independent of that
 * search and keep no state.
 */
#include "graphics/BoxFitting.h"

#include "util/ErrorLog.h"
#include "util/Position.h"
#include "util/Vector.h"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {

// A quarter turn swaps the two level axes, so larger angles would only repeat the same volumes.
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kFar = 1000000.0f;
constexpr float kNoVolume = 1e18f;

// The frame of the default position turned about +Z by the angle.
void turnedAxes(float angle, math::Vector& f, math::Vector& s, math::Vector& u) {
  math::Position frame;
  frame.yaw(angle);
  f = frame.forward();
  f.normalize();
  u = frame.up();
  u.normalize();
  s = math::cross(u, f);
}

}  // namespace

void minimizeBox(const math::Point* points, size_t count, math::Box& out, float step, const char* source) {
  float bestVolume = kNoVolume;
  float bestAngle = 0.0f;
  float bestMin[3] = {kFar, kFar, kFar}, bestMax[3] = {-kFar, -kFar, -kFar};
  math::Vector axes[3];
  for (float angle = 0.0f; angle < kQuarterTurn; angle += step) {
    turnedAxes(angle, axes[0], axes[1], axes[2]);
    float low[3] = {kFar, kFar, kFar}, high[3] = {-kFar, -kFar, -kFar};
    for (size_t p = 0; p < count; ++p) {
      for (int a = 0; a < 3; ++a) {
        const float d = math::dot(axes[a], points[p]);
        low[a] = std::min(low[a], d);
        high[a] = std::max(high[a], d);
      }
    }
    const float volume = (high[1] - low[1]) * (high[0] - low[0]) * (high[2] - low[2]);
    if (volume < bestVolume) {
      bestVolume = volume;
      bestAngle = angle;
      std::copy(low, low + 3, bestMin);
      std::copy(high, high + 3, bestMax);
    }
    // The negated test also stops on a NaN step.
    if (!(step > 0.0f)) break;  // a step that cannot advance tries the first turn only
  }
  // With no points each extent is -1000000 - 1000000 = -2000000, so the volume is about -8e18;
  // that beats kNoVolume and is caught here.
  if (!(bestVolume >= 0.0f)) ErrorLog::suspend(source, __LINE__, "minimizedSize >= 0.0f");
  // The axes still hold the last turn tried, while the kept extents belong to the best one.
  turnedAxes(bestAngle, axes[0], axes[1], axes[2]);
  out.center = math::Point(0.0f, 0.0f, 0.0f);
  for (int a = 0; a < 3; ++a) {
    out.axis[a] = axes[a];
    out.halfExtent[a] = (bestMax[a] - bestMin[a]) * 0.5f;
    math::Vector along = axes[a];
    // Extents are measured from the origin along each axis: 2 to 6 gives half extent 2 and moves
    // the centre 4 along it.
    along *= (bestMin[a] + bestMax[a]) * 0.5f;
    out.center = out.center + along;
  }
  out.radius = out.computeRadius();
}

void boxExtent(const math::Box& box, math::Point& min, math::Point& max) {
  float reach[3];
  const float* axis[3] = {&box.axis[0].x, &box.axis[1].x, &box.axis[2].x};
  for (int k = 0; k < 3; ++k) {
    // Absolute values pick the farthest corner: half extents 3 and 1 on level axes turned 45
    // degrees reach (3 + 1) * 0.7071, about 2.83, in x.
    reach[k] = std::fabs(box.halfExtent[0] * axis[0][k]) + std::fabs(box.halfExtent[1] * axis[1][k]) +
               std::fabs(box.halfExtent[2] * axis[2][k]);
  }
  min = math::Point(box.center.x - reach[0], box.center.y - reach[1], box.center.z - reach[2]);
  max = math::Point(box.center.x + reach[0], box.center.y + reach[1], box.center.z + reach[2]);
}

void extendBounds(const math::Point& low, const math::Point& high, math::Point& min, math::Point& max) {
  min = math::Point(std::min(min.x, low.x), std::min(min.y, low.y), std::min(min.z, low.z));
  max = math::Point(std::max(max.x, high.x), std::max(max.y, high.y), std::max(max.z, high.z));
}

}  // namespace graphics
