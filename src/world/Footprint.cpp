#include "world/Footprint.h"

namespace {
// The box corners of the loop, in order.
const int kLoopCorners[Footprint::kCornerCount] = {0, 2, 6, 4};
}  // namespace

Footprint::Footprint(const math::Box& box, const AbstractWorldObject* owner) : mOwner(owner) {
  for (int i = 0; i < kCornerCount; ++i) box.getCorner(kLoopCorners[i], mPoints[i]);
  mPoints[kCornerCount] = mPoints[0];
}
