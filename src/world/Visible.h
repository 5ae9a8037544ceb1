#ifndef QV_WORLD_VISIBLE_H
#define QV_WORLD_VISIBLE_H

#include "graphics/PrimitiveList.h"
#include "util/Box.h"
#include "util/Cone2D.h"
#include "util/Line2D.h"
#include "util/Point.h"
#include "util/Position.h"
#include "world/AbstractWorldObject.h"
#include "world/CollisionArea.h"
#include "world/HandlerList.h"
#include "world/ObjectPool.h"

#include <memory>
#include <string>

class Arena;
class ModelPrimitive;
class CollisionData;
class PhysicsData;

namespace graphics {
class Structure;
}

// A world object with a place in the world: it is drawn through its
// primitives, collides through its collision area, has hit points, a
// lifetime and state flags, and runs script handlers when it is damaged,
// dies or is found by a radar.
//
// Hit points of -1.0 make an object indestructible. That is a flag of its
// own, set whenever the hit points are set to exactly -1.0 and cleared when
// they are set to anything else; damage never sets it.
class Visible : public virtual AbstractWorldObject {
public:
  static constexpr float kNoHitPoints = -1.0f;
  static constexpr float kNoLifetime = -1.0f;
  static constexpr int kRoomUnknown = -2;

  Visible() = default;
  Visible* asVisible() override { return this; }
  // Copies all but the radar handlers and the in-view flag.
  Visible(const Visible& other);
  // Assigns the geometry, ID, state and hit points; the handlers and the
  // in-view flag stay.
  Visible& operator=(const Visible& other);
  ~Visible() override = default;

  virtual Visible* clone() const;
  virtual void drawOpaque();
  virtual void drawAlpha();
  // Whether this object's collision box meets the other's collision area.
  // The movers' broad phase only offers visibles whose area lies near that
  // box: an override may test less, never beyond it.
  virtual bool collideWithVisible(Visible& other, CollisionData& data);
  virtual bool respondToArena(Arena* arena, CollisionData& data);
  virtual bool respondToVisible(Visible& other, CollisionData& data);
  // The collision area against the boundary of the room the object was
  // last found in; no hit outside every room (logged for movers).
  bool CollideWithArena(Arena* arena, CollisionData& data);

  // Every add answers the stored primitive's ID.
  virtual int addModel(const std::string& modelFile, PhysicsData* physics, const math::Position* localPos,
                       graphics::Structure* loaded);
  virtual int addModel(const graphics::Structure& structure, const math::Position* localPos);
  virtual int addCone(const math::Cone2D& cone, const math::Position* localPos);
  virtual int addLine(const math::Line2D& line, const math::Position* localPos);
  virtual int addVisModel(const std::string& modelFile, PhysicsData* physics, const math::Position* localPos,
                          graphics::Structure* loaded);
  virtual int addVisCone(const math::Cone2D& cone, const math::Position* localPos);
  virtual int addVisLine(const math::Line2D& line, const math::Position* localPos);
  virtual int addColBox(const math::Box& box, const math::Position* localPos);
  virtual int addColBox(const math::Line2D& diagonal, const math::Position* localPos);
  // Cones do not collide: nothing is added and the answer is 0.
  virtual int addColCone(const math::Cone2D& cone, const math::Position* localPos);
  virtual int addColLine(const math::Line2D& line, const math::Position* localPos);

  virtual math::Box getPrimitiveBox();
  virtual void setPosition(const math::Position& position) { mPosition = position; }
  virtual math::Position getPosition() { return mPosition; }
  virtual math::Position getAbsolutePosition() { return mPosition; }
  virtual const math::Position& getPositionRef() { return mPosition; }
  virtual void updatePrimitives();
  virtual void updateCollisionArea();
  virtual void debugDraw();
  virtual void draw();

  virtual void setLifetime(float seconds);
  virtual void expire(float dt);
  virtual void markDead() { mDead = true; }
  virtual bool isDead() const { return mDead; }
  virtual bool isChildOf(ObjectID id) { (void)id; return false; }
  virtual ObjectID getTopNode() { return mID; }
  virtual void setActive(bool active) { mActive = active; }
  virtual bool isActive() const { return mActive; }
  virtual bool setPrimitiveActiveState(int primitiveID, bool active);
  virtual bool getPrimitiveActiveState(int primitiveID, bool& active) const;
  virtual void setSolid(bool solid) { mSolid = solid; }
  virtual bool isSolid() const { return mSolid; }
  virtual void setNonCollidable(bool nonCollidable) { mCollidable = !nonCollidable; }
  virtual bool isCollidable() const { return mCollidable; }
  virtual HandlerList& getDamageHandlers() { return mDamageHandlers; }
  virtual HandlerList& getDeathHandlers() { return mDeathHandlers; }
  virtual HandlerList& getRadarHandlers() { return mRadarHandlers; }
  virtual float getMaxHitPoints() const { return mMaxHitPoints; }
  virtual void setHitPoints(float hitPoints);
  virtual float getHitPoints() const { return mHitPoints; }
  // Capped at the maximum; reaching it turns off the object's attached
  // particle systems.
  virtual void setCurrentHitPoints(float hitPoints);
  virtual float getLastDamageAmount() const { return mLastDamageAmount; }
  virtual void applyDamage(float amount);
  virtual void applyDamageWithVisuals(float amount, const math::Point& hitPoint, const std::string& effect);
  virtual void invokeRadarHandlers() { mRadarHandlers.invokeHandlers(); }

  ObjectID getID() const { return mID; }
  void setID(ObjectID id) { mID = id; }
  int getRoom() const { return mRoom; }
  void setRoom(int room) { mRoom = room; }
  bool isInView() const { return mInView; }
  void setInView(bool inView) { mInView = inView; }
  bool isIndestructible() const { return mIndestructible; }
  float getLifetime() const { return mLifetime; }
  CollisionArea& getCollisionArea() { return mCollisionArea; }
  PrimitiveList& getPrimitiveList() { return mPrimitives; }

  void setAnimationMode(int mode) { mPrimitives.setPlaybackMode(mode); }
  bool playAnimation(const std::string& name) { return mPrimitives.playAnimation(name); }
  bool playAnimationByIndex(int index) { return mPrimitives.playAnimationByIndex(index); }
  bool animationJustFinished(const std::string& name) const { return mPrimitives.animationJustFinished(name); }
  bool setSubModelRotation(const std::string& subModel, float angle, const math::Vector& axis) {
    return mPrimitives.setSubModelRotation(subModel, angle, axis);
  }
  bool clearSubModelRotation(const std::string& subModel) { return mPrimitives.clearSubModelRotation(subModel); }

protected:
  // The record a model primitive's read fills: a fresh one when physics is
  // asked for and the structure bank holds none for the file yet, else null
  // (the bank's record is copied instead).
  static std::unique_ptr<PhysicsData> physicsToRead(const std::string& modelFile, const PhysicsData* physics);
  // A loaded model into the primitive list. The caller's physics record
  // becomes the bank's record of the file; the record the primitive read
  // (from physicsToRead) becomes the bank's, so that the file is read once.
  int storeModel(ModelPrimitive& primitive, const std::string& modelFile, PhysicsData* physics,
                 std::unique_ptr<PhysicsData> read);
  // The box a model's bounding-box record spans in the model's own frame.
  static math::Box modelBox(const graphics::Structure& structure);

private:
  // Stores a primitive built on the stack, at the local position if any.
  int storeVisual(VisiblePrimitive& primitive, const math::Position* localPos);
  int storeCollision(CollisionPrimitive2D& primitive, const math::Position* localPos);

  math::Position mPosition;
  CollisionArea mCollisionArea;
  PrimitiveList mPrimitives;
  ObjectID mID = 0;
  bool mActive = true;
  float mLifetime = kNoLifetime;
  bool mSolid = true;
  bool mCollidable = true;
  bool mDead = false;
  bool mInView = true;
  int mRoom = kRoomUnknown;
  HandlerList mDamageHandlers;
  HandlerList mDeathHandlers;
  HandlerList mRadarHandlers;
  float mMaxHitPoints = kNoHitPoints;
  float mHitPoints = kNoHitPoints;
  float mLastDamageAmount = 0.0f;
  bool mIndestructible = true;
};

#endif
