// The wiring state's component-screen operations: the chassis grids, the
// physical components on them, resetting the vehicle and vehicle names.

#include "assets/AssetTree.h"
#include "util/StringUtil.h"
#include "wiring/IceName.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/MatchFacts.h"
#include "wiring/WiringState.h"

#include <algorithm>
#include <vector>

namespace {

// Folders of compiled classes whose names a vehicle must not take: a
// vehicle class named like one of them would shadow it in its machine.
const char* const kClassFolders[] = {"Components/Physical", "Components/Logical", "Include", "Scenarios",
                                     "Scenarios/Vehicles", "Vehicles"};

void addClassNames(const std::string& directory, std::set<std::string>& names) {
  std::set<std::string> files;
  AssetTree::getInstance()->findMatchingFiles(directory, "vmf", files);
  for (const std::string& file : files) {
    std::vector<std::string> parts;
    splitPath(file, parts);
    names.insert(parts[2]);
  }
}

}  // namespace

void WiringState::setGridList(const APGridList& grids) {
  mGridList = grids;
  mState = Dirty;
}

void WiringState::setChassisModel(const std::string& model) {
  mChassisModel = model;
  mState = Dirty;
}

void WiringState::clearGridList() {
  mGridList.clear();
  mState = Dirty;
}

void WiringState::deselectAll() {
  mGridList.deselectAll();
  mState = Dirty;
}

bool WiringState::canPlaceComponent(float x, float y, const PhysicalProxy& proxy) const {
  return mGridList.canPlaceComponent(x, y, proxy);
}

bool WiringState::placeComponent(float x, float y, PhysicalProxy& proxy) {
  const bool placedIt = mGridList.placeComponent(x, y, proxy);
  mState = Dirty;
  // Wires come back only with their component: restored to an unplaced
  // one, their ends would name no component and the vehicle would not
  // build. They stay held for the next placement of the component.
  if (placedIt && proxy.getID() == mHeldComponentID) {
    mWireList.insert(mWireList.end(), mHeldWires.begin(), mHeldWires.end());
    mHeldWires.clear();
    mHeldComponentID = -1;
  }
  return placedIt;
}

bool WiringState::isOccupied(float x, float y) const { return mGridList.isOccupied(x, y); }

bool WiringState::selectComponentAt(float x, float y) { return mGridList.selectAt(x, y); }

bool WiringState::removeSelectedComponent() {
  if (PhysicalProxy* selected = mGridList.getSelectedProxy()) setAsideWiresOf(selected->getID());
  const bool removed = mGridList.removeSelected();
  mState = Dirty;
  return removed;
}

bool WiringState::removeComponentAt(float x, float y) {
  if (!mGridList.isOccupied(x, y)) return false;
  mState = Dirty;
  mGridList.selectAt(x, y);
  return removeSelectedComponent();
}

void WiringState::maskFootprint(float x, float y, const PhysicalProxy& proxy) { mGridList.maskFootprint(x, y, proxy); }

void WiringState::clearMasks() { mGridList.clearMasks(); }

bool WiringState::removeGridComponent(float x, float y, PhysicalProxy& removed) {
  const bool result = mGridList.removeGridComponent(x, y, removed);
  mState = Dirty;
  setAsideWiresOf(removed.getID());
  return result;
}

PhysicalProxy* WiringState::getSelectedComponent() { return mGridList.getSelectedProxy(); }

int WiringState::getPlacedComponentCount() const { return mGridList.getComponentCount(); }

PhysicalProxy* WiringState::getPlacedComponent(int index) { return mGridList.getComponent(index); }

bool WiringState::resetVehicle(const std::string& extends, const std::string& name, const std::string& description) {
  mExtends = extends;
  mName = name;
  mDescription = description;
  mGridList.clearGrids();
  mLogicProxies.clear();
  mWireList.clear();
  mDebugging = false;
  mState = Dirty;
  return true;
}

std::string WiringState::makeUniqueVehicleName(const std::set<std::string>& taken, const std::string& wanted) const {
  std::set<std::string> names = taken;
  const std::string user = MatchFacts::currentUserName();
  // A user name that is no identifier names no folder of the user's.
  if (!user.empty() && isIceIdentifier(user)) addClassNames("Vehicles/" + user, names);
  for (const char* folder : kClassFolders) addClassNames(folder, names);
  // The wanted name is cut so that the name, with the number that makes
  // it unique, keeps within the vehicle name limit.
  size_t length = kMaxVehicleNameLength;
  for (;;) {
    const std::string name = makeUniqueName(names, wanted.substr(0, length));
    if (name.size() <= kMaxVehicleNameLength || length <= 1) return name;
    length -= std::min(length - 1, name.size() - kMaxVehicleNameLength);
  }
}
