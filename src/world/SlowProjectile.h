#ifndef QV_WORLD_SLOWPROJECTILE_H
#define QV_WORLD_SLOWPROJECTILE_H

#include "util/Point.h"
#include "world/Moving.h"

#include <string>

// A weapon's shot that flies as a world object: it explodes when it hits
// something solid, when it is damaged or when it leaves the arena, and its
// explosion damages and pushes every moving object within reach. Until it
// is armed it belongs to the tree of the object that fired it, so it cannot
// hit its own vehicle.
class SlowProjectile : public Moving {
public:
  SlowProjectile* asSlowProjectile() override { return this; }
  static constexpr float kSplashRadius = 0.8f;
  static constexpr float kDefaultArmingTime = 0.5f;
  static constexpr float kPushScale = 0.05f;
  static constexpr float kImpulseFactor = 1.8f;
  static constexpr float kNearZeroSquared = 1e-6f;

  SlowProjectile();
  SlowProjectile(const SlowProjectile&) = default;
  ~SlowProjectile() override = default;

  Visible* clone() const override { return new SlowProjectile(*this); }
  bool respondToArena(Arena* arena, CollisionData& data) override;
  bool respondToVisible(Visible& other, CollisionData& data) override;
  bool isChildOf(ObjectID id) override;
  ObjectID getTopNode() override;
  // A shot takes no hit points: any damage sets it off where it is.
  void applyDamage(float amount) override;
  // Back to the last good position, and it explodes there.
  void resetToLastGoodPosition() override;
  virtual void applySplashDamage(Moving& target, const math::Point& point, bool directHit);

  bool isArmed() const;
  // False when the shot has already exploded this frame.
  bool explode(const math::Point& point);

  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  const std::string& getParentWeaponName() const { return mParentWeaponName; }
  void setParentWeaponName(const std::string& name) { mParentWeaponName = name; }
  const std::string& getExplosionSound() const { return mExplosionSound; }
  void setExplosionSound(const std::string& sound) { mExplosionSound = sound; }
  float getDamage() const { return mDamage; }
  void setDamage(float damage) { mDamage = damage; }
  float getSplashRadius() const { return mSplashRadius; }
  float getArmingTime() const { return mArmingTime; }
  void setArmingTime(float seconds) { mArmingTime = seconds; }
  float getCreationTime() const { return mCreationTime; }
  void setCreationTime(float time) { mCreationTime = time; }
  const math::Point& getStartingOffset() const { return mStartingOffset; }
  void setStartingOffset(const math::Point& offset) { mStartingOffset = offset; }
  ObjectID getParentID() const { return mParentID; }
  void setParentID(ObjectID id) { mParentID = id; }

private:
  std::string mName;
  std::string mParentWeaponName;
  std::string mExplosionSound;
  float mDamage = 0.0f;
  float mSplashRadius = kSplashRadius;
  float mArmingTime = kDefaultArmingTime;
  float mCreationTime = 0.0f;
  math::Point mStartingOffset;
  ObjectID mParentID = 0;
};

#endif
