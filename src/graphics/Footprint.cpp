#include "graphics/Footprint.h"

#include "graphics/R3Polygon.h"

namespace {
// The box corners of the loop, in order (all with the third half extent
// positive).
const int kLoopCorners[Footprint::kCornerCount] = {0, 2, 6, 4};
}  // namespace

Footprint::Footprint(const math::Box& box, math::Point* contactSum, math::Vector* normalSum)
    : mContactSum(contactSum), mNormalSum(normalSum) {
  for (int i = 0; i < kCornerCount; ++i) box.getCorner(kLoopCorners[i], mCorners[i]);
  mCorners[kCornerCount] = mCorners[0];
  if (mNormalSum != nullptr) mNormalSum->set(0.0f, 0.0f, 0.0f);
}

void Footprint::addContact(const math::Point& contact, const math::Vector& normal) {
  if (mContactSum != nullptr) *mContactSum += contact;
  if (mNormalSum != nullptr) *mNormalSum += normal;
  ++mNumContacts;
}

bool Footprint::collideWith(const Footprint& other) { return R3Polygon::CollideWith(*this, other); }
