#ifndef QV_TESTS_WORLD_VEHICLETEST_H
#define QV_TESTS_WORLD_VEHICLETEST_H

#include "ArenaTest.h"

#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "wiring/AttachPointSet.h"
#include "world/PhysicsData.h"
#include "world/Vehicle.h"

#include <string>

namespace worldtest {

using qvtest::boxModel;

// Vehicles as the game loads them: the test chassis models (hover 2.5 long
// and 1.2 wide, wheel 0.8 by 0.5, tread 1.0 by 0.6) each with one grid of
// 20 x 20 cells of 0.05 at height 0.5, and the gun model, 2 x 2 cells. The
// vehicle fixture Tests/Rover.vmf asks the registry's plan for its chassis
// and components.
class VehicleTest : public ArenaTest {
protected:
  static constexpr const char* kRover = "Tests/Rover.vmf";
  static constexpr const char* kGunModel = "models/test-gun.cob";

  void SetUp() override {
    ArenaTest::SetUp();
    mChassisPhysics.addAttachPoints(AttachPointSet(1.0f, 1.0f, math::Point(0.0f, 0.0f, 0.5f)));
    mGunPhysics.addAttachPoints(AttachPointSet(0.1f, 0.1f, math::Point(0.0f, 0.0f, 0.0f)));
    addChassisModel("models/test-hover.cob", 2.5f, 1.2f);
    addChassisModel("models/test-wheel.cob", 0.8f, 0.5f);
    addChassisModel("models/test-tread.cob", 1.0f, 0.6f);
    Parser::addTestModel(kGunModel, boxModel("gun", 0.05f, 0.05f, 0.05f));
    StructureBank::getInstance()->addTestPhysicsData(kGunModel, &mGunPhysics);
    plan().settings = {{"guns", 3}, {"gunWeight", 500}, {"gunPoints", 4}};
  }

  static WorldSystemRegistry::VehiclePlan& plan() { return WorldSystemRegistry::plan(); }

  // The vehicle of the pool under the ID, or null.
  static Vehicle* vehicleOf(ObjectID id) { return dynamic_cast<Vehicle*>(ObjectPool::find(id)); }

  PhysicsData mChassisPhysics;
  PhysicsData mGunPhysics;

private:
  void addChassisModel(const std::string& file, float length, float wheelBase) {
    Parser::addTestModel(file, boxModel(file, length, wheelBase, 0.3f));
    StructureBank::getInstance()->addTestPhysicsData(file, &mChassisPhysics);
  }
};

}  // namespace worldtest

#endif
