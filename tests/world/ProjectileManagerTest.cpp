/*
 * Registers projectile templates with the ProjectileManager singleton, fires them from a host
 * object and compares what lands in the object pool, the particle manager and the log. The weapon
 * and projectile data are script objects of the armory machine that the fixture loads, and
 * setShell changes their fields. Such a change has to come before registerShell, because the
 * manager copies the answers into a prototype at registration and fires from that. Firing answers
 * the new shot's ID, or 0 when nothing was fired. The manager is one shared instance, so the
 * fixture resets it around each test.
 */
#include "ProjectileTest.h"

#include "graphics/particles/FlashGenerator.h"
#include "graphics/particles/FountainGenerator.h"

#include "support/LogCapture.h"
#include "world/MineProjectile.h"
#include "world/SlowProjectile.h"

#include <gtest/gtest.h>

namespace {

using Projectiles = worldtest::ProjectileTest;

// The ID has to name a live SlowProjectile: the check here reports a failure but does not stop the
// function, since gtest's ASSERT macros need a void function. Callers that cannot be sure of their
// shot assert that the ID is not 0 first.
SlowProjectile& shotOf(ObjectID id) {
  SlowProjectile* shot = dynamic_cast<SlowProjectile*>(GetVisible(id));
  EXPECT_NE(shot, nullptr);
  return *shot;
}

}  // namespace

TEST_F(Projectiles, TheFirstRegistrationOfAWeaponClassIsItsPrototype) {
  ProjectileManager* manager = ProjectileManager::getInstance();
  registerShell();
  const SlowProjectile* prototype = manager->getPrototype("Cannon");
  ASSERT_NE(prototype, nullptr);
  EXPECT_EQ(prototype->getName(), "SlowProjectile");
  EXPECT_EQ(prototype->getExplosionSound(), "sounds/test-boom.wav");
  EXPECT_EQ(prototype->getParentWeaponName(), "Cannon");
  EXPECT_FLOAT_EQ(prototype->getDamage(), 100.0f);
  EXPECT_FLOAT_EQ(prototype->getWeight(), 2.0f);
  EXPECT_FLOAT_EQ(prototype->getVelocity().x, 1.0f);
  // The prototype belongs to the manager alone. It is not registered in the object pool, so it
  // takes no ID and is not counted there.
  EXPECT_EQ(ObjectPool::count(), 0u);

  // A second projectile for the class changes nothing, even one that
  // answers no question.
  qvtest::LogCapture log("e");
  manager->registerSlowProjectile(*mArmory, armoryField("theCannon"), armoryField("theDud"));
  EXPECT_EQ(manager->getPrototype("Cannon"), prototype);
  EXPECT_FLOAT_EQ(prototype->getDamage(), 100.0f);
  EXPECT_TRUE(log.lines().empty());

  // The dud for another class keeps the defaults, and only the model and
  // the sound are reported missing.
  manager->registerSlowProjectile(*mArmory, armoryField("theMineLayer2"), armoryField("theDud"));
  const SlowProjectile* dud = manager->getPrototype("MineLayer2");
  ASSERT_NE(dud, nullptr);
  EXPECT_FLOAT_EQ(dud->getDamage(), 0.0f);
  EXPECT_FLOAT_EQ(dud->getArmingTime(), 0.5f);
  EXPECT_TRUE(log.contains(
      "SystemWeapon::sys_registerSlowProjectile(): Couldn't find method called <getModelName> in SlowProjectile!\n"));
  EXPECT_TRUE(log.contains(
      "SystemWeapon::sys_registerSlowProjectile(): Couldn't find method called <getExplosionSound> in SlowProjectile!\n"));
}

// The same shell is registered for both weapons, so the weapon's class name alone decides the
// type. The name has to match as a whole: MineLayer2 begins with MineLayer and still gets a plain
// SlowProjectile.
TEST_F(Projectiles, OnlyTheClassMineLayerLaysMines) {
  ProjectileManager* manager = ProjectileManager::getInstance();
  registerShell("theMineLayer");
  registerShell("theMineLayer2");
  EXPECT_NE(dynamic_cast<const MineProjectile*>(manager->getPrototype("MineLayer")), nullptr);
  EXPECT_EQ(dynamic_cast<const MineProjectile*>(manager->getPrototype("MineLayer2")), nullptr);
  EXPECT_EQ(manager->getPrototype("MineLayer2")->getName(), "SlowProjectile");

  Moving& host = target(math::Point(0, 0, 2));
  // A fired shot keeps the dynamic type of its prototype, so a mine does not come out as a bare
  // SlowProjectile.
  const ObjectID mine = manager->fireSlowProjectile(armoryField("theMineLayer"), host.getID(), 1.0f);
  EXPECT_NE(dynamic_cast<MineProjectile*>(GetVisible(mine)), nullptr);
}

// The prototype's damage of 100 is divided by the multiplier and rounded down to a multiple of 5.
// For 3 that is 33.3, so 30, where rounding to the nearest step would give 35. A multiplier below
// 1 does not raise the damage: 0.5 leaves it at 100.
TEST_F(Projectiles, AFasterShotDoesLessDamageInStepsOfFive) {
  registerShell();
  Moving& host = target(math::Point(0, 0, 0));
  const struct {
    float multiplier;
    float damage;
  } cases[] = {{2.0f, 50.0f}, {3.0f, 30.0f}, {1.0f, 100.0f}, {0.5f, 100.0f}};
  for (const auto& c : cases) {
    const ObjectID id = ProjectileManager::getInstance()->fireSlowProjectile(armoryField("theCannon"), host.getID(),
                                                                           c.multiplier);
    ASSERT_NE(id, 0);
    EXPECT_FLOAT_EQ(shotOf(id).getDamage(), c.damage) << c.multiplier;
  }
}

TEST_F(Projectiles, TheStartVelocityTurnsWithTheHostButTheOffsetDoesNot) {
  setShell("oz", 0.5f);
  registerShell();
  // 64 steps make 2 seconds, which the shot must carry as both its creation time and its current
  // time.
  clock.step(64);
  Moving& host = target(math::Point(3, 4, 0), math::Vector(0, 1, 0));
  const ObjectID id = ProjectileManager::getInstance()->fireSlowProjectile(armoryField("theCannon"), host.getID(), 2.0f);
  ASSERT_NE(id, 0);
  SlowProjectile& shot = shotOf(id);
  // The prototype's velocity (1, 0, 0) is scaled by 2 and turned to the host's facing along y,
  // which gives (0, 2, 0). The small tolerance allows for rounding in the rotation.
  EXPECT_NEAR(shot.getVelocity().x, 0.0f, 1e-6f);
  EXPECT_NEAR(shot.getVelocity().y, 2.0f, 1e-6f);
  EXPECT_NEAR(shot.getVelocity().z, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(shot.getPosition().point().x, 3.0f);
  EXPECT_FLOAT_EQ(shot.getPosition().point().y, 4.0f);
  EXPECT_FLOAT_EQ(shot.getPosition().point().z, 0.5f);
  EXPECT_FLOAT_EQ(shot.getPosition().forward().y, 1.0f);
  EXPECT_EQ(shot.getParentID(), host.getID());
  EXPECT_FLOAT_EQ(shot.getCreationTime(), 2.0f);
  EXPECT_FLOAT_EQ(shot.getTime(), 2.0f);
  // Registered as a visible and a mover under one ID.
  EXPECT_EQ(GetMoving(id), &shot);

  // Without the reset the earlier prototype would stay in force and the new offsets would be
  // ignored. An offset along z looks the same turned or not when the host turns about z, so this
  // part uses x: facing -y, a turned offset would put the shot at (0, -1, 0), an unturned one at
  // (1, 0, 0).
  ProjectileManager::getInstance()->reset();
  setShell("oz", 0.0f);
  setShell("ox", 1.0f);
  registerShell();
  Moving& turned = target(math::Point(0, 0, 0), math::Vector(0, -1, 0));
  const ObjectID along = ProjectileManager::getInstance()->fireSlowProjectile(armoryField("theCannon"), turned.getID(), 1.0f);
  EXPECT_FLOAT_EQ(shotOf(along).getPosition().point().x, 1.0f);
  EXPECT_NEAR(shotOf(along).getPosition().point().y, 0.0f, 1e-6f);
  EXPECT_NEAR(shotOf(along).getVelocity().y, -1.0f, 1e-6f);
}

TEST_F(Projectiles, ParticlesFollowTheShotAndStartAtTheExplosionInOrder) {
  // The three templates differ in their generators.
  const int box = particleTemplate(BoxGenerator());
  const int fountain = particleTemplate(FountainGenerator());
  // This template has to be made last. systemsAfter(flash) then finds just the systems cloned from
  // the templates, not the templates themselves.
  const int flash = particleTemplate(FlashGenerator());
  ProjectileManager* manager = ProjectileManager::getInstance();
  const VmData& cannon = armoryField("theCannon");
  manager->registerProjectileParticles(cannon, flash);
  manager->registerProjectileParticles(cannon, flash + 5000);  // unknown: skipped
  // Fountain is registered before box although box was created first, so the order of the clones
  // shows the order of registration and not that of the template IDs.
  manager->registerExplosionParticles(cannon, fountain);
  manager->registerExplosionParticles(cannon, box);
  registerShell();
  Moving& host = target(math::Point(0, 0, 0));
  const ObjectID id = manager->fireSlowProjectile(cannon, host.getID(), 1.0f);
  // Firing clones the projectile's particles but not yet those of the explosion, hence a single
  // system here.
  std::vector<ParticleSystem*> clones = systemsAfter(flash);
  ASSERT_EQ(clones.size(), 1u);
  EXPECT_NE(dynamic_cast<FlashGenerator*>(clones[0]->getGenerator()), nullptr);
  EXPECT_EQ(clones[0]->getGenerator()->getAttachedObject(), id);
  EXPECT_TRUE(clones[0]->isOn());
  EXPECT_FALSE(clones[0]->isTemporary()) << "it lasts as long as the shot";

  // No handler list yet: the answer is false, the particles start anyway.
  EXPECT_FALSE(manager->triggerExplosion("Cannon", math::Point(5, 6, 7)));
  clones = systemsAfter(flash);
  ASSERT_EQ(clones.size(), 3u);
  EXPECT_NE(dynamic_cast<FountainGenerator*>(clones[1]->getGenerator()), nullptr) << "in the order registered";
  EXPECT_NE(dynamic_cast<BoxGenerator*>(clones[2]->getGenerator()), nullptr);
  // Both explosion systems sit at the given point with the default orientation, forward along x
  // and up along z. They are temporary, unlike the system that is attached to the shot.
  for (size_t i = 1; i < 3; ++i) {
    const ParticleSystem& system = *clones[i];
    const math::Position& source = system.getGenerator()->getSourcePosition();
    EXPECT_FLOAT_EQ(source.point().y, 6.0f);
    EXPECT_FLOAT_EQ(source.forward().x, 1.0f);
    EXPECT_FLOAT_EQ(source.up().z, 1.0f);
    EXPECT_TRUE(system.isTemporary());
    EXPECT_TRUE(system.isOn());
  }
}

TEST_F(Projectiles, AQueuedShotIsDeletedOnceAtTheFlush) {
  registerShell();
  Moving& host = target(math::Point(0, 0, 0));
  ProjectileManager* manager = ProjectileManager::getInstance();
  const ObjectID id = manager->fireSlowProjectile(armoryField("theCannon"), host.getID(), 1.0f);
  manager->queueForDeletion(id);
  manager->queueForDeletion(id);
  EXPECT_FALSE(manager->isNotQueued(id));
  // Queueing leaves the shot in the pool: the host and the shot are both still counted until the
  // flush. The second request for the same ID must not lead to a second deletion, which would show
  // as an error in the log.
  EXPECT_EQ(ObjectPool::count(), 2u);
  qvtest::LogCapture log("e");
  manager->flushDeadProjectiles();
  EXPECT_EQ(ObjectPool::count(), 1u);
  EXPECT_TRUE(manager->isNotQueued(id));
  EXPECT_TRUE(log.lines().empty());
  // Reset keeps nothing but a queue.
  manager->reset();
  EXPECT_EQ(manager->getPrototype("Cannon"), nullptr);
  EXPECT_EQ(manager->fireSlowProjectile(armoryField("theCannon"), host.getID(), 1.0f), 0);
}

TEST_F(Projectiles, AShotWithoutAHostIsNotFired) {
  registerShell();
  qvtest::LogCapture log("e");
  // No object has ID 99. The refusal is logged once and leaves the pool empty.
  EXPECT_EQ(ProjectileManager::getInstance()->fireSlowProjectile(armoryField("theCannon"), 99, 1.0f), 0);
  EXPECT_EQ(ObjectPool::count(), 0u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "SystemWeapon::sys_fireSlowProjectile(): Invalid objectID passed...has host component "
                             "been built?"}));
  // A class without a prototype fires nothing, silently.
  Moving& host = target(math::Point(0, 0, 0));
  EXPECT_EQ(ProjectileManager::getInstance()->fireSlowProjectile(armoryField("theMineLayer"), host.getID(), 1.0f), 0);
  EXPECT_EQ(log.lines().size(), 1u);
}
