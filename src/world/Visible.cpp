/*
 * Holds together what a world object draws, what it collides with, and its hit points and
 * lifetime. Geometry comes in through the add calls, which build a primitive and pass it to the
 * drawn list or the collision area. The base setPosition only stores a position;
 * updateCollisionArea then places both sets of primitives there. The collision tests fill the
 * caller's CollisionData and stamp it with the physics time on a hit. Damage runs the script
 * handlers, while a lifetime that runs out just marks the object dead.
 */
#include "world/Visible.h"

#include "graphics/Cone2DPrimitive.h"
#include "graphics/DebugDrawing.h"
#include "graphics/LightManager.h"
#include "graphics/Line2DPrimitive.h"
#include "graphics/ModelPrimitive.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "util/Color.h"
#include "graphics/EngineClock.h"
#include "graphics/Room.h"
#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/SlowableClock.h"
#include "world/Arena.h"
#include "world/Moving.h"
#include "util/Vector.h"

#include <sstream>
#include "world/CollisionBox2D.h"
#include "world/CollisionData.h"
#include "world/CollisionLine2D.h"
#include "world/PhysicsData.h"
#include "world/WorldScriptHost.h"

namespace {
const int kPrimitiveBoxColour = 8;
// How far towards the hit point a damage effect appears.
const float kDamageEffectReach = 0.7f;
}  // namespace

math::Box Visible::modelBox(const graphics::Structure& structure) { return structure.getLocalBox(); }

// The ID is copied as well, so the copy shares it with its source until setID is called. The
// in-view flag starts out true whatever the source holds.
Visible::Visible(const Visible& other)
    : AbstractWorldObject(),
      mPosition(other.mPosition),
      mCollisionArea(other.mCollisionArea),
      mPrimitives(other.mPrimitives),
      mID(other.mID),
      mActive(other.mActive),
      mLifetime(other.mLifetime),
      mSolid(other.mSolid),
      mCollidable(other.mCollidable),
      mDead(other.mDead),
      mInView(true),
      mRoom(other.mRoom),
      mDamageHandlers(other.mDamageHandlers),
      mDeathHandlers(other.mDeathHandlers),
      mMaxHitPoints(other.mMaxHitPoints),
      mHitPoints(other.mHitPoints),
      mLastDamageAmount(other.mLastDamageAmount),
      mIndestructible(other.mIndestructible) {}

// The base class's assignment is not called, so state held in AbstractWorldObject stays as it was.
Visible& Visible::operator=(const Visible& other) {
  if (this == &other) return *this;
  mPosition = other.mPosition;
  mID = other.mID;
  mPrimitives = other.mPrimitives;
  mCollisionArea = other.mCollisionArea;
  mLifetime = other.mLifetime;
  mActive = other.mActive;
  mSolid = other.mSolid;
  mCollidable = other.mCollidable;
  mDead = other.mDead;
  mRoom = other.mRoom;
  mMaxHitPoints = other.mMaxHitPoints;
  mHitPoints = other.mHitPoints;
  mLastDamageAmount = other.mLastDamageAmount;
  mIndestructible = other.mIndestructible;
  return *this;
}

// The caller owns the new object. A derived class that does not override this is cloned as a plain
// Visible, without its own fields.
Visible* Visible::clone() const { return new Visible(*this); }

void Visible::drawOpaque() {
  if (!mInView || !mActive) return;
  // The light manager's current room is shared by all objects, so it is set again before each one
  // draws.
  LightManager::setCurrentRoom(mRoom);
  mPrimitives.drawOpaque();
}

void Visible::drawAlpha() {
  if (!mInView || !mActive) return;
  LightManager::setCurrentRoom(mRoom);
  mPrimitives.drawTranslucent();
}

// This object counts only as the one box around its collision area, while the other is tested by
// its area. The test is therefore not symmetric: swapping the two objects can change the answer.
bool Visible::collideWithVisible(Visible& other, CollisionData& data) {
  if (!mCollisionArea.hasEnabledPrimitive()) return false;
  const math::Box box = mCollisionArea.getBoundingBox();
  const bool hit = other.getCollisionArea().collideWithBox(box, &data);
  if (hit) {
    data.setTime(graphics::engineClock().getPhysicsTime());
    data.setTimeOffset(0.0);
  }
  return hit;
}

bool Visible::CollideWithArena(Arena* arena, CollisionData& data) {
  QV_ASSERT(arena);
  if (arena == nullptr) return false;
  // An object not yet placed in a room leaves quietly here; a room number the arena cannot find
  // goes on to the log below.
  if (mRoom == kRoomUnknown) return false;
  Room* room = arena->getRoom(mRoom);
  if (room == nullptr) {
    if (dynamic_cast<Moving*>(this) != nullptr && ErrorLog::isEnabled('p')) {
      const math::Position& at = getPositionRef();
      std::ostringstream line;
      line << "Visible::CollideWithArena(): Failed to get our containing room. Visible " << mID << " @ ("
           << at.point().x << "," << at.point().y << ")";
      ErrorLog::printString(line.str());
    }
    return false;
  }
  const bool hit = mCollisionArea.collideWithStructure(room->getBoundary(), &data);
  if (hit) {
    data.setTime(graphics::engineClock().getPhysicsTime());
    data.setTimeOffset(0.0);
  }
  return hit;
}

bool Visible::respondToArena(Arena*, CollisionData&) { return false; }
bool Visible::respondToVisible(Visible&, CollisionData&) { return false; }

// The position is set before the add, so that the stored primitive carries it.
int Visible::storeVisual(VisiblePrimitive& primitive, const math::Position* localPos) {
  if (localPos != nullptr) primitive.setPosition(*localPos);
  return mPrimitives.add(primitive);
}

int Visible::storeCollision(CollisionPrimitive2D& primitive, const math::Position* localPos) {
  if (localPos != nullptr) primitive.setLocalPosition(*localPos);
  mCollisionArea.addPrimitive(primitive);
  return primitive.getID();
}

// The ID returned is the drawn model's; the collision box's own ID is dropped. Switching the
// returned ID off therefore hides the model and leaves the box enabled.
int Visible::addModel(const std::string& modelFile, PhysicsData* physics, const math::Position* localPos,
                      graphics::Structure* loaded) {
  // Kept locally because the collision box is made from it even when the caller passes no loaded.
  graphics::Structure structure;
  const int id = addVisModel(modelFile, physics, localPos, &structure);
  if (loaded != nullptr) *loaded = structure;
  addColBox(modelBox(structure), nullptr);
  return id;
}

int Visible::addModel(const graphics::Structure& structure, const math::Position* localPos) {
  ModelPrimitive primitive(structure);
  if (localPos != nullptr) primitive.setPosition(*localPos);
  addColBox(modelBox(structure), nullptr);
  return mPrimitives.add(primitive);
}

// Unlike addModel, these two add only the drawn shape; a line that should collide needs addColLine
// too.
int Visible::addCone(const math::Cone2D& cone, const math::Position* localPos) { return addVisCone(cone, localPos); }
int Visible::addLine(const math::Line2D& line, const math::Position* localPos) { return addVisLine(line, localPos); }

// physicsToRead decides whether the file's physics must be read, the primitive's constructor gets
// the raw pointer, and storeModel then takes ownership. The move has to come after the constructor
// has used the pointer.
int Visible::addVisModel(const std::string& modelFile, PhysicsData* physics, const math::Position* localPos,
                         graphics::Structure* loaded) {
  std::unique_ptr<PhysicsData> read = physicsToRead(modelFile, physics);
  ModelPrimitive primitive(modelFile, read.get(), localPos, loaded);
  return storeModel(primitive, modelFile, physics, std::move(read));
}

std::unique_ptr<PhysicsData> Visible::physicsToRead(const std::string& modelFile, const PhysicsData* physics) {
  if (physics == nullptr || StructureBank::getInstance()->findPhysicsData(modelFile) != nullptr) return nullptr;
  return std::make_unique<PhysicsData>();
}

int Visible::storeModel(ModelPrimitive& primitive, const std::string& modelFile, PhysicsData* physics,
                        std::unique_ptr<PhysicsData> read) {
  // The first load of a file with physics arrives with a read record, which is copied to the
  // caller and then kept by the bank. A second load arrives with null and copies the bank's
  // record; if that is missing or of another type, the caller's record is unchanged.
  if (physics != nullptr) {
    StructureBank* bank = StructureBank::getInstance();
    if (read) {
      // A refused file leaves the caller's record as it was.
      if (primitive.isLoaded()) {
        *physics = *read;
        // Comes after the copy above, since read is empty once moved.
        bank->keepPhysicsData(modelFile, std::move(read));
      }
    } else if (const auto* known = dynamic_cast<const PhysicsData*>(bank->findPhysicsData(modelFile))) {
      *physics = *known;
    }
  }
  // Also reached when the file was refused, so the caller gets an ID either way.
  return mPrimitives.add(primitive);
}

int Visible::addVisCone(const math::Cone2D& cone, const math::Position* localPos) {
  Cone2DPrimitive primitive(cone);
  return storeVisual(primitive, localPos);
}

int Visible::addVisLine(const math::Line2D& line, const math::Position* localPos) {
  Line2DPrimitive primitive(line);
  return storeVisual(primitive, localPos);
}

int Visible::addColBox(const math::Box& box, const math::Position* localPos) {
  CollisionBox2D primitive(box);
  return storeCollision(primitive, localPos);
}

int Visible::addColBox(const math::Line2D& diagonal, const math::Position* localPos) {
  CollisionBox2D primitive(diagonal);
  return storeCollision(primitive, localPos);
}

int Visible::addColCone(const math::Cone2D&, const math::Position*) { return 0; }

int Visible::addColLine(const math::Line2D& line, const math::Position* localPos) {
  CollisionLine2D primitive(line);
  return storeCollision(primitive, localPos);
}

math::Box Visible::getPrimitiveBox() { return mPrimitives.getBox(getPositionRef()); }

void Visible::updatePrimitives() { mPrimitives.updateBoxes(); }

void Visible::updateCollisionArea() {
  // Fetched once, so that drawn and collision primitives are placed from the same value.
  const math::Position position = getPosition();
  mPrimitives.placeAt(position);
  mCollisionArea.transform(position);
}

// Neither this nor draw looks at the in-view and active flags, unlike drawOpaque and drawAlpha.
void Visible::debugDraw() {
  mPrimitives.drawAll();
  mCollisionArea.drawDebug();
  drawBoundingBox(getPrimitiveBox(), Color(kPrimitiveBoxColour));
}

void Visible::draw() { mPrimitives.drawAll(); }

void Visible::setLifetime(float seconds) {
  // Zero and negative values are ignored, so a running lifetime can be replaced here but not
  // cancelled with kNoLifetime.
  if (seconds > 0.0f) mLifetime = seconds;
}

void Visible::expire(float dt) {
  if (mLifetime != kNoLifetime && dt > 0.0f) {
    mLifetime -= dt;
    // The lifetime must fall below zero: 1.0 after two steps of 0.5 is exactly 0.0, and the object
    // lives until the next positive step.
    if (mLifetime < 0.0f) {
      markDead();
      // Ends the countdown, so later steps do not call markDead again.
      mLifetime = kNoLifetime;
    }
  }
  mPrimitives.update(static_cast<float>(dt));
}

// Drawn primitives are searched first; an ID found there never reaches the collision area.
bool Visible::setPrimitiveActiveState(int primitiveID, bool active) {
  if (VisiblePrimitive* visual = mPrimitives.find(primitiveID)) {
    visual->setActive(active);
    return true;
  }
  if (CollisionPrimitive2D* collision = mCollisionArea.findPrimitive(primitiveID)) {
    collision->setEnabled(active);
    return true;
  }
  return false;
}

// Writes active only when it returns true.
bool Visible::getPrimitiveActiveState(int primitiveID, bool& active) const {
  if (const VisiblePrimitive* visual = mPrimitives.find(primitiveID)) {
    active = visual->isActive();
    return true;
  }
  if (const CollisionPrimitive2D* collision = mCollisionArea.findPrimitive(primitiveID)) {
    active = collision->isEnabled();
    return true;
  }
  return false;
}

void Visible::setHitPoints(float hitPoints) {
  mMaxHitPoints = hitPoints;
  mHitPoints = hitPoints;
  mIndestructible = hitPoints == kNoHitPoints;
}

void Visible::setCurrentHitPoints(float hitPoints) {
  mHitPoints = hitPoints;
  // Written as a negated comparison so that a value that is not a number also ends at the maximum.
  // With a maximum of 100, 120 becomes 100. With a maximum of -1.0, 50 becomes -1.0 and the object
  // stays indestructible.
  if (!(mMaxHitPoints > hitPoints)) {
    mHitPoints = mMaxHitPoints;
    ParticleSystemManager::getInstance()->turnOffAttachedTo(mID);
  }
  mIndestructible = mHitPoints == kNoHitPoints;
}

void Visible::applyDamage(float amount) {
  if (mIndestructible) return;
  const bool wasAlive = mHitPoints > 0.0f;
  mLastDamageAmount = amount;
  mHitPoints -= amount;
  // The hit points and last amount are already updated when the handlers run, so scripts see the
  // new values. A zero or negative amount changes the numbers but runs no handler.
  if (amount > 0.0f) {
    mDamageHandlers.invokeHandlers();
    // Only the hit that crosses zero counts as death: 10 points hit by 15 go to -5 and run these
    // handlers, and a further hit runs the damage handlers alone. The points are read again here,
    // so a damage handler that restores them prevents the death call.
    if (wasAlive && !(mHitPoints > 0.0f)) mDeathHandlers.invokeHandlers();
  }
}

void Visible::applyDamageWithVisuals(float amount, const math::Point& hitPoint, const std::string& effect) {
  math::Vector offset(getPositionRef().point(), hitPoint);
  // A hit 10 units from the object's position puts the effect 7 units out.
  offset.setLength(kDamageEffectReach * offset.length());
  if (WorldScriptHost* host = WorldScriptHost::installed()) {
    host->spawnEffect(effect, mID, math::Position(math::Point(offset), math::Vector::FORWARD, math::Vector::UP));
  }
  // Applied whether or not a script host is installed, and after the effect is spawned, so the
  // effect precedes any death handler.
  applyDamage(amount);
}
