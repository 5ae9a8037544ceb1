/*
 * Frees a mover from the solid boxes it overlaps by shifting positions along the ground. A pool
 * walk collects the IDs of the overlapped visibles, then the mover is pushed out of each one's
 * enabled boxes by the shortest separating move. As one push can cause another overlap, the search
 * and the pushes repeat for up to eight rounds.
 */
#include "world/OverlapPushOut.h"

#include "world/CollisionBox2D.h"
#include "world/CollisionData.h"
#include "world/MoverVisibleCollision.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/SlowProjectile.h"
#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"

#include <cmath>
#include <vector>

namespace {

constexpr float kMargin = 0.01f;
// Compared with a squared length, so an axis whose ground part is shorter than 0.001, such as an
// upright one, gives no direction.
constexpr float kShortAxisSquared = 1e-6f;
constexpr int kRounds = 8;

float groundDot(const math::Vector& a, const math::Vector& b) { return a.x * b.x + a.y * b.y; }

// Half the box's extent along the ground direction u.
float reach(const math::Box& box, const math::Vector& u) {
  // With half extents 2 and 1 on ground axes x and y, the result is 2 along x and about 2.12 along
  // the diagonal.
  float r = 0.0f;
  for (int i = 0; i < 3; ++i) r += box.halfExtent[i] * std::fabs(groundDot(box.axis[i], u));
  return r;
}

// The solid visibles a mover overlaps: not its own parts, and no shots,
// which answer a touch by exploding.
class SolidOverlaps : public UnaryObjectFunctor<Visible> {
public:
  explicit SolidOverlaps(Moving* mover) : mMover(mover) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* visible) override {
    if (!visible->isSolid() || dynamic_cast<SlowProjectile*>(visible) != nullptr) return;
    CollisionData data;
    if (testMoverAgainstVisible(mMover, visible, data)) found.push_back(id);
  }
  std::vector<ObjectID> found;

private:
  Moving* mMover;
};

std::vector<ObjectID> solidOverlaps(Moving* mover) {
  SolidOverlaps overlaps(mover);
  ObjectPool::forEachVisible(overlaps);
  return overlaps.found;
}

// Pushes the mover out of the other's boxes; false when one of them is no
// box (nothing to push out of).
bool pushOutOf(Moving* mover, Visible* other) {
  Moving* otherMover = other->asMoving();
  bool allBoxes = true;
  for (CollisionPrimitive2D* primitive : other->getCollisionArea().primitives()) {
    if (!primitive->isEnabled()) continue;
    const CollisionBox2D* box = dynamic_cast<const CollisionBox2D*>(primitive);
    if (box == nullptr) {
      allBoxes = false;
      continue;
    }
    // The mover's box is read anew for each primitive, since the push before may have moved it.
    const math::Vector push = pushOutOfBox(mover->getCollisionArea().getBoundingBox(), box->getBox());
    if (push.lengthSquared() == 0.0f) continue;
    if (otherMover == nullptr) {
      mover->pushBy(push);
    } else {
      mover->pushBy(push * 0.5f);
      otherMover->pushBy(push * -0.5f);
    }
  }
  return allBoxes;
}

}  // namespace

// Compares the overlap depth along both boxes' ground axes and keeps the smallest. Two aligned
// boxes of half extent 1 with b 1.5 further along x overlap by 0.5 on x and 2 on y, so a moves by
// -0.51 on x.
math::Vector pushOutOfBox(const math::Box& a, const math::Box& b) {
  const math::Vector between = (b.center - a.center).toVector();
  const math::Vector* axes[4] = {&a.axis[0], &a.axis[1], &b.axis[0], &b.axis[1]};
  math::Vector best = math::Vector::ZERO;
  float bestDepth = 0.0f;
  for (const math::Vector* axis : axes) {
    math::Vector u(axis->x, axis->y, 0.0f);
    // Written as a negation so that a NaN length is skipped too.
    if (!(u.lengthSquared() >= kShortAxisSquared)) continue;
    u.normalize();
    const float apart = groundDot(between, u);
    const float depth = reach(a, u) + reach(b, u) - std::fabs(apart);
    if (!(depth > 0.0f)) return math::Vector::ZERO;  // a separating direction
    if (best.lengthSquared() == 0.0f || depth < bestDepth) {
      bestDepth = depth;
      best = apart > 0.0f ? u.negate() : u;
    }
  }
  return best * (bestDepth + kMargin);
}

bool pushMoverOutOfOverlaps(Moving* mover) {
  if (!mover->isSolid()) return false;
  for (int round = 0; round < kRounds; ++round) {
    const std::vector<ObjectID> overlaps = solidOverlaps(mover);
    if (overlaps.empty()) return true;
    for (const ObjectID id : overlaps) {
      Visible* other = kindOf<Visible>(ObjectPool::find(id));
      if (other == nullptr) continue;
      if (!pushOutOf(mover, other)) return false;
    }
  }
  // The last round's pushes have not been tested yet, so the overlaps are searched once more.
  return !overlapsSolid(mover);
}

bool overlapsSolid(Moving* mover) { return !solidOverlaps(mover).empty(); }
