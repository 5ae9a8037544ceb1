/*
 * Keeps an object's script components and mounts physical ones on its attach point grids. Adding a
 * component lists it and sums its weight and cost; placing one needs assignPhysicalAttributes
 * first, then occupies grid points and registers a visible in the object pool. Both steps bind the
 * holder to one virtual machine and refuse components of another. mPlaced links a placed component
 * to its visible's ID, which the lookups read and the destructor uses to mark the visibles for
 * deletion.
 */
#include "world/ComponentHolder.h"

#include "graphics/StructureBank.h"
#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "vm/ICEfunc.h"
#include "vm/ICEsub.h"
#include "vm/VirtualMachine.h"
#include "world/ObjectPool.h"
#include "world/ParentedVisible.h"
#include "world/PhysicsData.h"
#include "world/WorldScriptHost.h"
#include "world/Visible.h"

#include <memory>

namespace {

const char kComponentClass[] = "Component";
const char kPhysicalComponentClass[] = "PhysicalComponent";

// The forward axis of a facing letter; any other letter faces +X.
math::Vector forwardFor(char facing) {
  switch (facing) {
    case 'w': return math::Vector(0.0f, 1.0f, 0.0f);
    case 's': return math::Vector(-1.0f, 0.0f, 0.0f);
    case 'e': return math::Vector(0.0f, -1.0f, 0.0f);
    default: return math::Vector(1.0f, 0.0f, 0.0f);
  }
}

// The integer a component's method answers; 0 when its class leaves the
// method out or the call fails.
int optionalInt(VirtualMachine* vm, const VmData& component, const char* method) {
  if (!vm->definesMethod(method, &component)) return 0;
  const ICEfunc<int> answer(vm, &component, method);
  return answer.succeeded() ? answer.getResult() : 0;
}

}  // namespace

// Turns a facing number into the letter forwardFor understands: 1 gives 'w', whose axis is +Y, and
// a number outside 1 to 3 gives 'n', which is +X.
char ComponentHolder::facingLetter(int facing) {
  switch (facing) {
    case 1:
      return 'w';
    case 2:
      return 's';
    case 3:
      return 'e';
    default:
      return 'n';
  }
}

// The visibles are not duplicated: the copied mPlaced names the same pool objects. mVmID and
// mHasPhysicalAttributes are not taken over from the other holder.
ComponentHolder::ComponentHolder(const ComponentHolder& other)
    : mComponents(other.mComponents),
      mPlaced(other.mPlaced),
      mGrids(other.mGrids),
      mOrigin(other.mOrigin),
      mTotalWeight(other.mTotalWeight),
      mTotalPointCost(other.mTotalPointCost) {}

ComponentHolder& ComponentHolder::operator=(const ComponentHolder& other) {
  if (this == &other) return *this;
  mComponents = other.mComponents;
  mPlaced = other.mPlaced;
  mGrids = other.mGrids;
  mOrigin = other.mOrigin;
  mTotalWeight = other.mTotalWeight;
  mTotalPointCost = other.mTotalPointCost;
  return *this;
}

ComponentHolder::~ComponentHolder() {
  // Zero means that bindTo has not tied this holder to a machine.
  if (mVmID == 0) return;
  for (const auto& entry : mPlaced) MarkForDeletion(entry.second);
}

VirtualMachine* ComponentHolder::bindTo(const VmData& component, const char* operation) {
  VirtualMachine* vm = component.findVM();
  if (vm == nullptr) {
    ErrorLog::printError("ComponentHolder::%s: vm\n", operation);
    return nullptr;
  }
  // The first component with a machine decides the binding. This comes before the callers' class
  // checks, so a component refused later can still have bound the holder.
  if (mVmID == 0) mVmID = vm->getID();
  if (mVmID != vm->getID()) {
    ErrorLog::printError("ComponentHolder::%s: myVM == vm\n", operation);
    return nullptr;
  }
  return vm;
}

bool ComponentHolder::addComponent(const VmData& component) {
  if (component.getType().getClassID() <= 0) {
    ErrorLog::printError("ComponentHolder::addComponent: VmData isn't an object (id is %d)\n",
                         static_cast<int>(component.getType().getTypeID()));
    return false;
  }
  VirtualMachine* vm = bindTo(component, "addComponent");
  if (vm == nullptr) return false;
  if (!vm->isInstanceOf(component, kComponentClass)) {
    ErrorLog::printError("ComponentHolder::addComponent: Component not defined in VM or class is not a Component.\n");
    return false;
  }
  for (const VmData& known : mComponents) {
    // A repeat counts as success but returns before the totals change, so its weight and cost are
    // added once.
    if (known == component) {
      ErrorLog::printWarning("ComponentHolder::addComponent: Component already in master list.\n");
      return true;
    }
  }
  // A component may leave out its weight and its cost: 0 then.
  setTotalWeight(getTotalWeight() + static_cast<float>(optionalInt(vm, component, "getWeight")) * 0.001f);
  // The weight above is scaled by 0.001, so an answer of 2500 adds 2.5; the cost is added
  // unscaled.
  setTotalPointCost(getTotalPointCost() + optionalInt(vm, component, "getPointCost"));
  mComponents.push_back(component);
  return true;
}

bool ComponentHolder::placePhysicalComponent(const VmData& component, float x, float y, int facing) {
  VirtualMachine* vm = bindTo(component, "placePhysicalComponent");
  if (vm == nullptr) return false;
  if (!hasPhysicalAttributes()) {
    ErrorLog::printError(
        "ComponentHolder::placePhysicalComponent: This object has no physical attributes, call "
        "assignPhysicalAttributes before placing components.\n");
    return false;
  }
  if (component.getType().getTypeID() <= 0) {
    ErrorLog::printError("ComponentHolder::placePhysicalComponent: Class is invalid.\n");
    return false;
  }
  if (!vm->isInstanceOf(component, kPhysicalComponentClass)) {
    ErrorLog::printError("ComponentHolder::placePhysicalComponent: Class is not a physical component, cannot place it.\n");
    return false;
  }
  // The mounted visible is parented to this object by ID, so the holder must itself be a Visible.
  // Only the run-time type can tell.
  Visible* self = dynamic_cast<Visible*>(this);
  if (self == nullptr) {
    ErrorLog::printError(
        "ComponentHolder::placePhysicalComponent: You can only place physical components on Visible objects.\n");
    return false;
  }
  // Unlike addComponent, a repeat fails here; a second placement would occupy more attach points
  // and overwrite the ID in mPlaced.
  if (isPlaced(component)) {
    ErrorLog::printWarning("ComponentHolder::placePhysicalComponent: Component %s is already placed.\n",
                           component.getClassName().c_str());
    return false;
  }
  const ICEfunc<std::string> modelName(vm, &component, "getModelName");
  if (!modelName.succeeded()) {
    ErrorLog::printError(
        "ComponentHolder::placePhysicalComponent: Couldn't get model name of physical component, can't place "
        "component.\n");
    return false;
  }
  const std::string& model = modelName.getResult();
  // The cast gives null both for missing data and for data of another type, so one null test
  // covers the two.
  const PhysicsData* physics = dynamic_cast<const PhysicsData*>(StructureBank::getInstance()->getPhysicsData(model));
  // A model without sets has no footprint; asking the empty grid list for
  // one would end the game.
  if (physics == nullptr || !physics->getAPGridList().hasGrids() ||
      physics->getAPGridList().getFirstAttachPointSet() == nullptr) {
    ErrorLog::printError(
        "ComponentHolder::placePhysicalComponent: Model name %s is invalid or has no physics data, can't place "
        "component.\n",
        model.c_str());
    return false;
  }
  PhysicalProxy proxy;
  // The facing is a letter's character code here, not the 0 to 3 that facingLetter takes: a plain
  // 1 would match no case in forwardFor and face +X.
  proxy.setFacing(static_cast<char>(facing));
  proxy.setAttachPointSet(*physics->getAPGridList().getFirstAttachPointSet());
  proxy.setClassName(component.getClassName());
  // Saved before placeComponent occupies attach points, so that a failed registration can free
  // them again.
  const APGridList before = mGrids;
  if (!mGrids.placeComponent(x, y, proxy)) {
    ErrorLog::printWarning("ComponentHolder::placePhysicalComponent: AP location isn't valid or APs are occupied.\n");
    return false;
  }
  // The mount takes its coordinates from the proxy after placement, not from the x and y passed
  // in. Up is +Z; a facing of 'e' points forward along -Y.
  const math::Position mount(math::Point(proxy.getX(), proxy.getY(), proxy.getHeight()),
                             forwardFor(static_cast<char>(facing)), math::Vector(0.0f, 0.0f, 1.0f));
  auto shown = std::make_unique<ParentedVisible>(self->getID(), mount);
  shown->addVisModel(model, nullptr, nullptr, nullptr);
  const ObjectID id = RegisterVisible(shown.get());
  // With an ID of 0 the visible still belongs to the unique_ptr, which deletes it on return.
  // Putting the grids back keeps them in step with mPlaced, which has no entry yet.
  if (id == 0) {
    ErrorLog::printError("ComponentHolder::placePhysicalComponent: newVisID\n");
    mGrids = before;
    return false;
  }
  shown.release();  // the pool owns it now
  // Recorded before the script calls below, so a method that asks for this component's position or
  // visible ID already finds it.
  mPlaced[component] = id;
  // The component hears where it sits; like setComponentID, a failed call
  // is ignored.
  WorldScriptHost* host = WorldScriptHost::installed();
  if (host != nullptr && vm->definesMethod("gotMountedPosition", &component)) {
    ICEsub mounted(vm, &component);
    // The position is the method's argument, so the call is skipped when it could not be pushed.
    if (host->pushPosition(mounted.getStackOps(), mount)) mounted.call("gotMountedPosition");
  }
  if (vm->definesMethod("setComponentID", &component)) {
    ICEsub setID(vm, &component);
    setID.getStackOps().pushInt(id);
    setID.call("setComponentID");
  }
  return true;
}

bool ComponentHolder::assignPhysicalAttributes(PhysicsData* physics) {
  // Null is accepted: grids and origin keep their values, yet the holder still counts as having
  // physical attributes.
  if (physics != nullptr) {
    mGrids = physics->getAPGridList();
    mOrigin = physics->getOrigin();
  }
  mHasPhysicalAttributes = true;
  return true;
}

bool ComponentHolder::allPhysicalComponentsPlaced() {
  bool all = true;
  for (const VmData& component : mComponents) {
    VirtualMachine* vm = component.findVM();
    // Components that are not physical, or whose machine cannot be found, do not count as missing.
    // The loop goes on after a failure so that one call reports all unplaced components.
    if (vm == nullptr || !vm->isInstanceOf(component, kPhysicalComponentClass) || isPlaced(component)) continue;
    // The text goes through "%s" because names from scripts may contain a percent sign, which
    // would otherwise be read as a format.
    ErrorLog::printError("%s", ("Vehicle " + vm->getName() + ": physical component " + component.getClassName() +
                                " not placed\n")
                                   .c_str());
    all = false;
  }
  return all;
}

math::Position ComponentHolder::getComponentPosition(const VmData& component) {
  for (const auto& entry : mPlaced) {
    // Matches by equality over the whole map instead of using the map's key order.
    if (!(entry.first == component)) continue;
    try {
      // A stored ID can outlive its visible, and the lookup then throws. The error is reported,
      // the walk continues, and without another match the caller gets a default position.
      return GetVisible(entry.second)->getPosition();
    } catch (const ObjectIDException&) {
      ErrorLog::printError("ComponentHolder::getComponentPosition: VisibleID %d is invalid.\n", entry.second);
    }
  }
  ErrorLog::printError(
      "ComponentHolder::getComponentPosition: Component isn't an added positional or physical component.\n");
  return math::Position();
}

ObjectID ComponentHolder::getComponentVisibleID(const VmData& component) const {
  for (const auto& entry : mPlaced) {
    if (entry.first == component) return entry.second;
  }
  // Zero cannot be confused with a placed component, since placement stores only non-zero IDs.
  return 0;
}
