/*
 * Joins a vehicle's movement, its script machine and its chassis. setChassis swaps the chassis,
 * updateKinematics lets it act each frame, and newVm makes the machine a VehicleVM, whose chassis
 * object setChassis passes on to initFromClass. The destructor takes these apart in a fixed order,
 * telling the components while the machine still exists.
 */
#include "world/Vehicle.h"

#include "util/ErrorLog.h"
#include "vm/ICEsub.h"
#include "world/Arena.h"
#include "world/FourWheel.h"
#include "world/Hovercraft.h"
#include "world/Treads.h"
#include "world/VehicleVM.h"
#include "world/World.h"

#include <vector>

namespace {
// Lives at file level because getChassisObject returns it by reference.
const VmData kNoChassisObject;
const char kVehicleDead[] = "VehicleDead";
}  // namespace

// The machine is still the plain one made by Thinking's constructor, so setChassis skips
// initFromClass and the chassis keeps its defaults.
Vehicle::Vehicle() { setChassis(kHovercraft); }

Vehicle::Vehicle(const Vehicle& other)
    : AbstractWorldObject(), Moving(other), Thinking(other), ComponentHolder(other) {
  setChassis(kHovercraft);
}

Vehicle::~Vehicle() {
  // The last vehicles of a run can outlive their arena.
  if (World* world = World::findInstance()) {
    if (Arena* arena = world->getArena()) arena->removeVehicle(getID());
  }
  if (VirtualMachine* vm = VirtualMachine::findByID(vmID)) {
    // A copy: a component's VehicleDead may reach the list through scripts.
    const std::vector<VmData> components = getComponents();
    for (const VmData& component : components) {
      // A component without the method is skipped.
      if (vm->definesMethod(kVehicleDead, &component)) {
        const ICEsub dead(vm, &component, kVehicleDead);
      }
    }
  }
  mChassis.reset();
  // ICE code run by the machine's teardown finds the vehicle still whole.
  destroyVm();
}

void Vehicle::updateKinematics(const double& time) {
  if (mChassis == nullptr) {
    ErrorLog::suspend("Vehicle", __LINE__, "chassis != NULL");
    Moving::updateKinematics(time);
    return;
  }
  mChassis->applyForces(time);
  mChassis->applyFriction(time);
  // Forces and friction come first so that the integration can use them. A chassis that returns
  // true has moved the vehicle itself, and integrating as well would move it a second time.
  if (!mChassis->moveParent(time)) Moving::updateKinematics(time);
}

void Vehicle::newVm() {
  VehicleVM* vm = new VehicleVM;
  vmID = vm->getID();
  // Without a free machine ID the machine is entered nowhere.
  if (vmID == VirtualMachine::kNullID) delete vm;
}

void Vehicle::setTotalWeight(float weight) {
  ComponentHolder::setTotalWeight(weight);
  setAddedWeight(weight);
}

void Vehicle::setChassis(int type) {
  const bool hadChassis = mChassis != nullptr;
  // The dimensions are read before the reset, which destroys the chassis they come from.
  const float wheelBase = hadChassis ? mChassis->getWheelBase() : 0.0f;
  const float length = hadChassis ? mChassis->getLength() : 0.0f;
  mChassis.reset();
  switch (type) {
    case kFourWheeled:
      mChassis = std::make_unique<FourWheel>();
      break;
    case kTreaded:
      mChassis = std::make_unique<Treads>();
      break;
    default:
      if (type != kHovercraft) {
        ErrorLog::printError("Vehicle::setChassis: 0 == \"Vehicle::setChassis(bad chassis type)\"\n");
      }
      mChassis = std::make_unique<Hovercraft>();
      break;
  }
  mChassis->setParent(this);
  if (hadChassis) {
    mChassis->setWheelBase(wheelBase);
    mChassis->setLength(length);
  }
  // This comes after the carried dimensions are set, so a value that initFromClass sets wins over
  // them. The cast gives null for a plain machine, which has no chassis object to offer.
  if (VehicleVM* vm = dynamic_cast<VehicleVM*>(VirtualMachine::findByID(vmID))) {
    mChassis->initFromClass(vm, vm->getChassisObject());
  }
}

const VmData& Vehicle::getChassisObject() const {
  VehicleVM* vm = dynamic_cast<VehicleVM*>(VirtualMachine::findByID(vmID));
  return vm != nullptr ? vm->getChassisObject() : kNoChassisObject;
}
