/*
 * Moves a world object through its kinematics and answers its collisions. Placing goes through
 * placeAt, which writes the Visible part and the kinematics' current and previous positions
 * together. A frame's motion is projected first and finalized later, where the arena decides
 * between a new good position and a reset. A full collision response rewinds, changes linear and
 * yaw speed by an impulse at the contact point, adds a push if the point is not leaving fast
 * enough, then updates to the tick time and refreshes box and matrices. The impulse code counts a
 * positive speed along the normal as an approach.
 */
#include "world/Moving.h"

#include "graphics/Footprint.h"
#include "graphics/ShadowModelPrimitive.h"
#include "graphics/Structure.h"
#include "util/ErrorLog.h"
#include "util/GLUTFileOutputter.h"
#include "util/Matrix3.h"
#include "world/Arena.h"
#include "world/CollisionData.h"
#include "world/ComponentHolder.h"
#include "util/PlumtrexException.h"
#include "world/PhysicsData.h"
#include "world/World.h"

#include <cmath>
#include <sstream>

namespace {
// Colours of a response's records in the collision debug file.
const math::Vector kDebugNormalColour(1.0f, 1.0f, 0.0f);
const math::Vector kDebugBeforeColour(1.0f, 0.0f, 0.0f);
const math::Vector kDebugAfterColour(0.0f, 1.0f, 0.0f);
const math::Vector kDebugFootprintColour(0.0f, 0.6f, 1.0f);
constexpr float kDebugFootprintValue = 1.0f;

// While the collision debug output is on: the object's footprint and its
// velocity at its centre, in the colour of the stage of the response.
void debugObject(Moving& object, const math::Vector& colour) {
  GLUTFileOutputter* dump = GLUTFileOutputter::getInstance();
  if (!dump->isLogging()) return;
  dump->outputBox(Footprint(object.getPrimitiveBox()), kDebugFootprintColour, kDebugFootprintValue);
  dump->outputVector(object.getPosition().point(), object.getVelocity(), colour);
}
void debugNormal(const math::Point& contact, const math::Vector& normal) {
  GLUTFileOutputter* dump = GLUTFileOutputter::getInstance();
  if (dump->isLogging()) dump->outputVector(contact, normal, kDebugNormalColour);
}

// The point in the body frame of the position.
math::Point toBodyPoint(const math::Position& frame, const math::Point& world) {
  math::Matrix3 m(frame);
  // The transpose undoes a pure rotation, so the offset from the frame's origin ends up in body
  // axes.
  m.transpose();
  math::Point p = world - frame.point();
  m.transformPoint(p);
  return p;
}

void logApproach(const char* what, float speed, double time) {
  // Tested before the line is built, so a quiet channel costs no formatting; 0.004 is not
  // reported, 0.006 is.
  if (speed <= Moving::kReportedApproach || !ErrorLog::isEnabled('p')) return;
  std::ostringstream line;
  line << what << speed << " at time " << time;
  ErrorLog::printString(line.str());
}

// The body-frame direction of a world vector.
math::Vector bodyDirection(Kinematics& kinematics, const math::Vector& world) {
  math::Vector v = world;
  kinematics.toBodyFrame(v);
  return v;
}
}  // namespace

// The model is always loaded into a local structure, because the collision box is made from it
// even when the caller passes no place for the result.
int Moving::addModel(const std::string& modelFile, PhysicsData* physics, const math::Position* localPos,
                     graphics::Structure* loaded) {
  graphics::Structure structure;
  const int id = addVisModel(modelFile, physics, localPos, &structure);
  if (loaded != nullptr) *loaded = structure;
  addColBox(modelBox(structure), localPos);
  return id;
}

int Moving::addVisModel(const std::string& modelFile, PhysicsData* physics, const math::Position* localPos,
                        graphics::Structure* loaded) {
  std::unique_ptr<PhysicsData> read = physicsToRead(modelFile, physics);
  // The primitive uses the bare pointer while this method still owns the physics; ownership passes
  // to storeModel only afterwards.
  ShadowModelPrimitive primitive(modelFile, read.get(), localPos, loaded);
  return storeModel(primitive, modelFile, physics, std::move(read));
}

void Moving::setPosition(const math::Position& position) {
  placeAt(position);
  mKinematics.rememberGoodPosition();
}

void Moving::placeAt(const math::Position& position) {
  // The copy is needed because syncVisiblePosition passes in the very kinematics position that is
  // overwritten below. The qualified Visible::setPosition call avoids running back into
  // Moving::setPosition, which calls this method.
  math::Position copy = position;
  copy.forward().normalize();
  Visible::setPosition(copy);
  mKinematics.getPosition() = copy;
  mKinematics.getPreviousPosition() = copy;
}

void Moving::projectMotion(const double& time) {
  // A virtual call, so a subclass can add forces or stop moving altogether before the step is
  // checked.
  updateKinematics(time);
  mKinematics.checkStep();
}

// The arena test comes last and sees the position as commit, quantizing and syncing left it, so
// what is remembered as good is that settled position.
void Moving::FinalizeKinematics() {
  mKinematics.commit();
  mKinematics.quantizeSnapshots();
  syncVisiblePosition();
  // Without an arena there is nothing to leave: the position counts as good.
  const Arena* arena = World::getInstance()->getArena();
  if (arena == nullptr || arena->isInsideArena(mKinematics.getPosition().point())) {
    mKinematics.rememberGoodPosition();
    return;
  }
  if (ErrorLog::isEnabled('p')) ErrorLog::printString("Moving::FinalizeKinematics(): Object outside the arena - resetting.");
  resetToLastGoodPosition();
}

void Moving::clearForces() {
  mKinematics.clearLinearForces();
  mKinematics.clearTorque();
  setInContact(false);
}

bool Moving::setWeight(const float& weight) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(weight > 0.0f)) {
    ErrorLog::printError("Moving::setWeight: a weight must be greater than 0 (%f); keeping %f.\n", weight, getWeight());
    return false;
  }
  return mKinematics.setBodyMass(weight);
}

bool Moving::setAddedWeight(const float& weight) {
  // The sum is tested as well: an added weight of 0 is accepted only while the object's own weight
  // is above 0.
  if (!(weight >= 0.0f) || !(getWeight() + weight > 0.0f)) {
    ErrorLog::printError("Moving::setAddedWeight: an added weight must be 0 or more (%f); keeping %f.\n", weight,
                         getAddedWeight());
    return false;
  }
  return mKinematics.setChildMass(weight);
}

bool Moving::setMomentOfInertia(const float& inertia) {
  if (!(inertia > 0.0f)) {
    ErrorLog::printError("Moving::setMomentOfInertia: a moment of inertia must be greater than 0 (%f); keeping %f.\n",
                         inertia, mKinematics.getMomentOfInertia());
    return false;
  }
  return mKinematics.setMomentOfInertia(inertia);
}

void Moving::setMotion(const PhysicsData& physics) {
  setVelocity(physics.getInitialVelocity());
  setAngularVelocity(physics.getInitialSpin());
  // A mass that is not above 0 is refused with an error line, while the velocity and spin set
  // above stay.
  setWeight(physics.getMass());
}

// A contact outlasts one clearing: true sets the counter to 2, and it takes two calls with false
// (2, 1, 0) before isInContact turns false. clearForces makes one such call; respondToMoving
// leaves the counter alone.
void Moving::setInContact(bool inContact) {
  if (inContact) {
    mContactCounter = kContactFrames;
  } else if (mContactCounter > 0) {
    --mContactCounter;
  }
}

void Moving::setAngularVelocity(const math::Vector& velocity) {
  mKinematics.setVRotational(math::dot(velocity, math::Vector::UP));
}

math::Vector Moving::getVelocityDirection() const {
  math::Vector v = getVelocity();
  v.normalize();
  return v;
}

math::Vector Moving::getAngularVelocityDirection() const {
  math::Vector v = getAngularVelocity();
  v.normalize();
  return v;
}

bool Moving::respondToArena(Arena* arena, CollisionData& data) { return respondToStatic(arena, data); }

bool Moving::respondToVisible(Visible& other, CollisionData& data) {
  if (Moving* moving = other.asMoving()) return respondToMoving(moving, data);
  return respondToStatic(&other, data);
}

void Moving::contactLever(const math::Point& worldPoint, math::Point& bodyPoint, math::Vector& lever) {
  // The lever is the world direction in which the contact point moves per
  // unit of yaw rate, as the point velocity sees it (up cross the arm). An
  // impulse j along the normal N then changes the yaw rate by (N . lever) j / I
  // and the point's speed along N by (N . lever)^2 j / I, the same way as the
  // linear part does, so an impulse that stops an approach never speeds it up.
  const math::Position frame = getPosition();
  bodyPoint = toBodyPoint(frame, worldPoint);
  lever = math::Vector(-bodyPoint.y, bodyPoint.x, 0.0f);
  // Turning the lever back by a quarter gives the matching body point, so the two stay consistent.
  // With radius 2, a contact at (0.02, 0, 0) has lever (0, 0.02, 0), squared 0.0004; it becomes
  // lever (0, 2, 0) and point (2, 0, 0).
  if (lever.lengthSquared() < kMinLeverSquared) {
    lever.setLength(getPrimitiveBox().radius);
    bodyPoint = math::Point(lever.y, -lever.x, bodyPoint.z);
  }
  math::Matrix3(frame).transformVector(lever);
}

// The position is synced before box and primitives are rebuilt. Components are visibles of their
// own, so each is refreshed too; one that is gone does not stop the others.
void Moving::refreshAfterResponse() {
  syncVisiblePosition();
  updateCollisionArea();
  updatePrimitives();
  ComponentHolder* holder = dynamic_cast<ComponentHolder*>(this);
  if (holder == nullptr) return;
  for (const VmData& component : holder->getComponents()) {
    const ObjectID id = holder->getComponentVisibleID(component);
    if (id == 0) continue;
    try {
      Visible* visible = GetVisible(id);
      visible->updateCollisionArea();
      visible->updatePrimitives();
    } catch (const ObjectIDException&) {
      // The component's object is gone; nothing to place.
    }
  }
}

void Moving::pushBy(const math::Vector& offset) {
  mKinematics.getPosition().translate(offset);
  refreshAfterResponse();
}

bool Moving::respondToStatic(Visible* other, CollisionData& data) {
  // Nothing has been moved yet at this point, so a pair that is not solid stays as it was and asks
  // for no further pass.
  if (!isSolid() || other == nullptr || !other->isSolid()) return false;
  // Read before the roll back and handed to the closing update, which brings the object to this
  // time again.
  const double T = mKinematics.getTickTime();
  math::Vector N = data.getNormal();
  if (N.lengthSquared() >= Kinematics::kNegligibleSquared) {
    mKinematics.rollBack();
  } else {
    const math::Vector v = mKinematics.getVelocity();
    // Without a normal the last step is undone by hand: at velocity 4 and a step of 0.05 the
    // object goes back 0.2, and its direction of travel serves as the normal.
    mKinematics.getPosition().translate(v * -static_cast<float>(mKinematics.getLastStep()));
    mKinematics.commit();
    N = v;
    N.normalizeSafe();
  }
  syncVisiblePosition();
  updateCollisionArea();
  debugNormal(data.getPoint(), N);
  debugObject(*this, kDebugBeforeColour);

  math::Point P;
  math::Vector L;
  contactLever(data.getPoint(), P, L);
  const float vn = math::dot(getPointVelocity(P), N);
  const float invM = 1.0f / getTotalWeight();
  const float invI = 1.0f / mKinematics.getMomentOfInertia();
  const float k = math::dot(N, L);
  // The factor 1.9 stops the approach and returns 0.9 of it. For vn = 2, mass 1, inertia 4 and k =
  // 2, j is -3.8 / (1 + 1) = -1.9; the linear part takes 1.9 off and the yaw change of -0.95 on
  // lever 2 another 1.9, leaving -1.8.
  const float j = -kStaticRestitution * vn / (invM + k * k * invI);
  setVelocity(getVelocity() + N * (j * invM));
  mKinematics.setVRotational(mKinematics.getVRotational() + k * j * invI);
  mKinematics.commit();
  debugObject(*this, kDebugAfterColour);

  const float s = math::dot(getPointVelocity(P), N);
  logApproach("Vehicle moving into visible at speed ", s, T);
  setInContact(true);
  // Contacts leaving slower than 0.075 are set to exactly that speed: s = -0.045 changes the
  // velocity along N by 0.045 - 0.075 = -0.03.
  if (s >= -kSeparationSpeed) {
    math::Vector force;
    mKinematics.getForceAtPoint(P, force);
    const float d = math::dot(N, force);
    // Only a force pressing into the obstacle is opposed; one that pulls away stays. The direction
    // is turned into the body frame because the force is applied there.
    if (d > 0.0f) mKinematics.ApplyLocalForce(bodyDirection(mKinematics, N), -d, P);
    setVelocity(getVelocity() - N * s - N * kSeparationSpeed);
    mKinematics.commit();
    debugObject(*this, kDebugAfterColour);
  }
  mKinematics.commit();
  mKinematics.update(T);
  refreshAfterResponse();
  return true;
}

void Moving::separateOnOneSpot(Moving& A, Moving& B, math::Vector N, double T) {
  // With both centres on one spot the contact has no lever and no approach
  // speed worth the name, and every pass rewinds the pair onto the same
  // spot: impulses would feed on each other until the yaw rates overflow.
  // The pair is only pushed apart, along the normal or, without one, along
  // a fixed axis, until the centres differ.
  if (N.lengthSquared() < Kinematics::kNegligibleSquared) N = math::Vector::FORWARD;
  Kinematics& kA = A.mKinematics;
  Kinematics& kB = B.mKinematics;
  // The two are sent opposite ways, so their relative speed along N changes by 0.15; the yaw rates
  // are not touched.
  A.setVelocity(A.getVelocity() - N * kSeparationSpeed);
  B.setVelocity(B.getVelocity() + N * kSeparationSpeed);
  kA.commit();
  kA.update(T);
  kB.commit();
  kB.update(T);
  debugObject(A, kDebugAfterColour);
  debugObject(B, kDebugAfterColour);
  A.refreshAfterResponse();
  B.refreshAfterResponse();
}

bool Moving::respondToMoving(Moving* other, CollisionData& data) {
  if (other == nullptr || !isSolid() || !other->isSolid()) return false;
  Moving& A = *this;
  Moving& B = *other;
  Kinematics& kA = A.mKinematics;
  Kinematics& kB = B.mKinematics;
  math::Vector N = data.getNormal();
  if (N.lengthSquared() < Kinematics::kNegligibleSquared) {
    N = A.getVelocity().negate();
    N.normalizeSafe();
  }
  // A's tick time serves both movers: each is updated to it at the end.
  const double T = kA.getTickTime();
  kA.rollBack();
  A.syncVisiblePosition();
  A.updateCollisionArea();
  kB.rollBack();
  B.syncVisiblePosition();
  B.updateCollisionArea();
  debugNormal(data.getPoint(), N);
  debugObject(A, kDebugBeforeColour);
  debugObject(B, kDebugBeforeColour);
  // Measured only after both have been rolled back, since the impulse is worked out at those
  // positions.
  const math::Vector between = (B.getPosition().point() - A.getPosition().point()).toVector();
  if (between.lengthSquared() < Kinematics::kNegligibleSquared) {
    separateOnOneSpot(A, B, N, T);
    return true;
  }

  math::Point PA;
  math::Point PB;
  math::Vector LA;
  math::Vector LB;
  A.contactLever(data.getPoint(), PA, LA);
  B.contactLever(data.getPoint(), PB, LB);
  const float MA = A.getTotalWeight();
  const float MB = B.getTotalWeight();
  const float IA = kA.getMomentOfInertia();
  const float IB = kB.getMomentOfInertia();
  const float vn = math::dot(A.getPointVelocity(PA) - B.getPointVelocity(PB), N);
  const float nA = math::dot(N, LA);
  const float nB = math::dot(N, LB);
  // One impulse acts on both with opposite signs. For vn = 2, masses 1 and 3 and no lever, j =
  // -3.6 / (4/3) = -2.7: A changes by -2.7, B by +0.9, and the approach of 2 becomes a parting at
  // 1.6.
  const float j = -kMovingRestitution * vn / (1.0f / MA + 1.0f / MB + nA * nA / IA + nB * nB / IB);
  A.setVelocity(A.getVelocity() + N * (j / MA));
  kA.setVRotational(kA.getVRotational() + nA * j / IA);
  B.setVelocity(B.getVelocity() - N * (j / MB));
  kB.setVRotational(kB.getVRotational() - nB * j / IB);
  kA.commit();
  kB.commit();
  debugObject(A, kDebugAfterColour);
  debugObject(B, kDebugAfterColour);

  const float s = math::dot(A.getPointVelocity(PA) - B.getPointVelocity(PB), N);
  logApproach("Vehicle moving into other moving at speed ", s, T);
  if (s >= -kSeparationSpeed) {
    math::Vector forceA;
    math::Vector forceB;
    kA.getForceAtPoint(PA, forceA);
    kB.getForceAtPoint(PB, forceB);
    // Forces are divided by the weights to compare accelerations, as the movers may differ in
    // mass; the weights turn d back into forces below.
    const float d = math::dot(forceA / MA - forceB / MB, N);
    if (d > 0.0f) {
      kA.ApplyLocalForce(bodyDirection(kA, N), -d * MA, PA);
      kB.ApplyLocalForce(bodyDirection(kB, N.negate()), -d * MB, PB);
    }
    // Each mover takes half of the remaining speed plus 0.075. With s = 0.05 the push is 0.1 each
    // way, and the relative speed goes from 0.05 to -0.15.
    const math::Vector push = N * (0.5f * s) + N * kSeparationSpeed;
    A.setVelocity(A.getVelocity() - push);
    B.setVelocity(B.getVelocity() + push);
    kA.commit();
    kB.commit();
    debugObject(A, kDebugAfterColour);
    debugObject(B, kDebugAfterColour);
  }
  kA.commit();
  kA.update(T);
  kB.commit();
  kB.update(T);
  A.refreshAfterResponse();
  B.refreshAfterResponse();
  return true;
}
