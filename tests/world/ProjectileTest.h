#ifndef QV_TESTS_WORLD_PROJECTILETEST_H
#define QV_TESTS_WORLD_PROJECTILETEST_H

#include "WorldTest.h"

#include "graphics/OpenGLDrawer.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "graphics/TestClock.h"
#include "graphics/particles/BoxGenerator.h"
#include "graphics/particles/DefaultForger.h"
#include "graphics/particles/DefaultMover.h"
#include "graphics/particles/FloorKiller.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "world/Moving.h"
#include "world/ProjectileManager.h"
#include "world/WorldScriptHost.h"
#include "world/WorldSoundHost.h"

#include <string>
#include <vector>

namespace worldtest {

// The sounds and effects the world asked for.
class SoundHost : public WorldScriptHost, public WorldSoundHost {
public:
  SoundHost() : mPrevious(WorldScriptHost::install(this)), mPreviousSound(WorldSoundHost::install(this)) {}
  ~SoundHost() override {
    WorldSoundHost::install(mPreviousSound);
    WorldScriptHost::install(mPrevious);
  }
  void spawnEffect(const std::string& effect, ObjectID, const math::Position& local) override {
    effects.push_back(effect);
    effectPlaces.push_back(local.point());
  }
  void playSoundAtPoint(const std::string& fileName, const math::Point& point) override {
    sounds.push_back(fileName);
    points.push_back(point);
  }
  std::vector<std::string> sounds;
  std::vector<math::Point> points;
  std::vector<std::string> effects;
  std::vector<math::Point> effectPlaces;

private:
  WorldScriptHost* mPrevious;
  WorldSoundHost* mPreviousSound;
};

// The Armory fixture: weapon objects of the classes Cannon, MineLayer and
// MineLayer2, a Shell that answers every question and a Dud that answers
// none. Shots and targets have a model box of bounding radius 1.
class ProjectileTest : public WorldTest {
protected:
  static constexpr const char* kShellModel = "models/test-shell.cob";
  static constexpr const char* kTargetModel = "models/test-target.cob";

  void SetUp() override {
    WorldTest::SetUp();
    Parser::addTestModel(kShellModel, boxModel("shell", 0.1f, 0.1f));
    Parser::addTestModel(kTargetModel, boxModel("target", 0.6f, 0.8f));
    ProjectileManager::getInstance()->reset();
    mArmory = &machineOf("Tests/Armory.vmf");
  }
  void TearDown() override {
    ProjectileManager::getInstance()->reset();
    ProjectileManager::getInstance()->flushDeadProjectiles();
    ParticleSystemManager::getInstance()->clear();
    ObjectPool::cleanup();
    Parser::clearTestModels();
    WorldTest::TearDown();
  }

  // A particle system to be cloned, made with the generator; its ID.
  template <class Generator>
  static int particleTemplate(const Generator& generator) {
    return ParticleSystemManager::getInstance()
        ->create(DefaultMover(), FloorKiller(0.0f), generator, OpenGLDrawer(), DefaultForger())
        ->getID();
  }
  // The systems made after the one of that ID, in the order they were made.
  static std::vector<ParticleSystem*> systemsAfter(int id) {
    std::vector<ParticleSystem*> found;
    for (int next = id + 1; next <= id + 1000; ++next) {
      if (ParticleSystem* system = ParticleSystemManager::getInstance()->find(next)) found.push_back(system);
    }
    return found;
  }

  static graphics::Structure boxModel(const std::string& name, float hx, float hy) {
    graphics::Structure model;
    model.getTopGroup().setName(name);
    math::Box& box = model.getLocalBox();
    box.center = math::Point(0, 0, 0);
    box.halfExtent[0] = hx;
    box.halfExtent[1] = hy;
    box.halfExtent[2] = 0.0f;
    box.radius = box.computeRadius();
    return model;
  }

  VmData& armoryField(const std::string& name) {
    VmData& main = mArmory->getMainObject();
    return main[main.getClass()->findField(name)];
  }
  void setShell(const std::string& name, float value) {
    VmData& shell = armoryField("theShell");
    shell[shell.getClass()->findField(name)].setFloat(value);
  }
  void registerShell(const char* weapon = "theCannon") {
    ProjectileManager::getInstance()->registerSlowProjectile(*mArmory, armoryField(weapon), armoryField("theShell"));
  }

  // A pooled mover with a model box of radius 1 at the point, facing the
  // direction.
  static Moving& target(const math::Point& at, const math::Vector& facing = math::Vector::FORWARD) {
    Moving* object = new Moving;
    object->addModel(kTargetModel, nullptr, nullptr, nullptr);
    object->setPosition(math::Position(at, facing, math::Vector::UP));
    EXPECT_NE(RegisterMoving(object), 0);
    RegisterVisible(object->getID());
    object->updateCollisionArea();
    object->getKinematics().commit();
    return *object;
  }

  TestClock clock;
  SoundHost worldHost;
  VirtualMachine* mArmory = nullptr;
};

}  // namespace worldtest

#endif
