#include "WorldScript.h"

#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/SlowProjectile.h"

#include <gtest/gtest.h>

namespace {

// A weapon that fires rounds of its own class.
const char kLauncher[] =
    "class Round extends SlowProjectile\n"
    "  function getParentWeaponName() as string\n"
    "    getParentWeaponName = \"Launcher\"\n"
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
    "end class\n";

class WeaponBuiltins : public qvtest::WorldScript {
protected:
  void SetUp() override {
    WorldScript::SetUp();
    ProjectileManager::getInstance()->reset();
    launcher = folder.compile("Components/Physical/Launcher.ice", kLauncher);
    ASSERT_FALSE(launcher.empty());
  }
  void TearDown() override {
    ProjectileManager::getInstance()->reset();
    ProjectileManager::getInstance()->flushDeadProjectiles();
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
  ASSERT_NE(ProjectileManager::getInstance()->getPrototype("Launcher"), nullptr) << "filed under the weapon's class";
  const size_t before = ObjectPool::count();
  runOn(weapon, "fire", static_cast<int>(host));
  runOn(weapon, "fireFast", static_cast<int>(host), 2.0f);
  EXPECT_EQ(ObjectPool::count(), before + 2) << "two shots in the pool";
}

TEST_F(WeaponBuiltins, ANegativeParticleSystemIsReportedAndStillPassedOn) {
  qvtest::TestMachine weapon;
  load(weapon, launcher, "PhysicalComponentSystemObject", addMoving());
  qvtest::AssertRecorder asserts;
  runOn(weapon, "particles", 3);
  EXPECT_EQ(asserts.count(), 0u);
  runOn(weapon, "particles", -1);
  EXPECT_EQ(asserts.count(), 2u);
  EXPECT_TRUE(asserts.fired("psID >= 0"));
}
