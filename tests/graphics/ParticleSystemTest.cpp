/*
 * Exercises particle systems and the manager that owns the registered ones: growth and its limits,
 * removal, emission per physics step, lifetimes, attachment to world objects and cloning. The
 * fixture supplies the clock, the world's visible objects, a log capture and a draw counter. Time
 * moves when a test steps the clock, and its effect shows in the next update() or updateAll().
 * Systems from systemWith() belong to the test, while registered() ones are found, updated and
 * deleted through the manager.
 */
#include "ParticleFixture.h"
#include "support/AssertHooks.h"

#include "graphics/particles/BoxGenerator.h"
#include "graphics/particles/TimeKiller.h"
#include "util/Matrix4.h"

#include <string>

namespace {

// The time one clock step adds. A power of two is exact in a float, so 2 * kStep counted down by
// two steps gives exactly 0, which the lifetime test relies on.
constexpr float kStep = 1.0f / 32.0f;

const char kLimitLine[] = "ParticleSystem::getNewParticle(): Couldn't get new particle, size limit of %d was reached!\n";

std::string limitLine(int limit) {
  char line[160];
  std::snprintf(line, sizeof line, kLimitLine, limit);
  return line;
}

// Takes particles until the system refuses one, so each call ends with a refusal in the log. The
// count is of those handed out here, which equals the number held if the system was empty.
int fill(ParticleSystem& system) {
  int handed = 0;
  while (system.getNewParticle() != nullptr) ++handed;
  return handed;
}

}  // namespace

TEST_F(Particles, TheLimitOnlyLowersHowFarTheArrayGrows) {
  struct Case {
    int limit;
    int stored;
    int live;
  };
  // The first 16 slots are there whatever the limit, so limits 0 and 10 still give 16 particles,
  // though the log names the limit itself. Above that the limit cuts the growth: 20 ends at 20,
  // not at the next doubling of 32.
  const Case cases[] = {{0, 0, 16}, {10, 10, 16}, {16, 16, 16}, {20, 20, 20}, {33, 33, 33}};
  for (const Case& c : cases) {
    std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
    system->setMaxParticles(c.limit);
    EXPECT_EQ(system->getMaxParticles(), c.stored);
    log.clear();
    EXPECT_EQ(fill(*system), c.live) << "limit " << c.limit;
    EXPECT_EQ(log.text(), limitLine(c.limit)) << "limit " << c.limit;
  }
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  system->setMaxParticles(-5);
  EXPECT_EQ(system->getMaxParticles(), ParticleSystem::kNoLimit);
}

TEST_F(Particles, NoSystemHoldsMoreThanItsMostParticles) {
  // Without a limit, or with one far above the maximum, filling ends at kMaxParticles, and the log
  // names that number instead of the limit asked for.
  for (int limit : {ParticleSystem::kNoLimit, 2000000000}) {
    std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
    system->setMaxParticles(limit);
    log.clear();
    EXPECT_EQ(fill(*system), ParticleSystem::kMaxParticles);
    EXPECT_EQ(log.text(), limitLine(ParticleSystem::kMaxParticles));
  }
}

TEST_F(Particles, RemovalMovesTheLastParticleIntoTheGap) {
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  // The sizes 0, 1, 2 mark the particles. Removing slot 0 leaves 2, 1, and removing slot 1 then
  // leaves 2, so order is not kept and an index may mean another particle after a removal.
  for (int i = 0; i < 3; ++i) system->getNewParticle()->size = static_cast<float>(i);
  system->removeParticle(0);
  ASSERT_EQ(system->getNumParticles(), 2);
  EXPECT_EQ(system->getParticles()[0].size, 2.0f);
  system->removeParticle(1);
  ASSERT_EQ(system->getNumParticles(), 1);
  EXPECT_EQ(system->getParticles()[0].size, 2.0f) << "removing the last one only shortens the list";

  for (int index : {-1, 1}) {
    qvtest::AssertRecorder asserts;
    system->removeParticle(index);
    ASSERT_EQ(asserts.count(), 1u) << index;
    EXPECT_EQ(asserts.assertions()[0].file, "ParticleSystem");
    EXPECT_EQ(asserts.assertions()[0].condition, "index >= 0 && index < numParticles");
    EXPECT_EQ(system->getNumParticles(), 1) << "a slot outside the list is left alone";
  }
}

TEST_F(Particles, NewParticlesAreBornNowAndGrowthKeepsThem) {
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  clock.step(3);
  // Forty particles outgrow 16 and then 32 slots. Each pointer is used at once and not kept, since
  // growth may move the particles.
  for (int i = 0; i < 40; ++i) system->getNewParticle()->size = static_cast<float>(i);
  EXPECT_EQ(system->getCapacity(), 64);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(system->getParticles()[i].size, static_cast<float>(i));
    EXPECT_FLOAT_EQ(system->getParticles()[i].birthTime, 3 * kStep);
  }
}

TEST_F(Particles, AFrameWithoutAPhysicsStepEmitsAndMovesNothingButDraws) {
  std::unique_ptr<ParticleSystem> system = systemWith(BoxGenerator(math::Point(), math::Box(), 64.0f, 1.0f, math::Vector::ZERO));
  // 64 particles a second over two steps of 1/32 second make 4. The second update() has no step
  // before it, so it adds none and moves by 0, yet draws.
  clock.step(2);
  system->update();
  EXPECT_EQ(system->getNumParticles(), 4);
  EXPECT_EQ(draws, 1);
  system->update();
  EXPECT_EQ(system->getNumParticles(), 4);
  EXPECT_EQ(static_cast<StillMover*>(system->getMover())->lastStep, 0.0f);
  EXPECT_EQ(draws, 2);
}

TEST_F(Particles, ATemporarySystemGoesOnceItHasDrawnAndIsEmpty) {
  ParticleSystemManager& registry = *ParticleSystemManager::getInstance();
  ParticleSystem* system = registered(BoxGenerator(math::Point(), math::Box(), 0.0f, 1.0f, math::Vector::ZERO));
  // Kept because the manager deletes the system later, after which the pointer must not be used;
  // the last lookups go by id.
  const int id = system->getID();
  system->setTemporary(true);
  for (int i = 0; i < 3; ++i) {
    clock.step();
    registry.updateAll();
  }
  ASSERT_EQ(registry.find(id), system) << "a system that never drew stays";

  system->setGenerator(FlashGenerator(math::Point(), 2, 1.0f, 0.0f, 1.0f, Color(), Color()));
  clock.step();
  registry.updateAll();
  EXPECT_EQ(system->getNumParticles(), 2);
  EXPECT_TRUE(system->isStarted());
  system->setKiller(FloorKiller(1e9f));
  clock.step();
  registry.updateAll();
  EXPECT_EQ(system->getNumParticles(), 0);
  ASSERT_EQ(registry.find(id), system) << "emptied in this frame, deleted in the next";
  EXPECT_EQ(registry.getNumSystems(), 1);
  registry.updateAll();
  EXPECT_EQ(registry.find(id), nullptr);
  EXPECT_EQ(registry.getNumSystems(), 0);
}

TEST_F(Particles, ALifetimeEndsWhenItFallsBelowZero) {
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  // Two steps use up the lifetime to exactly 0, which still counts as alive; the third takes it
  // below 0 and turns the system off.
  system->setLifetime(2 * kStep);
  clock.step(2);
  system->update();
  EXPECT_TRUE(system->isOn()) << "exactly 0 left";
  clock.step();
  system->update();
  EXPECT_FALSE(system->isOn());
  EXPECT_TRUE(system->isTemporary());
  EXPECT_TRUE(system->isStarted());
}

TEST_F(Particles, TurningOffByObjectFinishesTheSystemsThatFollowIt) {
  world.visibles[5] = math::Position();
  ParticleSystemManager& registry = *ParticleSystemManager::getInstance();
  ParticleSystem* loose = registered(FlashGenerator());
  ParticleSystem* attached = registered(FlashGenerator());
  attached->attachToObject(5);
  // 0 is the id of a system attached to nothing, so this finishes the loose one and spares the one
  // on object 5.
  registry.turnOffAttachedTo(0);
  EXPECT_FALSE(loose->isOn());
  EXPECT_TRUE(attached->isOn());
  registry.turnOffAttachedTo(5);
  EXPECT_FALSE(attached->isOn());
  EXPECT_TRUE(attached->isTemporary());
}

TEST_F(Particles, AClonedSystemFollowsTheSameObjectFreshly) {
  world.visibles[7] = math::Position(math::Point(10, 0, 0), math::Vector(0, 1, 0), math::Vector::UP);
  ParticleSystemManager& registry = *ParticleSystemManager::getInstance();
  ParticleSystem* original = registered(FlashGenerator());
  // The object stands at (10, 0, 0) facing +Y, so an offset of 2 forward puts the source at (10,
  // 2, 0).
  original->attachToObjectWithOffset(7, math::Position(math::Point(2, 0, 0), math::Vector::FORWARD, math::Vector::UP));
  // The original gets a particle, a finished state and a limit so that the clone can be seen to
  // carry none of them.
  original->getNewParticle();
  original->finish();
  original->setMaxParticles(3);

  ParticleSystem* clone = registry.cloneSystem(original->getID());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->getID(), original->getID());
  EXPECT_EQ(clone->getGenerator()->getAttachedObject(), 7);
  const math::Point source = clone->getGenerator()->getSourcePosition().point();
  EXPECT_NEAR(source.x, 10.0f, 1e-5f) << "the offset lies in the object's frame";
  EXPECT_NEAR(source.y, 2.0f, 1e-5f);
  EXPECT_TRUE(clone->isOn());
  EXPECT_FALSE(clone->isTemporary());
  EXPECT_FALSE(clone->isStarted());
  EXPECT_EQ(clone->getNumParticles(), 0);
  EXPECT_EQ(clone->getMaxParticles(), ParticleSystem::kNoLimit);
  EXPECT_EQ(registry.getNumSystems(), 2);
  EXPECT_EQ(registry.getTotalParticles(), 1);

  EXPECT_EQ(registry.cloneSystem(-3), nullptr);
  EXPECT_TRUE(registry.remove(original->getID()));
  EXPECT_FALSE(registry.remove(-3));
  EXPECT_EQ(registry.getNumSystems(), 1);
}

// A query for the source answers the last known place and logs, but leaves the system on; the next
// update() finishes it.
TEST_F(Particles, AVanishedObjectKeepsTheLastSourceAndFinishesTheSystem) {
  world.visibles[9] = math::Position(math::Point(1, 2, 3), math::Vector::FORWARD, math::Vector::UP);
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  system->attachToObject(9);
  EXPECT_EQ(system->getGenerator()->getSourcePosition().point(), math::Point(1, 2, 3));
  world.visibles.erase(9);
  log.clear();
  EXPECT_EQ(system->getGenerator()->getSourcePosition().point(), math::Point(1, 2, 3));
  EXPECT_EQ(log.text(), "ParticleGenerator::getSourcePosition(): ObjectID 9 is not a valid visible id.\n");
  EXPECT_TRUE(system->isOn());
  clock.step();
  system->update();
  EXPECT_FALSE(system->isOn());
  EXPECT_TRUE(system->isTemporary());
}

TEST_F(Particles, NegativeObjectIDsAreRefused) {
  std::unique_ptr<ParticleSystem> system = systemWith(FlashGenerator());
  system->attachToObject(4);
  log.clear();
  system->attachToObject(-1);
  system->attachToObjectWithOffset(-2, math::Position());
  system->attachToObjectAndPreserveOffset(-3);
  // The offset variant reports under the name attachToObject, so -2 has the same wording as -1.
  // The earlier attachment to 4 outlives these refusals.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "ParticleGenerator::attachToObject(-1): ObjectID is invalid, call ignored.",
                             "ParticleGenerator::attachToObject(-2): ObjectID is invalid, call ignored.",
                             "ParticleGenerator::attachToObjectAndPreserveOffset(-3): ObjectID is invalid, call ignored.",
                         }));
  EXPECT_EQ(system->getGenerator()->getAttachedObject(), 4);
  system->setSourcePosition(math::Position());
  EXPECT_EQ(system->getGenerator()->getAttachedObject(), 0);
}
