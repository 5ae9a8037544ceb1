// Compiled alone: its toBodyPoint() has the name of another file's helper here.
#include "world/SlowProjectile.h"

#include "graphics/EngineClock.h"
#include "util/SlowableClock.h"
#include "util/ErrorLog.h"
#include "util/Matrix3.h"
#include "util/PlumtrexException.h"
#include "world/CollisionData.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/UnaryObjectFunctor.h"
#include "world/WorldSoundHost.h"

#include <algorithm>

namespace {

// Every moving object but the exploding shot gets its splash.
class SplashDamageFunctor : public UnaryObjectFunctor<Moving> {
public:
  SplashDamageFunctor(SlowProjectile& projectile, const math::Point& point) : mProjectile(projectile), mPoint(point) {}
  using UnaryObjectFunctor<Moving>::operator();
  void operator()(ObjectID, Moving* object) override {
    if (object != &mProjectile) mProjectile.applySplashDamage(*object, mPoint, false);
  }

private:
  SlowProjectile& mProjectile;
  math::Point mPoint;
};

// Undoes the frame's placement: the offset is taken off first, then the transposed rotation, which
// is its inverse, turns the rest into the frame's axes.
math::Point toBodyPoint(const math::Position& frame, const math::Point& world) {
  math::Matrix3 m(frame);
  m.transpose();
  math::Point p = world - frame.point();
  m.transformPoint(p);
  return p;
}

}  // namespace

SlowProjectile::SlowProjectile() : mCreationTime(graphics::engineClock().getPhysicsTime()) {}

bool SlowProjectile::isArmed() const {
  // The comparison is strict: created at 10 with an arming time of 2, the shot is still unarmed at
  // 12.
  return graphics::engineClock().getPhysicsTime() - mCreationTime > mArmingTime;
}

// Until it is armed the shot belongs to the hierarchy of the object that fired it; afterwards it
// is nobody's child. The direct parent is matched by ID, so that answer needs no lookup.
bool SlowProjectile::isChildOf(ObjectID id) {
  if (isArmed()) return false;
  if (id == mParentID) return true;
  try {
    return GetVisible(mParentID)->isChildOf(id);
  } catch (const ObjectIDException&) {
    ErrorLog::printError("SlowProjectile::isChildOf(): Couldn't find parent.\n");
    return false;
  }
}

ObjectID SlowProjectile::getTopNode() {
  if (isArmed()) return getID();
  try {
    return GetVisible(mParentID)->getTopNode();
  } catch (const ObjectIDException&) {
    ErrorLog::printError("SlowProjectile::getTopNode(): Couldn't find parent.\n");
    // With the parent gone, the shot stands as its own top node.
    return getID();
  }
}

bool SlowProjectile::respondToArena(Arena*, CollisionData& data) {
  if (!isSolid()) return false;
  return explode(data.getPoint());
}

bool SlowProjectile::respondToVisible(Visible& other, CollisionData& data) {
  if (!isSolid() || !other.isSolid()) return false;
  return explode(data.getPoint());
}

// The amount doesn't matter: any damage sets the shot off.
void SlowProjectile::applyDamage(float) { explode(getPosition().point()); }

void SlowProjectile::resetToLastGoodPosition() {
  // The base class moves the shot back first, so the explosion happens at the restored position.
  Moving::resetToLastGoodPosition();
  explode(getPosition().point());
}

bool SlowProjectile::explode(const math::Point& point) {
  ProjectileManager* manager = ProjectileManager::getInstance();
  // A queued shot has already exploded, so later hits in the same frame do nothing and report
  // false.
  if (!manager->isNotQueued(getID())) return false;
  if (WorldSoundHost* host = WorldSoundHost::installed()) host->playSoundAtPoint(mExplosionSound, getPosition().point());
  getKinematics().commit();
  manager->triggerExplosion(mParentWeaponName, point);
  // Queue before the splash: splash damage may set off other shots whose own splash reaches this
  // one again, and the check at the top then ends the recursion. Deletion waits for the flush, so
  // the shot still exists while the pool is walked.
  manager->queueForDeletion(getID());
  SplashDamageFunctor splash(*this, point);
  ObjectPool::forEachMoving(splash);
  return true;
}

void SlowProjectile::applySplashDamage(Moving& target, const math::Point& point, bool directHit) {
  const float reach = mSplashRadius;
  // A zero splash radius switches off both push and damage, even for a direct hit.
  if (reach == 0.0f) return;
  const float r = target.getPrimitiveBox().radius;
  const math::Point centre = target.getPosition().point();
  const math::Vector toCentre(point, centre);
  const float d = toCentre.length();
  if (r + reach < d) return;
  // Full strength up to the target's radius, then a straight fall to 0 at the edge of the reach.
  // With r 2 and reach 10, d = 2 gives 1, d = 7 gives 0.5 and d = 12 gives 0; the cap holds it at
  // 1 when the point is inside the radius.
  const float falloff = std::min(1.0f, 1.0f - (d - r) / reach);

  const math::Vector flight = getVelocity();
  math::Point impact = point;
  math::Vector push = flight;
  // A blast outside the target's radius, or from a shot that hardly moves, pushes from the blast
  // towards the centre and strikes the near side at distance r. Otherwise the push follows the
  // flight and strikes at the given point.
  if ((!directHit && d > r) || flight.lengthSquared() < kNearZeroSquared) {
    push = toCentre;
    push.setLength(r);
    math::Vector outward(centre, point);
    outward.setLength(r);
    impact = centre + outward;
  }
  // A blast right at the centre gives no direction, so the flight is tried instead.
  if (push.lengthSquared() < kNearZeroSquared) push = flight;
  // With neither a direction nor a flight there is no push; the damage
  // still applies.
  if (push.lengthSquared() >= kNearZeroSquared) {
    push.normalize();
    const math::Vector blast = push * (mDamage * falloff * kPushScale);
    const math::Point body = toBodyPoint(target.getAbsolutePosition(), impact);
    const math::Vector lever(body.y, -body.x, 0.0f);
    const float ln = math::dot(lever, push);
    Kinematics& kinematics = target.getKinematics();
    const float invMass = 1.0f / target.getTotalWeight();
    const float invInertia = 1.0f / kinematics.getMomentOfInertia();
    const math::Vector u = target.getPointVelocity(body);
    // Only the blast's excess over the struck point's own speed along the push counts, so a target
    // already moving that way is pushed less. The falloff is in blast as well as here: for a
    // target at rest, 0.5 leaves a quarter of the impulse.
    const float j = kImpulseFactor * math::dot(blast - u, push) * falloff / (invMass + ln * ln * invInertia);
    math::Vector velocity = target.getVelocity() + push * (j * invMass);
    // Keeps the target's motion in the XY plane; any vertical speed it had is dropped too.
    velocity.z = 0.0f;
    target.setVelocity(velocity);
    kinematics.setVRotational(kinematics.getVRotational() + j * invInertia * ln);
    kinematics.commit();
    target.syncVisiblePosition();
  }
  // The falloff weakens the push alone; the damage is passed in full to any target within reach.
  target.applyDamageWithVisuals(mDamage, impact, "Damage");
}
