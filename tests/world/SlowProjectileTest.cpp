/*
 * Exercises slow projectiles and mines against targets placed by hand: who a shot belongs to, what
 * sets it off, how splash damage and push are worked out, and how a contact is passed on. Pooled
 * shots are fired by the cannon through ProjectileManager, while restingShot gives a loose one
 * whose splash can be applied directly to a chosen target. An exploded shot is not deleted on the
 * spot but queued, and goes when flushDeadProjectiles runs. The test clock moves 1/32 s a step,
 * and a shot's age on it decides whether the shot is armed.
 */
#include "ProjectileTest.h"

#include "support/LogCapture.h"
#include "util/PlumtrexException.h"
#include "world/CollisionData.h"
#include "world/CollisionManager.h"
#include "world/MineProjectile.h"
#include "world/MoverVisibleCollision.h"
#include "world/SlowProjectile.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace {

class Shots : public worldtest::ProjectileTest {
protected:
  // A shot of the cannon fired from a fresh host at the origin.
  SlowProjectile& fire(Moving*& host) {
    // The shell must be registered before the cannon can fire it. The caller's host pointer is set
    // to a new target on each call, and the returned reference is to an object in the pool, so it
    // ends when the shot is deleted.
    registerShell();
    host = &target(math::Point(0, 0, 0));
    const ObjectID id =
        ProjectileManager::getInstance()->fireSlowProjectile(armoryField("theCannon"), host->getID(), 1.0f);
    EXPECT_NE(id, 0);
    return *dynamic_cast<SlowProjectile*>(GetVisible(id));
  }
};

// An unpooled shot of damage 100 at rest.
SlowProjectile restingShot() {
  // With no velocity set, the shot has no flight direction, so its push has to follow the line
  // from the blast to the target.
  SlowProjectile shot;
  shot.setDamage(100.0f);
  return shot;
}

}  // namespace

TEST_F(Shots, AShotBelongsToItsFirerUntilArmed) {
  clock.step(320);  // 10.0 s
  Moving* host = nullptr;
  SlowProjectile& shot = fire(host);
  EXPECT_FLOAT_EQ(shot.getCreationTime(), 10.0f);
  // 16 steps are exactly 0.5 s, and the shot is still unarmed: its age must be greater than the
  // arming time, not equal to it. One more step makes it 0.53125 s.
  clock.step(16);  // 10.5 s: not yet past the arming time
  EXPECT_FALSE(shot.isArmed());
  EXPECT_TRUE(shot.isChildOf(host->getID()));
  // Until it is armed the shot counts as part of its firer, sharing its top node; afterwards it is
  // a top node of its own.
  EXPECT_EQ(shot.getTopNode(), host->getTopNode());
  clock.step(1);
  EXPECT_TRUE(shot.isArmed());
  EXPECT_FALSE(shot.isChildOf(host->getID()));
  EXPECT_EQ(shot.getTopNode(), shot.getID());

  // Unarmed with a parent that is gone: its own top node, a child of its
  // recorded parent ID only.
  SlowProjectile orphan = restingShot();
  // The clock stands at 10.53125 s, so this shot is 0.03125 s old and unarmed.
  orphan.setCreationTime(10.5f);
  orphan.setParentID(999);
  qvtest::LogCapture log("e");
  EXPECT_EQ(orphan.getTopNode(), orphan.getID());
  EXPECT_TRUE(orphan.isChildOf(999));
  EXPECT_FALSE(orphan.isChildOf(5));
  // Three calls, but two log lines: isChildOf(999) is answered by the recorded parent ID alone,
  // while isChildOf(5) has to look for the parent in order to go further up, and fails.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"SlowProjectile::getTopNode(): Couldn't find parent.",
                                                   "SlowProjectile::isChildOf(): Couldn't find parent."}));
}

TEST_F(Shots, AShotExplodesOnceEvenWhenItHitsTwoObjects) {
  Moving* host = nullptr;
  SlowProjectile& shot = fire(host);
  ProjectileManager::getInstance()->registerExplosionHandler(armoryField("theCannon"), handler(*mArmory, "boom"));
  Moving& first = target(math::Point(5, 0, 0));
  Moving& second = target(math::Point(-5, 0, 0));
  CollisionData data;
  data.setPoint(math::Point(0.5f, 0, 0));
  // The first contact explodes the shot and is answered with true. The later contacts and the
  // damage find it already exploded, so the handler and the sound run once in total.
  EXPECT_TRUE(shot.respondToVisible(first, data));
  EXPECT_FALSE(shot.respondToVisible(second, data));
  EXPECT_FALSE(shot.respondToArena(nullptr, data));
  shot.applyDamage(10.0f);
  EXPECT_EQ(field(*mArmory, "booms"), 1);
  EXPECT_EQ(worldHost.sounds, (std::vector<std::string>{"sounds/test-boom.wav"}));
  // Queued for removal, yet still in the pool, which is why its ID can be read here. The ID is
  // copied before the flush because the shot no longer exists after it.
  EXPECT_FALSE(ProjectileManager::getInstance()->isNotQueued(shot.getID()));
  const ObjectID id = shot.getID();
  ProjectileManager::getInstance()->flushDeadProjectiles();
  EXPECT_THROW(GetVisible(id), ObjectIDException);

  // Something that is not solid does not set a shot off.
  SlowProjectile& ghost = fire(host);
  // First the target is made not solid, then the shot itself; either is enough to prevent the
  // explosion, the latter even against the arena.
  first.setSolid(false);
  EXPECT_FALSE(ghost.respondToVisible(first, data));
  ghost.setSolid(false);
  EXPECT_FALSE(ghost.respondToArena(nullptr, data));
  EXPECT_TRUE(ProjectileManager::getInstance()->isNotQueued(ghost.getID()));
}

TEST_F(Shots, SplashReachesToTheTargetRadiusPlusTheSplashRadius) {
  const struct {
    float distance;
    // At 1.8, the sum of both radii, the target still takes full damage, but the push has fallen
    // to zero; at 1.81 it is out of reach altogether.
    bool reached;
    bool pushed;
  } cases[] = {{1.5f, true, true}, {1.8f, true, false}, {1.81f, false, false}};
  for (const auto& c : cases) {
    Moving& victim = target(math::Point(0, 0, 0));
    victim.setHitPoints(1000.0f);
    SlowProjectile shot = restingShot();
    // The blast lies on the negative x side, so a push away from it shows as positive x velocity.
    shot.applySplashDamage(victim, math::Point(-c.distance, 0, 0), false);
    EXPECT_FLOAT_EQ(victim.getHitPoints(), c.reached ? 900.0f : 1000.0f) << c.distance;
    if (c.pushed) {
      // A resting shot pushes away from the explosion.
      EXPECT_GT(victim.getVelocity().x, 0.0f);
    } else {
      EXPECT_NEAR(victim.getVelocity().x, 0.0f, 1e-6f) << c.distance;
    }
    EXPECT_FLOAT_EQ(victim.getVelocity().z, 0.0f);
    // Clears the pool so that the next distance starts with a fresh target alone.
    ObjectPool::cleanup();
  }
}

TEST_F(Shots, TheFallOffScalesThePushNotTheDamage) {
  // The same target at 1.5 (f = 0.375) and inside its radius (f = 1).
  Moving& far = target(math::Point(0, 0, 0));
  Moving& near = target(math::Point(0, 10, 0));
  far.setHitPoints(1000.0f);
  near.setHitPoints(1000.0f);
  // Small enough that neither push reaches the speed limit.
  SlowProjectile shot = restingShot();
  shot.setDamage(20.0f);
  // The fall-off fits (1.8 - 1.5) / 0.8 = 0.375 for a target radius of 1 and a splash radius of
  // 0.8. The second blast, 0.5 from its target's centre, lies inside the radius and is not
  // weakened.
  shot.applySplashDamage(far, math::Point(-1.5f, 0, 0), false);
  shot.applySplashDamage(near, math::Point(-0.5f, 10, 0), false);
  EXPECT_FLOAT_EQ(far.getHitPoints(), 980.0f);
  EXPECT_FLOAT_EQ(near.getHitPoints(), 980.0f);
  // The push goes with the square of the fall-off: 0.375 * 0.375 = 0.140625. Taking the ratio of
  // two equal targets cancels mass and any other common factor.
  EXPECT_NEAR(far.getVelocity().x / near.getVelocity().x, 0.375f * 0.375f, 1e-4f);
  // The damage is shown where the bounding sphere is nearest the blast.
  ASSERT_EQ(worldHost.effects.size(), 2u);
  EXPECT_EQ(worldHost.effects[0], "Damage");
  EXPECT_LT(worldHost.effectPlaces[0].x, 0.0f);
}

TEST_F(Shots, AFlyingShotPushesAlongItsFlightAndHitsAtTheBlast) {
  Moving& victim = target(math::Point(0, 0, 0));
  victim.setHitPoints(1000.0f);
  SlowProjectile shot = restingShot();
  shot.setVelocity(math::Vector(0, 1, 0));
  // The blast lies inside the target's radius, off to one side.
  shot.applySplashDamage(victim, math::Point(-0.5f, 0, 0), false);
  // The blast is displaced along x but the push runs along y, so the flight direction wins over
  // the line from the blast. Acting off the centre, it also sets the target spinning.
  EXPECT_NEAR(victim.getVelocity().x, 0.0f, 1e-6f);
  EXPECT_GT(victim.getVelocity().y, 0.0f);
  EXPECT_NE(victim.getKinematics().getVRotational(), 0.0f);
  EXPECT_FLOAT_EQ(victim.getHitPoints(), 900.0f);
  ASSERT_EQ(worldHost.effectPlaces.size(), 1u);
  EXPECT_FLOAT_EQ(worldHost.effectPlaces[0].y, 0.0f);
  // The push is committed at once.
  EXPECT_EQ(victim.getKinematics().getPreviousVelocity(), victim.getVelocity());
}

TEST_F(Shots, ABlastWithoutADirectionStillDamages) {
  // A resting shot exactly at the centre of a target of no size.
  Moving* point = new Moving;
  // Blast and centre coincide and the shot does not move, so neither flight nor position gives a
  // direction to push in. The result must be zero velocity and spin, not an invalid number from
  // normalising a zero vector.
  point->setPosition(math::Position(math::Point(0, 0, 0), math::Vector::FORWARD, math::Vector::UP));
  ASSERT_NE(RegisterMoving(point), 0);
  point->setHitPoints(1000.0f);
  SlowProjectile shot = restingShot();
  shot.applySplashDamage(*point, math::Point(0, 0, 0), false);
  EXPECT_FLOAT_EQ(point->getHitPoints(), 900.0f);
  EXPECT_EQ(point->getVelocity(), math::Vector(0, 0, 0));
  EXPECT_EQ(point->getKinematics().getVRotational(), 0.0f);
}

TEST_F(Shots, AnExplosionSplashesEveryMoverButTheShotItselfFirerIncluded) {
  Moving* firer = nullptr;
  SlowProjectile& shot = fire(firer);
  firer->setHitPoints(1000.0f);
  Moving& bystander = target(math::Point(1.2f, 0, 0));
  bystander.setHitPoints(1000.0f);
  Moving& distant = target(math::Point(30, 0, 0));
  distant.setHitPoints(1000.0f);
  // The blast is 0.5 from the firer, 0.7 from the bystander and 29.5 from the distant target. The
  // first two lose the full 100 in spite of their different distances.
  EXPECT_TRUE(shot.explode(math::Point(0.5f, 0, 0)));
  EXPECT_FLOAT_EQ(firer->getHitPoints(), 900.0f);
  EXPECT_FLOAT_EQ(bystander.getHitPoints(), 900.0f);
  EXPECT_FLOAT_EQ(distant.getHitPoints(), 1000.0f);
}

TEST_F(Shots, AMineSinksSettlesAtGroundLevelAndStays) {
  MineProjectile* mine = new MineProjectile;
  mine->setPosition(math::Position(math::Point(1, 2, 2), math::Vector::FORWARD, math::Vector::UP));
  ASSERT_NE(RegisterMoving(mine), 0);
  mine->getKinematics().commit();
  double time = 0.0;
  float lastZ = 2.0f;
  int steps = 0;
  // The limit of 2000 steps, 62.5 s of simulated time, keeps a mine that never settles from
  // hanging the test.
  for (; steps < 2000 && !mine->isSettled(); ++steps) {
    time += 1.0 / 32.0;
    // Each step starts from a committed state. Until it settles the mine must sink strictly lower
    // every step and never pass below z = 0.
    mine->getKinematics().commit();
    mine->updateKinematics(time);
    if (!mine->isSettled()) {
      EXPECT_LT(mine->getPosition().point().z, lastZ);
      EXPECT_GE(mine->getPosition().point().z, 0.0f);
      lastZ = mine->getPosition().point().z;
    }
  }
  ASSERT_TRUE(mine->isSettled());
  EXPECT_FLOAT_EQ(mine->getPosition().point().z, 0.0f);
  EXPECT_EQ(mine->getVelocity(), math::Vector(0, 0, 0));
  const math::Point settled = mine->getPosition().point();
  // Time goes on after settling, to show that further updates leave the mine where it is.
  for (int i = 0; i < 5; ++i) {
    time += 1.0 / 32.0;
    mine->updateKinematics(time);
  }
  EXPECT_EQ(mine->getPosition().point(), settled);
}

TEST_F(Shots, AShotThatLeavesTheArenaExplodesAtItsLastGoodPosition) {
  const int blast = particleTemplate(BoxGenerator());
  ProjectileManager::getInstance()->registerExplosionParticles(armoryField("theCannon"), blast);
  Moving* host = nullptr;
  SlowProjectile& shot = fire(host);
  shot.setPosition(math::Position(math::Point(4, 4, 0), math::Vector::FORWARD, math::Vector::UP));
  shot.FinalizeKinematics();  // no arena: the position counts as good
  // Changes the position directly, without finalising it, so x = 4 remains the last good position.
  // The explosion and its particles must appear there and not at 40.
  shot.getKinematics().getPosition().setPoint(math::Point(40, 4, 0));  // flown on
  shot.resetToLastGoodPosition();
  EXPECT_FALSE(ProjectileManager::getInstance()->isNotQueued(shot.getID()));
  EXPECT_FLOAT_EQ(shot.getPosition().point().x, 4.0f);
  const std::vector<ParticleSystem*> clones = systemsAfter(blast);
  ASSERT_EQ(clones.size(), 1u);
  EXPECT_FLOAT_EQ(clones[0]->getGenerator()->getSourcePosition().point().x, 4.0f);
}

TEST_F(Shots, AMoverHittingAShotIsAnsweredByTheShot) {
  Moving* host = nullptr;
  SlowProjectile& shot = fire(host);
  // 32 steps are 1 s, past the arming time, so the shot no longer counts as part of its host.
  clock.step(32);  // armed
  Moving& mover = target(math::Point(0.3f, 0, 0));
  mover.setVelocity(math::Vector(1, 0, 0));
  mover.getKinematics().commit();
  // Both collision areas have to be brought up to date with the positions and the mover's velocity
  // before the pair is tested.
  shot.updateCollisionArea();
  mover.updateCollisionArea();
  CollisionData found;
  ASSERT_TRUE(testMoverAgainstVisible(&mover, &shot, found));
  ASSERT_GT(found.getNormal().lengthSquared(), 0.0f);
  bool again = true;
  ASSERT_TRUE(collideMoverWithVisible(&mover, &shot, again));
  EXPECT_TRUE(again);  // the shot's answer: it exploded
  EXPECT_FALSE(ProjectileManager::getInstance()->isNotQueued(shot.getID()));
  // The mover keeps its velocity apart from the splash, which pushes it on.
  EXPECT_GT(mover.getVelocity().x, 0.0f);
  CollisionManager* collisions = CollisionManager::getInstance();
  // The contact is stored during the collision and delivered later by dispatchCollisions. The
  // mover is object A and the shot object B, and the normal is the reverse of the one found from
  // the mover's side.
  ASSERT_EQ(collisions->getStoredCount(), 1u);
  collisions->dispatchCollisions();
  EXPECT_EQ(collisions->getCollisionData().getObjectA(), mover.getID());
  EXPECT_EQ(collisions->getCollisionData().getObjectB(), shot.getID());
  EXPECT_EQ(collisions->getCollisionData().getNormal(), found.getNormal().negate()) << "the shot's side of the contact";
}

TEST_F(Shots, AnUnarmedShotOutlivesItsDeadFirer) {
  Moving* host = nullptr;
  SlowProjectile& shot = fire(host);
  const ObjectID shotID = shot.getID();
  // Both IDs are taken now because the host is deleted below and can then be checked only by ID.
  // After one clock step the shot is still unarmed and so tied to its firer.
  const ObjectID hostID = host->getID();
  clock.step(1);
  host->markDead();
  World::getInstance()->deleteDeadObjects();
  EXPECT_THROW(GetVisible(hostID), ObjectIDException);
  EXPECT_EQ(GetVisible(shotID), &shot);
  World::Free();
}
