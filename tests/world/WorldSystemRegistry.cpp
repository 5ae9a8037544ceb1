/*
 * Lets scripts call into the world's C++ objects. A system class name leads to a specifier, the
 * specifier to a function table, and the table to a native. A native drops the system object from
 * the stack, pops its arguments, finds the object that owns the calling machine and pushes a
 * result if it has one. The test hooks share one plan, which fixtures fill and the end of a
 * registry resets.
 */
#include "WorldSystemRegistry.h"

#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "vm/VmData.h"
#include "world/Arena.h"
#include "world/ComponentHolder.h"
#include "world/MachineOwner.h"
#include "world/Vehicle.h"

namespace {

// The calling object as the kind the native works on; null when it is not.
template <class T>
T* caller(VirtualMachine& vm) {
  // An owner of another kind gives null, as does no owner, so natives test the pointer before
  // using it.
  return dynamic_cast<T*>(MachineOwner::get(vm));
}

// The system object the native was called on.
StackOps& enter(VirtualMachine& vm) {
  // The system object lies on top of the arguments, so this must come before the first pop.
  StackOps& ops = vm.getStackOps();
  ops.discard();
  return ops;
}

void addComponent(VirtualMachine& vm) {
  StackOps& ops = enter(vm);
  const VmData component = ops.pop();
  ComponentHolder* holder = caller<ComponentHolder>(vm);
  ops.pushBool(holder != nullptr && holder->addComponent(component));
}

void placePhysicalComponent(VirtualMachine& vm) {
  StackOps& ops = enter(vm);
  // The arguments are popped in the order the script wrote them, and before the caller is looked
  // up, so the stack is left the same when the caller is not a holder.
  const VmData component = ops.pop();
  const float x = ops.popFloat();
  const float y = ops.popFloat();
  const int facing = ops.popInt();
  ComponentHolder* holder = caller<ComponentHolder>(vm);
  ops.pushBool(holder != nullptr && holder->placePhysicalComponent(component, x, y, ComponentHolder::facingLetter(facing)));
}

void loadScenarioVehicle(VirtualMachine& vm) {
  StackOps& ops = enter(vm);
  const std::string file = ops.popString();
  const int team = ops.popInt();
  const int slot = ops.popInt();
  Arena* arena = caller<Arena>(vm);
  // 0 tells the script that no vehicle was loaded.
  ops.pushInt(arena != nullptr ? arena->loadVehicle(file, team, slot) : 0);
}

void testChassisName(VirtualMachine& vm) {
  StackOps& ops = enter(vm);
  ops.pushString(WorldSystemRegistry::plan().chassisName);
}

void testSetting(VirtualMachine& vm) {
  StackOps& ops = enter(vm);
  const std::string name = ops.popString();
  // Looking up with find keeps an unknown name from being added to the plan; it reads as 0.
  const auto& settings = WorldSystemRegistry::plan().settings;
  auto found = settings.find(name);
  ops.pushInt(found != settings.end() ? found->second : 0);
}

void reportVehicleDead(VirtualMachine& vm) {
  StackOps& ops = enter(vm);
  const int component = ops.popInt();
  const Vehicle* vehicle = caller<Vehicle>(vm);
  // Records whether the chassis is still there and whether the vehicle's machine ID still finds
  // this very machine. A caller that is not a vehicle is recorded with false for both.
  WorldSystemRegistry::plan().deaths.push_back(
      {component, vehicle != nullptr && vehicle->getChassis() != nullptr,
       vehicle != nullptr && VirtualMachine::findByID(vehicle->getVmID()) == &vm});
}

struct SystemClass {
  const char* name;
  int specifier;
  const NativeFunctionTable* table;
};

// For the life of the process: loaded classes keep pointing at the tables.
const NativeFunctionTable kScenarioTable{{"loadScenarioVehicle", &loadScenarioVehicle}};
const NativeFunctionTable kVehicleTable{{"addComponent", &addComponent},
                                        {"placePhysicalComponent", &placePhysicalComponent},
                                        {"testChassisName", &testChassisName},
                                        {"testSetting", &testSetting},
                                        {"reportVehicleDead", &reportVehicleDead}};
// An empty table, unlike null, marks a class that is known but has no natives.
const NativeFunctionTable kEmptyTable;

// Specifiers must differ from each other and from 0, which stands for an unknown class.
const SystemClass kClasses[] = {{"ScenarioSystemObject", 8, &kScenarioTable},
                                {"VehicleSystemObject", 16, &kVehicleTable},
                                {"PhysicalComponentSystemObject", 32, &kEmptyTable}};

}  // namespace

WorldSystemRegistry::VehiclePlan& WorldSystemRegistry::plan() {
  // Made on first use and shared by all registries.
  static VehiclePlan thePlan;
  return thePlan;
}

WorldSystemRegistry::WorldSystemRegistry() : mPrevious(install(this)) {}

WorldSystemRegistry::~WorldSystemRegistry() {
  install(mPrevious);
  plan() = VehiclePlan();
}

bool WorldSystemRegistry::hasFunctionTable(const std::string& className) const {
  return getSpecifierFromSystemClassName(className) != 0;
}

int WorldSystemRegistry::getSpecifierFromSystemClassName(const std::string& className) const {
  for (const SystemClass& known : kClasses) {
    if (className == known.name) return known.specifier;
  }
  return 0;
}

const NativeFunctionTable* WorldSystemRegistry::getFunctionTable(int accessSpecifier) const {
  // The specifier must match exactly and is not tested as a set of bits: 24 finds neither 8 nor 16
  // and gives null.
  for (const SystemClass& known : kClasses) {
    if (accessSpecifier == known.specifier) return known.table;
  }
  return nullptr;
}
