/*
 * Prepares the world each script test runs in and takes it down again. SetUp compiles the programs
 * into the fixture's folder, registers a moving object and loads the scenario probe into the
 * fixture's machine with that object as owner. The helpers build further objects and load further
 * machines in the same way. Because the pool, timers, maps and parser models are reached through
 * static calls, they outlast a fixture, so TearDown resets them for the next test.
 */
#include "WorldScript.h"

#include "graphics/Parser.h"
#include "world/Collision1Map.h"
#include "world/Collision2Map.h"
#include "world/CollisionData.h"
#include "world/CollisionManager.h"
#include "world/MachineOwner.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/TimerHandlerList.h"
#include "world/Vehicle.h"

namespace qvtest {

void WorldScript::SetUp() {
  // The class a new thinking object runs until its own is loaded.
  ASSERT_FALSE(folder.compile("Vehicles/_Null.ice", "class _Null\nend class\n").empty());
  ASSERT_FALSE(folder.compile("Scenarios/SharedCounter.ice", kSharedCounter).empty());
  probe = folder.compile("Scenarios/WorldProbe.ice", kWorldProbe);
  pusher = folder.compile("Components/Physical/Pusher.ice", kPushComponent);
  keyReader = folder.compile("Components/Logical/KeyReader.ice", kKeyComponent);
  vehicleProbe = folder.compile("Vehicles/VehicleProbe.ice", kVehicleProbe);
  driver = folder.compile("Components/Physical/Driver.ice", kDriverComponent);
  // An empty path means the program did not compile. Stopping here keeps a test from failing later
  // with a less telling load error.
  ASSERT_FALSE(probe.empty() || pusher.empty() || keyReader.empty() || vehicleProbe.empty() || driver.empty());
  ownerID = addMoving(&owner);
  // This comes last because it needs both the compiled path and the ID of the registered owner.
  load(vm, probe, "ScenarioSystemObject", ownerID);
}

void WorldScript::TearDown() {
  ObjectPool::cleanup();
  TimerHandlerList::getInstance()->removeAll();
  Collision1Map::getInstance()->clear();
  Collision2Map::getInstance()->clear();
  CollisionManager::getInstance()->setCollisionData(CollisionData());
  Parser::clearTestModels();
}

ObjectID WorldScript::addMoving(Moving** made) {
  auto* moving = new Moving();
  const ObjectID id = RegisterVisible(moving);
  RegisterMoving(id);
  if (made != nullptr) *made = moving;
  return id;
}

ObjectID WorldScript::addVehicle(int chassisType, Vehicle** made) {
  auto* vehicle = new Vehicle();
  vehicle->setChassis(chassisType);
  const ObjectID id = RegisterVisible(vehicle);
  RegisterMoving(id);
  RegisterThinking(id);
  if (made != nullptr) *made = vehicle;
  return id;
}

void WorldScript::load(TestMachine& machine, const std::string& vmf, const char* systemObject, ObjectID ownerOf) {
  // The owner is set before the program is loaded. An ID of 0 stands for no owner and is not
  // looked up in the pool.
  MachineOwner::set(*machine, ownerOf != 0 ? ObjectPool::find(ownerOf) : nullptr);
  ASSERT_TRUE(machine->loadVMF(vmf, true, systemObject));
}

}  // namespace qvtest
