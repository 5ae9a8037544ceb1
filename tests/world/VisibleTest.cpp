// Compiled alone: its kCrate has the name of a constant of another test here.
#include "WorldTest.h"

#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "cobwrite/CobWriter.h"
#include "cobwrite/ModelSource.h"
#include "graphics/StructureBank.h"
#include "support/TestHome.h"
#include "world/Moving.h"
#include "world/PhysicsData.h"

#include "graphics/ModelPrimitive.h"
#include "graphics/OpenGLDrawer.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "graphics/particles/BoxGenerator.h"
#include "graphics/particles/DefaultForger.h"
#include "graphics/particles/DefaultMover.h"
#include "graphics/particles/FloorKiller.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "support/LogCapture.h"
#include "world/CollisionData.h"
#include "world/Visible.h"
#include "world/WorldScriptHost.h"

namespace {

using worldtest::WorldTest;

// The effects the world asked for.
class RecordingHost : public WorldScriptHost {
public:
  // install() returns the host it replaces. Keeping that host lets the destructor put it back, so
  // nested recorders must end in the reverse order of their making.
  RecordingHost() : mPrevious(install(this)) {}
  ~RecordingHost() override { install(mPrevious); }
  void spawnEffect(const std::string& effect, ObjectID object, const math::Position& local) override {
    effects.push_back(effect);
    objects.push_back(object);
    places.push_back(local);
  }
  // The three lists grow together, one entry each per call, so index 0 in all of them describes
  // the first effect.
  std::vector<std::string> effects;
  std::vector<ObjectID> objects;
  std::vector<math::Position> places;

private:
  WorldScriptHost* mPrevious;
};

// A model of the in-memory table: a box of half extents 2, 1, 1 around
// (1, 0, 0).
const char kCrate[] = "models/visible-crate.cob";
// The box reaches from -1 to 3 on x and from -1 to 1 on the other two axes. Its radius is computed
// last because it follows from the half extents. The model stays in the parser's table after the
// test object is gone, so a test that calls this ends with Parser::clearTestModels().
void addCrate() {
  graphics::Structure crate;
  crate.getTopGroup().setName("crate");
  math::Box& box = crate.getLocalBox();
  box.center = math::Point(1, 0, 0);
  box.halfExtent[0] = 2;
  box.halfExtent[1] = box.halfExtent[2] = 1;
  box.radius = box.computeRadius();
  Parser::addTestModel(kCrate, crate);
}

class Visibles : public WorldTest {
protected:
  // Damage handlers count in "runs", death handlers in "others".
  void watch(Visible& object, VirtualMachine& vm) {
    object.getDamageHandlers().addHandler(handler(vm, "tick"));
    object.getDeathHandlers().addHandler(handler(vm, "other"));
  }
};

TEST_F(Visibles, DamageRunsDamageHandlersAndDeathOnlyOnTheWayDown) {
  VirtualMachine& vm = counter();
  Visible object;
  watch(object, vm);
  object.setHitPoints(10.0f);
  struct Step {
    float damage;
    float hitPoints;
    int damageRuns;
    int deathRuns;
  };
  // Each row starts from what the row before left: 10 - 4 = 6, 6 - 6 = 0, 0 - 2 = -2, -2 + 5 = 3.
  // Death handlers run only in the second row, where the points leave the positive range. The
  // third row hits an object already at zero, so only damage handlers run. The negative damage of
  // the last row heals and runs neither kind.
  const Step steps[] = {{4, 6, 1, 0}, {6, 0, 2, 1}, {2, -2, 3, 1}, {-5, 3, 3, 1}};
  for (const Step& step : steps) {
    object.applyDamage(step.damage);
    EXPECT_EQ(object.getHitPoints(), step.hitPoints) << step.damage;
    // The amount is recorded for healing too, so the last row expects -5 here.
    EXPECT_EQ(object.getLastDamageAmount(), step.damage);
    EXPECT_EQ(field(vm, "runs"), step.damageRuns) << step.damage;
    EXPECT_EQ(field(vm, "others"), step.deathRuns) << step.damage;
  }
}

TEST_F(Visibles, OnlySettingMinusOneMakesAnObjectIndestructible) {
  VirtualMachine& vm = counter();
  Visible object;
  watch(object, vm);
  EXPECT_TRUE(object.isIndestructible()) << "a new object has no hit points";
  // Damage to an indestructible object leaves no trace: the points stay at -1, no amount is
  // recorded and no handler runs.
  object.applyDamage(5);
  EXPECT_EQ(object.getHitPoints(), -1.0f);
  EXPECT_EQ(object.getLastDamageAmount(), 0.0f);
  EXPECT_EQ(field(vm, "runs"), 0);

  // Damage that leaves exactly -1 is damage like any other.
  object.setHitPoints(10.0f);
  // 10 - 11 gives the same -1 that marks an indestructible object when it is set directly. The
  // object must still take the next hit, so being indestructible cannot be read off the number of
  // points alone.
  object.applyDamage(11.0f);
  EXPECT_EQ(object.getHitPoints(), -1.0f);
  EXPECT_EQ(field(vm, "others"), 1);
  EXPECT_FALSE(object.isIndestructible());
  object.applyDamage(1.0f);
  EXPECT_EQ(object.getHitPoints(), -2.0f);
  // Two hits have counted since the object got its points, the one of 11 and the one of 1. The 5
  // at the start did not.
  EXPECT_EQ(field(vm, "runs"), 2);

  // Here the -1 is set and not reached by damage, so it does switch damage off, and setting 4
  // switches it on again.
  object.setCurrentHitPoints(-1.0f);
  EXPECT_TRUE(object.isIndestructible());
  object.setCurrentHitPoints(4.0f);
  EXPECT_FALSE(object.isIndestructible());
}

TEST_F(Visibles, CurrentHitPointsAreCappedAtTheMaximum) {
  ParticleSystemManager& particles = *ParticleSystemManager::getInstance();
  Visible* object = new Visible;
  // The object is made with new and never deleted here, because a registered object goes when the
  // fixture empties the pool.
  const ObjectID id = RegisterVisible(object);
  object->setHitPoints(10.0f);
  ParticleSystem* smoke = particles.create(DefaultMover(), FloorKiller(0.0f), BoxGenerator(), OpenGLDrawer(),
                                           DefaultForger());
  smoke->attachToObject(id);
  // 4 is below the maximum of 10, so the attached system keeps running.
  object->setCurrentHitPoints(4.0f);
  EXPECT_EQ(object->getHitPoints(), 4.0f);
  EXPECT_TRUE(smoke->isOn());
  // The 12 is cut to 10. With the object back at full points, the smoke is switched off and marked
  // temporary.
  object->setCurrentHitPoints(12.0f);
  EXPECT_EQ(object->getHitPoints(), 10.0f);
  EXPECT_FALSE(smoke->isOn()) << "the systems that follow the object are finished";
  EXPECT_TRUE(smoke->isTemporary());
  // The particle manager is a singleton that the fixture's TearDown does not empty, so the system
  // is removed by hand to keep it out of later tests.
  particles.remove(smoke->getID());
}

TEST_F(Visibles, ALifetimeEndsWhenItGoesBelowZero) {
  Visible object;
  // Neither 0 nor -3 is taken, and the lifetime stays at -1, the value of an object that has none.
  object.setLifetime(0.0f);
  object.setLifetime(-3.0f);
  EXPECT_EQ(object.getLifetime(), -1.0f) << "only positive lifetimes are taken";
  object.setLifetime(1.0f);
  object.expire(0.0f);
  EXPECT_EQ(object.getLifetime(), 1.0f);
  // Quarters are exact in a float, so four of them bring the lifetime from 1 to exactly 0. The
  // object is still alive at 0. The fifth quarter takes it below zero, which marks it dead and
  // sets the lifetime back to -1.
  for (int step = 1; step <= 4; ++step) {
    object.expire(0.25f);
    EXPECT_FALSE(object.isDead()) << step;
  }
  object.expire(0.25f);
  EXPECT_TRUE(object.isDead());
  EXPECT_EQ(object.getLifetime(), -1.0f);
}

TEST_F(Visibles, AddsPutVisualAndCollisionPrimitivesWhereTheyBelong) {
  addCrate();
  Visible object;
  const math::Cone2D cone(45.0f, 0.0f, 10.0f, 5);
  // A cone has no collision form: the call returns 0 and the collision area stays empty.
  EXPECT_EQ(object.addColCone(cone, nullptr), 0);
  EXPECT_EQ(object.getCollisionArea().size(), 0u);
  const int coneID = object.addCone(cone, nullptr);
  EXPECT_EQ(object.getPrimitiveList().size(), 1u);
  EXPECT_EQ(object.getCollisionArea().size(), 0u);
  EXPECT_NE(object.getPrimitiveList().find(coneID), nullptr);

  graphics::Structure loaded;
  // One call adds the model on both sides. The visual list grows to two, the cone and the model,
  // and the collision area gets its first primitive. The loaded structure is also handed back
  // through the last argument.
  const int modelID = object.addModel(kCrate, nullptr, nullptr, &loaded);
  EXPECT_EQ(loaded.getName(), "crate");
  EXPECT_EQ(object.getPrimitiveList().size(), 2u);
  ASSERT_EQ(object.getCollisionArea().size(), 1u);
  object.setPosition(math::Position(10, 0, 0, math::Vector::FORWARD, math::Vector::UP));
  // The collision area is brought to the object's new position by this call. The crate's centre at
  // x = 1 then lands at 10 + 1 = 11, and the half extent of 2 is unchanged because the object is
  // not turned.
  object.updateCollisionArea();
  const math::Box box = object.getCollisionArea().getBoundingBox();
  EXPECT_FLOAT_EQ(box.center.x, 11.0f) << "the model's box, placed with the object";
  EXPECT_FLOAT_EQ(box.halfExtent[0], 2.0f);

  // Active states: visual first, then collision.
  bool active = false;
  EXPECT_TRUE(object.setPrimitiveActiveState(modelID, false));
  EXPECT_TRUE(object.getPrimitiveActiveState(modelID, active));
  EXPECT_FALSE(active);
  // No primitive has the ID -5, so both the setter and the getter answer false.
  EXPECT_FALSE(object.setPrimitiveActiveState(-5, false));
  EXPECT_FALSE(object.getPrimitiveActiveState(-5, active));
  Parser::clearTestModels();
}

TEST_F(Visibles, AModelThatCannotBeLoadedIsReportedAndStillAdded) {
  Visible object;
  // The capture must exist before the model is added, since the error is logged during that call.
  qvtest::LogCapture log("e");
  const int id = object.addVisModel("models/visible-missing.cob", nullptr, nullptr, nullptr);
  EXPECT_TRUE(log.contains("ModelPrimitive::ModelPrimitive(models/visible-missing.cob): Couldn't load model."));
  EXPECT_NE(object.getPrimitiveList().find(id), nullptr);
}

TEST_F(Visibles, AClonesKeepsDamageAndDeathHandlersButNoRadarHandlers) {
  // The source gets a radar handler and is put out of view so that the copy can differ from it.
  // The clone drops the radar handler and starts in view, while hit points, damage and death
  // handlers and the primitive come along.
  VirtualMachine& vm = counter();
  Visible object;
  watch(object, vm);
  object.getRadarHandlers().addHandler(handler(vm, "tick"));
  object.setInView(false);
  object.setHitPoints(5.0f);
  object.addCone(math::Cone2D(), nullptr);
  // The caller owns what clone() returns. The copy is never registered, so the pool would not free
  // it.
  std::unique_ptr<Visible> copy(object.clone());
  EXPECT_EQ(copy->getDamageHandlers().size(), 1);
  EXPECT_EQ(copy->getDeathHandlers().size(), 1);
  EXPECT_EQ(copy->getRadarHandlers().size(), 0);
  EXPECT_TRUE(copy->isInView());
  EXPECT_EQ(copy->getHitPoints(), 5.0f);
  EXPECT_EQ(copy->getPrimitiveList().size(), 1u);
  EXPECT_NE(&copy->getPrimitiveList().at(0), &object.getPrimitiveList().at(0)) << "primitives are cloned";
}

TEST_F(Visibles, DamageWithVisualsAsksTheHostForTheEffectNearTheHit) {
  RecordingHost host;
  Visible* object = new Visible;
  const ObjectID id = RegisterVisible(object);
  object->setPosition(math::Position(1, 1, 0, math::Vector::FORWARD, math::Vector::UP));
  object->setHitPoints(10.0f);
  // Seen from the object at (1, 1, 0), the hit at (11, 1, 0) lies 10 along x and 0 along y. The
  // effect is asked for in the object's own coordinates, at x = 7 and so short of the hit. The 7
  // hit points checked below are a separate sum, 10 - 3.
  object->applyDamageWithVisuals(3.0f, math::Point(11, 1, 0), "Damage");
  ASSERT_EQ(host.effects, std::vector<std::string>{"Damage"});
  EXPECT_EQ(host.objects[0], id);
  EXPECT_NEAR(host.places[0].point().x, 7.0f, 1e-5);
  EXPECT_NEAR(host.places[0].point().y, 0.0f, 1e-5);
  EXPECT_EQ(object->getHitPoints(), 7.0f);
}

TEST_F(Visibles, ObjectsCollideThroughTheirCollisionAreas) {
  Visible a;
  Visible b;
  CollisionData data;
  EXPECT_FALSE(a.collideWithVisible(b, data)) << "no primitive";
  a.addColBox(math::Line2D(math::Point(-1, -1, 0), math::Point(1, 1, 0), 0), nullptr);
  b.addColBox(math::Line2D(math::Point(-1, -1, 0), math::Point(1, 1, 0), 0), nullptr);
  // The second box now covers 0.5 to 2.5 on x and overlaps the first, which covers -1 to 1. For
  // boxes that already overlap, the collision time comes back as -1.
  b.setPosition(math::Position(1.5f, 0, 0, math::Vector::FORWARD, math::Vector::UP));
  a.updateCollisionArea();
  b.updateCollisionArea();
  EXPECT_TRUE(a.collideWithVisible(b, data));
  EXPECT_EQ(data.getT(), -1.0f);
  // At x = 5 the box covers 4 to 6, which leaves a gap of 3. The collision area has to be updated
  // after the move, or the test would compare the old places.
  b.setPosition(math::Position(5, 0, 0, math::Vector::FORWARD, math::Vector::UP));
  b.updateCollisionArea();
  EXPECT_FALSE(a.collideWithVisible(b, data));
}

}  // namespace

namespace {

// A model file with a physics chunk (mass 50, moving up at 1), filed as a
// game file under the name.
void fileHeavyModel(const std::string& name) {
  // The model goes from text to a ModelSource, from there to bytes, then to a file in a temporary
  // directory, which the asset tree lists under the given name. The ASSERT macros need a void
  // function and leave only this helper, so after a failure the calling test still goes on.
  ModelSource source;
  std::string error;
  ASSERT_TRUE(source.parse("group heavy {\n}\nphysics {\n mass 50\n velocity 0 0 1\n}\n", error)) << error;
  std::vector<uint8_t> bytes;
  std::string anim;
  CobWriter writer;
  ASSERT_TRUE(writer.write(source, bytes, anim, error)) << error;
  const std::string path = qvtest::makeTempDir("qvheavy") + "/heavy.cob";
  ASSERT_TRUE(qvtest::writeFile(path, std::string(bytes.begin(), bytes.end())));
  ASSERT_TRUE(AssetTree::getInstance()->insert(name, new FilesystemFile(path)));
}

// Counts the log lines that report a load of the file, one at most per line. The closing quote in
// the search text keeps a longer name from matching. The capture must include info lines, as the
// "i" in the test below asks for.
int loads(const qvtest::LogCapture& log, const std::string& name) {
  int n = 0;
  for (const std::string& line : log.lines()) n += line.find("Loading filename '" + name + "'") != std::string::npos;
  return n;
}

}  // namespace

// The first model primitive's read fills the record and the structure bank
// keeps it; later models, the bank and its structure read the file only for
// what they must build themselves.
TEST_F(Visibles, AModelsPhysicsIsReadOnceAndTheBankKeepsTheRecord) {
  const std::string file = "models/visible-heavy.cob";
  fileHeavyModel(file);
  qvtest::LogCapture log("i");
  Visible first;
  PhysicsData read;
  // This is the one read that fills the caller's record, and the bank keeps a record from it.
  first.addVisModel(file, &read, nullptr, nullptr);
  EXPECT_FLOAT_EQ(read.getMass(), 50.0f);
  EXPECT_FLOAT_EQ(read.getInitialVelocity().z, 1.0f);
  EXPECT_EQ(loads(log, file), 1) << log.text();

  StructureBank* bank = StructureBank::getInstance();
  const auto* kept = dynamic_cast<const PhysicsData*>(bank->getPhysicsData(file));
  ASSERT_NE(kept, nullptr);
  EXPECT_FLOAT_EQ(kept->getMass(), 50.0f);
  EXPECT_EQ(loads(log, file), 1) << "the bank has the record without reading";

  // The second primitive gets the mass from the bank's record, yet it must build its own
  // structure, so the count rises from 1 to 2.
  Moving second;
  PhysicsData again;
  second.addVisModel(file, &again, nullptr, nullptr);
  EXPECT_FLOAT_EQ(again.getMass(), 50.0f);
  EXPECT_EQ(loads(log, file), 2) << "the second primitive reads only its own structure";
  ASSERT_NE(bank->getStructure(file), nullptr);
  // The pointers are compared, not the values: the bank must not replace its record when it loads
  // its structure, because callers may still hold the old pointer.
  EXPECT_EQ(bank->getPhysicsData(file), kept) << "loading the bank's structure keeps the record";
}

TEST_F(Visibles, AModelThatCannotBeLoadedLeavesThePhysicsRecordAlone) {
  Visible object;
  PhysicsData physics;
  // A mass of 7 is set first, so a failed load that wrote to the record would show.
  physics.setMass(7.0f);
  qvtest::LogCapture log("e");
  object.addVisModel("models/visible-nophysics.cob", &physics, nullptr, nullptr);
  EXPECT_FLOAT_EQ(physics.getMass(), 7.0f);
  // A failed load must not leave an empty record in the bank either.
  EXPECT_EQ(StructureBank::getInstance()->findPhysicsData("models/visible-nophysics.cob"), nullptr);
}
