/*
 * Checks the life of a script weapon's shot, from registering its round to the explosion. The
 * Launcher's arm files a Round as prototype, fire makes a SlowProjectile from it in the object
 * pool, and explode then runs the registered handlers and starts the registered particles. Each
 * test arms the weapon before it fires and finds the shots again through shots(), since the script
 * returns none. The projectile and particle managers outlive a test, so the fixture empties them
 * around each one.
 */
#include "WorldScript.h"

#include "graphics/particles/BoxGenerator.h"
#include "graphics/particles/DefaultForger.h"
#include "graphics/particles/DefaultMover.h"
#include "graphics/particles/FloorKiller.h"
#include "graphics/particles/ParticleGenerator.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/SlowProjectile.h"
#include "world/UnaryObjectFunctorBase.h"
#include "graphics/OpenGLDrawer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A weapon that fires rounds of its own class.
const char kLauncher[] =
    "class Round extends SlowProjectile\n"
    "  function getParentWeaponName() as string\n"
    "    getParentWeaponName = \"Launcher\"\n"
    "  end function\n"
    "  function getStartVel() as Vector\n"
    "    v as Vector\n"
    "    v = new Vector()\n"
    "    v.x = 1.5\n"
    "    v.y = 0.5\n"
    "    getStartVel = v\n"
    "  end function\n"
    "end class\n"
    "class Launcher extends PhysicalComponent\n"
    "  sub init(system as PhysicalComponentSystemObject)\n"
    "    call super.init(system)\n"
    "  end sub\n"
    "  sub arm()\n"
    "    r as Round\n"
    "    r = new Round()\n"
    "    call system.registerSlowProjectile(this, r)\n"
    "  end sub\n"
    "  sub particles(ps as integer)\n"
    "    call system.registerProjectileParticles(this, ps)\n"
    "    call system.registerExplosionParticles(this, ps)\n"
    "  end sub\n"
    "  sub fire(id as integer)\n"
    "    call system.fireSlowProjectile(this, id)\n"
    "  end sub\n"
    "  sub fireFast(id as integer, m as float)\n"
    "    call system.fireSlowProjectileWithVelocity(this, id, m)\n"
    "  end sub\n"
    "  booms as integer\n"
    "  sub onBoom()\n"
    "    booms = booms + 1\n"
    "  end sub\n"
    "  sub listen()\n"
    "    h as handler\n"
    "    h = this.onBoom\n"
    "    call system.registerExplosionHandler(this, h)\n"
    "  end sub\n"
    "  function getBooms() as integer\n"
    "    getBooms = booms\n"
    "  end function\n"
    "end class\n";

// The shots in the pool, in ID order.
std::vector<SlowProjectile*> shots() {
  struct Finder : UnaryObjectFunctorBase {
    void operator()(ObjectID, AbstractWorldObject* object) override {
      // The pool holds other objects too, such as the host, and for those the cast gives null. The
      // pointers are only borrowed from the pool.
      if (auto* shot = dynamic_cast<SlowProjectile*>(object)) found.push_back(shot);
    }
    std::vector<SlowProjectile*> found;
  } finder;
  ObjectPool::forEachVisible(finder);
  return finder.found;
}

// A particle system to be cloned; its ID.
int particleTemplate() {
  // Only the ID is handed on, because the script passes particle systems as integers. The template
  // itself counts as a system, so the tests take their starting count after this call.
  return ParticleSystemManager::getInstance()
      ->create(DefaultMover(), FloorKiller(0.0f), BoxGenerator(), OpenGLDrawer(), DefaultForger())
      ->getID();
}

class WeaponBuiltins : public qvtest::WorldScript {
protected:
  void SetUp() override {
    // The base comes first, because the compile step below needs its script folder.
    WorldScript::SetUp();
    // Drops prototypes left by earlier tests. The first test relies on this when it expects none
    // for Launcher before arm has run.
    ProjectileManager::getInstance()->reset();
    launcher = folder.compile("Components/Physical/Launcher.ice", kLauncher);
    ASSERT_FALSE(launcher.empty());
  }
  void TearDown() override {
    // The managers are emptied before the base fixture is torn down, in the reverse of the order
    // used in SetUp.
    ProjectileManager::getInstance()->reset();
    ProjectileManager::getInstance()->flushDeadProjectiles();
    ParticleSystemManager::getInstance()->clear();
    WorldScript::TearDown();
  }

  std::string launcher;
};

}  // namespace

TEST_F(WeaponBuiltins, AWeaponRegistersItsRoundAndFiresItFromItsHost) {
  const ObjectID host = addMoving();
  qvtest::TestMachine weapon;
  load(weapon, launcher, "PhysicalComponentSystemObject", host);
  EXPECT_EQ(ProjectileManager::getInstance()->getPrototype("Launcher"), nullptr);
  runOn(weapon, "arm");
  // The prototype is filed under "Launcher", the name that Round's getParentWeaponName returns.
  // The check is fatal because firing depends on it.
  ASSERT_NE(ProjectileManager::getInstance()->getPrototype("Launcher"), nullptr) << "filed under the weapon's class";
  runOn(weapon, "fire", static_cast<int>(host));
  runOn(weapon, "fireFast", static_cast<int>(host), 2.0f);
  const std::vector<SlowProjectile*> fired = shots();
  ASSERT_EQ(fired.size(), 2u) << "two shots in the pool";
  // The host faces +X: the round's own velocity, then twice it.
  EXPECT_EQ(fired[0]->getVelocity(), math::Vector(1.5f, 0.5f, 0.0f));
  // Round starts with (1.5, 0.5), and the factor 2.0 passed to fireFast doubles both parts, giving
  // (3, 1).
  EXPECT_EQ(fired[1]->getVelocity(), math::Vector(3.0f, 1.0f, 0.0f)) << "the velocity multiplier";
}

TEST_F(WeaponBuiltins, AnExplosionRunsTheWeaponsHandlersAndStartsItsParticlesWhereItHappens) {
  const ObjectID host = addMoving();
  qvtest::TestMachine weapon;
  load(weapon, launcher, "PhysicalComponentSystemObject", host);
  runOn(weapon, "arm");
  runOn(weapon, "listen");
  const int blast = particleTemplate();
  // Registers the same template twice, once for the flying shot and once for the explosion, so
  // each of the two events starts its own clone.
  runOn(weapon, "particles", blast);
  // Counted with the template in place but before the shot, so firing must make it one more and
  // the explosion two more.
  const int before = ParticleSystemManager::getInstance()->getNumSystems();
  runOn(weapon, "fire", static_cast<int>(host));
  ASSERT_EQ(shots().size(), 1u);
  EXPECT_EQ(ParticleSystemManager::getInstance()->getNumSystems(), before + 1) << "the shot carries its particles";
  EXPECT_EQ(callOn<int>(weapon, "getBooms"), 0);
  ASSERT_TRUE(shots()[0]->explode(math::Point(7, 8, 0)));
  EXPECT_EQ(callOn<int>(weapon, "getBooms"), 1) << "the handler ran once";
  ASSERT_EQ(ParticleSystemManager::getInstance()->getNumSystems(), before + 2);
  // IDs are given out in sequence: the template has blast, the clone on the shot blast + 1 and the
  // clone for the explosion blast + 2. Creating another system in between would break this lookup.
  ParticleSystem* explosion = ParticleSystemManager::getInstance()->find(blast + 2);
  ASSERT_NE(explosion, nullptr);
  EXPECT_EQ(explosion->getGenerator()->getSourcePosition().point(), math::Point(7, 8, 0));
  // The exploded shot can still be found in the pool here. Its second explosion is refused, and
  // the handler count stays at 1.
  EXPECT_FALSE(shots()[0]->explode(math::Point(7, 8, 0))) << "a shot explodes once";
  EXPECT_EQ(callOn<int>(weapon, "getBooms"), 1);
}

TEST_F(WeaponBuiltins, ANegativeParticleSystemIsReportedAndStillPassedOn) {
  const ObjectID host = addMoving();
  qvtest::TestMachine weapon;
  load(weapon, launcher, "PhysicalComponentSystemObject", host);
  runOn(weapon, "arm");
  // Starts recording only after the weapon is armed, so the counts below come from the particle
  // calls alone.
  qvtest::AssertRecorder asserts;
  const int trail = particleTemplate();
  runOn(weapon, "particles", trail);
  EXPECT_EQ(asserts.count(), 0u);
  runOn(weapon, "particles", -1);
  // The script's particles method makes two registrations, one for the projectile and one for the
  // explosion, and each reports the negative ID once.
  EXPECT_EQ(asserts.count(), 2u);
  EXPECT_TRUE(asserts.fired("psID >= 0"));
  // Both registrations stand: the shot starts the good system, and the
  // one of no system starts nothing.
  const int before = ParticleSystemManager::getInstance()->getNumSystems();
  runOn(weapon, "fire", static_cast<int>(host));
  ASSERT_EQ(shots().size(), 1u);
  // Two particle registrations now exist for the flying shot, the good template and -1, yet the
  // count rises by one only.
  EXPECT_EQ(ParticleSystemManager::getInstance()->getNumSystems(), before + 1);
}
