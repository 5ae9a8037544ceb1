// Arena: loading vehicles into the scenario, within its point and weight
// limits.
#include "world/Arena.h"

#include "graphics/EngineClock.h"
#include "graphics/ModelPrimitive.h"
#include "graphics/Structure.h"
#include "util/Box.h"
#include "util/ErrorLog.h"
#include "util/SlowableClock.h"
#include "util/XMsg.h"
#include "vm/ICEfunc.h"
#include "world/Chassis.h"
#include "world/MachineOwner.h"
#include "world/ObjectPool.h"
#include "world/ParentedVisible.h"
#include "world/PhysicsData.h"
#include "world/UnaryObjectFunctor.h"
#include "world/Vehicle.h"
#include "world/VehicleRefusal.h"
#include "world/VehicleVM.h"
#include "wiring/MatchFacts.h"
#include "world/WorldHost.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kDefaultDamageCapacity = 10.0f;
// In thousandths: loadVehicle scales it by kThousandths, so this default reaches setWeight as 1.0.
constexpr int kDefaultChassisWeight = 1000;
constexpr float kThousandths = 0.001f;

struct ChassisTypeName {
  const char* name;
  int type;
};
// Maps the script's answer to getChassisType to the vehicle's own code. The match is exact, and a
// name outside the table gets the vehicle refused.
const ChassisTypeName kChassisTypes[] = {{"HovercraftChassis", Vehicle::kHovercraft},
                                         {"FourWheeledChassis", Vehicle::kFourWheeled},
                                         {"TreadedChassis", Vehicle::kTreaded}};

// The parented visibles hanging from an object, at any depth.
class SubtreeCollector : public UnaryObjectFunctor<Visible> {
public:
  SubtreeCollector(ObjectID top, std::vector<ObjectID>& out) : mTop(top), mOut(out) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* object) override {
    // The cast gives null for visibles that are not parented. IDs are only gathered here, so the
    // pool is not changed while it is being walked.
    ParentedVisible* child = dynamic_cast<ParentedVisible*>(object);
    if (child != nullptr && child->isChildOf(mTop)) mOut.push_back(id);
  }

private:
  ObjectID mTop;
  std::vector<ObjectID>& mOut;
};

// Holds the player's text for the latest load. Each loadVehicle call empties it and only an
// unreadable chassis model fills it; the other refusals go to the log alone.
std::string& refusal() {
  static std::string text;
  return text;
}

}  // namespace

const std::string& lastVehicleRefusal() { return refusal(); }

// Works at any stage once the vehicle is registered: erasing a team entry that was not made yet
// does nothing. Mounted objects are deleted before the vehicle they hang from, and the 0 lets
// loadVehicle return the call directly.
ObjectID Arena::refuseVehicle(ObjectID vehicle) {
  teamTable.erase(vehicle);
  std::vector<ObjectID> subtree;
  SubtreeCollector collect(vehicle, subtree);
  ObjectPool::forEachVisible(collect);
  for (ObjectID child : subtree) DeleteObject(child);
  DeleteObject(vehicle);
  return 0;
}

// Registers the vehicle first, because its ID is needed for the team entry, the scripts and the
// cleanup. Then it starts the machine, builds the chassis from the script's answers, lets the
// script mount components and checks the team limits last, when the totals are known. After
// registration, each failure must leave through refuseVehicle, or the pool and the team table
// would keep a half-built vehicle.
ObjectID Arena::loadVehicle(const std::string& path, int team, int slot) {
  const bool succeededBefore = loadSucceeded;
  // Set false up front so that each early return, even for an empty path, counts as a failed load.
  // Success puts the old value back instead of true: if one vehicle failed and the next loads, the
  // flag stays false.
  loadSucceeded = false;
  refusal().clear();
  if (path.empty()) return 0;
  const char* file = path.c_str();

  auto made = std::make_unique<Vehicle>();
  made->setTime(graphics::engineClock().getPhysicsTime());
  const ObjectID id = RegisterVisible(made.get());
  // The pointer has not been released yet, so returning here frees the vehicle without
  // refuseVehicle.
  if (id == 0) {
    ErrorLog::printError("World::loadVehicle: RegisterVisible failed.\n");
    return 0;
  }
  Vehicle& vehicle = *made.release();  // the pool owns it now
  if (!RegisterThinking(id)) {
    ErrorLog::printError("World::loadVehicle: RegisterThinking failed.\n");
    return refuseVehicle(id);
  }
  if (!RegisterMoving(id)) {
    ErrorLog::printError("World::loadVehicle: RegisterMoving failed.\n");
    return refuseVehicle(id);
  }
  TeamEntry& entry = teamTable[id];
  entry = TeamEntry();
  entry.team = team;
  entry.slot = slot;

  VehicleVM* vm = nullptr;
  if (vehicle.LoadVm(file, VehicleVM::kVehicleSystemObject)) {
    // The cast also gives null when the ID finds no machine, so a failed load and a machine of
    // another kind end in the same refusal below.
    vm = dynamic_cast<VehicleVM*>(VirtualMachine::findByID(vehicle.getVmID()));
  }
  if (vm == nullptr) {
    ErrorLog::printError("Arena::loadVehicle(%s): can't load vehicle!\n", file);
    return refuseVehicle(id);
  }
  MachineOwner::set(*vm, &vehicle);

  const std::string chassisClass = vm->getChassisClassName();
  MatchFacts& match = MatchFacts::current();
  if (!match.isComponentAuthorized(chassisClass, vm)) {
    ErrorLog::printError("Arena::loadVehicle(%s): can't use chassis %s for this scenario\n", file,
                         chassisClass.c_str());
    return refuseVehicle(id);
  }

  std::string typeName;
  if (!vm->getChassisProperty("getChassisType", typeName)) {
    ErrorLog::printError("Arena::loadVehicle(%s): can't call %s.getChassisType()\n", file, chassisClass.c_str());
    return refuseVehicle(id);
  }
  // -1 marks an unknown name, so the codes in kChassisTypes must not be negative.
  int type = -1;
  for (const ChassisTypeName& known : kChassisTypes) {
    if (typeName == known.name) type = known.type;
  }
  if (type < 0) {
    ErrorLog::printError("Arena::loadVehicle(%s): chassis %s returned invalid chassis type %s\n", file,
                         chassisClass.c_str(), typeName.c_str());
    return refuseVehicle(id);
  }

  // addModel gets pointers to both: physics feeds assignPhysicalAttributes, and the box of model
  // gives the chassis its dimensions further down.
  PhysicsData physics;
  const math::Position local;
  graphics::Structure model;
  const int chassisModel = vehicle.addModel(vm->getChassisName(), &physics, &local, &model);
  // A vehicle without its body would drive as a point: one whose model
  // cannot be read is not loaded, and the player is told why.
  const std::string modelFailure = modelFailureOf(vehicle.getPrimitiveList(), chassisModel);
  if (!modelFailure.empty()) {
    ErrorLog::printError("Arena::loadVehicle(%s): the chassis model %s cannot be read; vehicle not loaded.\n", file,
                         vm->getChassisName().c_str());
    refusal() = XMsg("CHASSIS_MODEL_UNREADABLE", xarg("reason", modelFailure)).str();
    return refuseVehicle(id);
  }
  vehicle.assignPhysicalAttributes(&physics);

  float damage = kDefaultDamageCapacity;
  if (!vm->getChassisProperty("getDamageCapacity", damage)) {
    ErrorLog::printError("Arena::loadVehicle(%s): can't call %s.getDamageCapacity(), using default of %f.\n", file,
                         chassisClass.c_str(), kDefaultDamageCapacity);
    // Assigned again so the default holds whatever the failed call left in the variable.
    damage = kDefaultDamageCapacity;
  }
  vehicle.setHitPoints(damage);

  int weight = kDefaultChassisWeight;
  if (!vm->getChassisProperty("getChassisWeight", weight)) {
    ErrorLog::printError("Arena::loadVehicle(%s): can't call %s.getChassisWeight(), using default of %d.\n", file,
                         chassisClass.c_str(), kDefaultChassisWeight);
    weight = kDefaultChassisWeight;
  }
  vehicle.setWeight(static_cast<float>(weight) * kThousandths);

  // Must come before the getChassis calls below, which set dimensions on the chassis chosen here.
  // The arena's forward vector is x, so index 0 of the box gives the length and index 1 the width;
  // both are half extents.
  vehicle.setChassis(type);
  const math::Box& box = model.getLocalBox();
  vehicle.getChassis()->setWheelBase(box.halfExtent[1]);
  vehicle.getChassis()->setLength(box.halfExtent[0]);

  {
    // The chassis object is given the vehicle's ID before loadComponents runs.
    ICEsub setParent(vm, &vm->getChassisObject());
    setParent.getStackOps().pushInt(id);
    setParent.call("setParentObjectID");
  }

  ICEfunc<bool> components(vm, nullptr);
  components.getStackOps().pushInt(id);
  if (!components.call("loadComponents")) {
    ErrorLog::printError("Arena::loadVehicle(%s): couldn't call loadComponents().\n", file);
    return refuseVehicle(id);
  }
  // A call that went through can still answer false; both cases refuse the vehicle, each with its
  // own log line.
  if (!components.getResult()) {
    ErrorLog::printError("Arena::loadVehicle(%s): can't load components; vehicle not loaded.\n", file);
    return refuseVehicle(id);
  }
  // Can only be judged after loadComponents has run.
  if (!vehicle.allPhysicalComponentsPlaced()) {
    ErrorLog::printString("Arena::loadVehicle(" + path +
                          "): not all physical components have been placed, can't load vehicle");
    return refuseVehicle(id);
  }

  // Limits of 0 are no limits; a team exactly at its limit is accepted.
  const int weightLimit = match.getWeightLimit();
  const int pointLimit = match.getPointLimit();
  TeamEntry& kept = teamTable[id];
  // Stored before teamWeight is asked, so that the new vehicle is in the table the total is for.
  // Adding 0.5 before the cast rounds to the nearest thousandth: 2.5006 gives 2501, 2.5004 gives
  // 2500.
  kept.weight = static_cast<int32_t>(vehicle.ComponentHolder::getTotalWeight() * 1000.0f + 0.5f);
  const int teamTotalWeight = teamWeight(team);
  // With a limit of 5000, a total of 5000 passes and 5001 is refused. The refusal also erases the
  // entry, so the vehicle no longer weighs on its team.
  if (weightLimit != 0 && weightLimit < teamTotalWeight) {
    ErrorLog::printString("Arena::loadVehicle(" + path + "): team " + std::to_string(team) +
                          "'s total component weight " + std::to_string(teamTotalWeight) +
                          " now exceeds scenario weight limit " + std::to_string(weightLimit));
    return refuseVehicle(id);
  }
  kept.points = vehicle.getTotalPointCost();
  const int teamTotalPoints = teamPoints(team);
  if (pointLimit != 0 && pointLimit < teamTotalPoints) {
    ErrorLog::printString("Arena::loadVehicle(" + path + "): team " + std::to_string(team) +
                          "'s total component points " + std::to_string(teamTotalPoints) +
                          " now exceed scenario points limit " + std::to_string(pointLimit));
    return refuseVehicle(id);
  }
  loadSucceeded = succeededBefore;
  return id;
}
