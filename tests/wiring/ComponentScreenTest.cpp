// The component screen's operations on a wiring state: the chassis grids,
// placing, moving and removing physical components with their wires,
// resetting the vehicle and the naming rules.

#include "WiringStateSupport.h"

#include "assets/AssetTree.h"
#include "wiring/IceName.h"
#include "util/linux/vesk_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace qvtest {
namespace {

// Gives each test an empty vehicle with one grid, plus two physical classes and one logic class to
// fill it with.
class ComponentScreenTest : public WiringStateTest {
protected:
  void SetUp() override {
    WiringStateTest::SetUp();
    // The radar covers a single 0.05 cell, the launcher three cells in a row (0.15 / 0.05). The
    // tests on occupied and masked cells rely on these sizes.
    addPhysical("Radar", "range/f/s/40/0/100 scan/n/n", "TargetFound", 0.05f, 0.05f);
    addPhysical("RocketLauncher", "aim/f/n", "", 0.15f, 0.05f);
    addLogic("Timer", "period/f/s/1/0.1/10", "Tick");
    // The cells of this grid have centres such as 0.025, 0.075 and 0.125 on either side of zero,
    // which is why the tests use those coordinates.
    mState.setGridList(makeGrid(0.3f, 0.2f));
    mState.setChassisModel("HoverL");
  }

  // Makes a component that is not yet on the vehicle. The class must be one registered in SetUp(),
  // since the prototype found is dereferenced at once. The new ID matters because wires refer to
  // components by ID.
  PhysicalProxy physical(const std::string& className, const std::string& name) {
    PhysicalProxy proxy(*mCatalog.findPhysicalProxy(className));
    proxy.assignNewID();
    proxy.setName(name);
    return proxy;
  }

  // A Timer firing the radar's scan.
  int wireTimerTo(int destID) {
    LogicalProxy* clock = addComponent(mState, "Timer");
    // The wire is made from the two component IDs; the event and the property at its ends are then
    // set by name. The radar has to be placed beforehand, as the tests do.
    LogicalWire* wire = mState.addWire(clock->getID(), destID, 's');
    wire->setSourceEvent("Tick");
    wire->setDestProp("scan");
    return clock->getID();
  }

  WiringState mState;
};

TEST_F(ComponentScreenTest, TheChassisModelAndPlacementSnapToTheGrid) {
  // Clears the dirty mark, so that the check below can only be met by setChassisModel().
  mState.setValid();
  mState.setChassisModel("WheelM");
  EXPECT_TRUE(mState.isDirty());
  EXPECT_EQ(mState.getChassisModel(), "WheelM");
  PhysicalProxy radar = physical("Radar", "Radar1");
  EXPECT_TRUE(mState.canPlaceComponent(0.01f, 0.01f, radar));
  ASSERT_TRUE(mState.placeComponent(0.01f, 0.01f, radar));
  ASSERT_EQ(mState.getPlacedComponentCount(), 1);
  PhysicalProxy* placed = mState.getPlacedComponent(0);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->getID(), radar.getID());
  // The drop at 0.01 falls into the cell from 0 to 0.05 and is moved to its centre, 0.025, on both
  // axes.
  EXPECT_FLOAT_EQ(placed->getX(), 0.025f);
  EXPECT_FLOAT_EQ(placed->getY(), 0.025f);
  // The point 0.02 lies in the same cell, so it counts as occupied and a second radar is refused
  // there.
  EXPECT_TRUE(mState.isOccupied(0.02f, 0.02f));
  EXPECT_FALSE(mState.canPlaceComponent(0.02f, 0.02f, physical("Radar", "Radar2")));
  // An index past the last placed component answers null.
  EXPECT_EQ(mState.getPlacedComponent(1), nullptr);
}

TEST_F(ComponentScreenTest, AMovedComponentKeepsItsWiresUnlessAnotherIsRemovedFirst) {
  PhysicalProxy radar = physical("Radar", "Radar1");
  ASSERT_TRUE(mState.placeComponent(0.025f, 0.025f, radar));
  wireTimerTo(radar.getID());
  ASSERT_EQ(mState.getWireCount(), 1);

  PhysicalProxy moved;
  // Taking the component off hands it back in "moved" and sets its wire aside under its ID. The
  // wire returns once a component with that ID is placed.
  ASSERT_TRUE(mState.removeGridComponent(0.025f, 0.025f, moved));
  EXPECT_EQ(mState.getWireCount(), 0);
  EXPECT_EQ(mState.getHeldWireCount(), 1);
  // Another component placed in between has another ID: the wires wait.
  PhysicalProxy other = physical("Radar", "Radar2");
  ASSERT_TRUE(mState.placeComponent(0.125f, 0.075f, other));
  EXPECT_EQ(mState.getWireCount(), 0);
  ASSERT_TRUE(mState.placeComponent(-0.075f, -0.075f, moved));
  ASSERT_EQ(mState.getWireCount(), 1);
  EXPECT_EQ(mState.getWire(0).getDestCompID(), radar.getID());
  // -1 means that no component's wires are being held.
  EXPECT_EQ(mState.getHeldComponentID(), -1);

  // A second removal before the first component comes back drops its wires.
  PhysicalProxy first;
  PhysicalProxy second;
  // Wires are held for one removed component at a time. Removing the second radar replaces what
  // was held for the first, so the first comes back without its wire.
  ASSERT_TRUE(mState.removeGridComponent(-0.075f, -0.075f, first));
  ASSERT_TRUE(mState.removeGridComponent(0.125f, 0.075f, second));
  ASSERT_TRUE(mState.placeComponent(0.025f, 0.025f, first));
  EXPECT_EQ(mState.getWireCount(), 0);
}

// A drop where the component does not fit places nothing and brings none
// of its wires back: ends without a component would keep the vehicle from
// building.
TEST_F(ComponentScreenTest, AFailedPlacementKeepsTheWiresHeldForTheNextOne) {
  PhysicalProxy radar = physical("Radar", "Radar1");
  ASSERT_TRUE(mState.placeComponent(0.025f, 0.025f, radar));
  PhysicalProxy blocker = physical("Radar", "Radar2");
  ASSERT_TRUE(mState.placeComponent(0.125f, 0.075f, blocker));
  wireTimerTo(radar.getID());
  PhysicalProxy moved;
  ASSERT_TRUE(mState.removeGridComponent(0.025f, 0.025f, moved));
  // The two spots fail for different reasons: the first is taken by the blocker and the second
  // lies off the grid. Neither may use up the held wire or forget which component it belongs to.
  for (const auto& spot : {std::pair<float, float>{0.125f, 0.075f}, {5.0f, 5.0f}}) {
    EXPECT_FALSE(mState.placeComponent(spot.first, spot.second, moved)) << spot.first;
    EXPECT_EQ(mState.getWireCount(), 0) << spot.first;
    EXPECT_EQ(mState.getHeldWireCount(), 1) << spot.first;
    EXPECT_EQ(mState.getHeldComponentID(), radar.getID()) << spot.first;
  }
  // The same component now fits, and its wire comes back with the right destination name.
  ASSERT_TRUE(mState.placeComponent(-0.075f, -0.075f, moved));
  ASSERT_EQ(mState.getWireCount(), 1);
  EXPECT_EQ(mState.getWire(0).getDestName(), "Radar1");
  EXPECT_EQ(mState.getHeldWireCount(), 0);
}

TEST_F(ComponentScreenTest, RemovingAtAFreePointChangesNothing) {
  PhysicalProxy radar = physical("Radar", "Radar1");
  ASSERT_TRUE(mState.placeComponent(0.025f, 0.025f, radar));
  wireTimerTo(radar.getID());
  mState.setValid();
  // The grid has a cell here but nothing stands on it. The call answers false and leaves the dirty
  // mark clear.
  EXPECT_FALSE(mState.removeComponentAt(-0.125f, -0.075f));
  EXPECT_FALSE(mState.isDirty());
  EXPECT_EQ(mState.getPlacedComponentCount(), 1);

  EXPECT_TRUE(mState.removeComponentAt(0.025f, 0.025f));
  EXPECT_TRUE(mState.isDirty());
  EXPECT_EQ(mState.getPlacedComponentCount(), 0);
  // Removal without taking the component back holds the wires in the same way as
  // removeGridComponent().
  EXPECT_EQ(mState.getHeldWireCount(), 1);
}

TEST_F(ComponentScreenTest, TheFootprintIsMaskedOnlyUnderThePoint) {
  const PhysicalProxy launcher = physical("RocketLauncher", "Launcher1");
  mState.maskFootprint(0.025f, 0.025f, launcher);
  const APGrid* grid = mState.getGridList().getGrid(0);
  ASSERT_NE(grid, nullptr);
  // Masked cells are counted over the whole grid, so a mask set anywhere outside the footprint
  // would show as well. The launcher covers 3 by 1 cells.
  int masked = 0;
  for (int column = 0; column < grid->getArrayWidth(); ++column) {
    for (int row = 0; row < grid->getArrayHeight(); ++row) masked += grid->isMaskedAtCell(column, row) ? 1 : 0;
  }
  EXPECT_EQ(masked, 3);
  // Off every grid, the masks only go.
  mState.maskFootprint(5.0f, 5.0f, launcher);
  masked = 0;
  for (int column = 0; column < grid->getArrayWidth(); ++column) {
    for (int row = 0; row < grid->getArrayHeight(); ++row) masked += grid->isMaskedAtCell(column, row) ? 1 : 0;
  }
  EXPECT_EQ(masked, 0);
}

TEST_F(ComponentScreenTest, ResetEmptiesTheVehicleAndKeepsTheGrids) {
  PhysicalProxy radar = physical("Radar", "Radar1");
  ASSERT_TRUE(mState.placeComponent(0.025f, 0.025f, radar));
  wireTimerTo(radar.getID());
  mState.setDebugging(true);
  mState.setValid();
  // The arguments end up as what the vehicle extends, its name and its description. Components,
  // wires and the debugging flag go, while the grid list and the chassis model stay.
  EXPECT_TRUE(mState.resetVehicle("HoverL", "Scout", "d"));
  EXPECT_TRUE(mState.isDirty());
  EXPECT_EQ(mState.getExtends(), "HoverL");
  EXPECT_EQ(mState.getName(), "Scout");
  EXPECT_EQ(mState.getDescription(), "d");
  EXPECT_FALSE(mState.isDebugging());
  EXPECT_EQ(mState.getComponentCount(), 0);
  EXPECT_EQ(mState.getWireCount(), 0);
  EXPECT_EQ(mState.getGridList().size(), 1);
  EXPECT_EQ(mState.getChassisModel(), "HoverL");
  // The cell the radar stood on must be free again; an emptied component list alone would not show
  // that.
  EXPECT_TRUE(mState.canPlaceComponent(0.025f, 0.025f, radar));
}

TEST_F(ComponentScreenTest, UniqueNamesCountUpTheTrailingNumber) {
  struct Case {
    std::set<std::string> taken;
    std::string wanted;
    std::string result;
  };
  // A free name is returned as it is, and case matters, so "wire" does not block "Wire". Otherwise
  // the trailing number counts up: with "Wire" and "Wire1" taken the result is "Wire2". "Car007"
  // becomes "Car8" without its zeros, and "Car1000" gets "_1" appended instead of becoming
  // "Car1001".
  const Case cases[] = {
      {{"Wire1"}, "Wire", "Wire"},         {{"Wire", "Wire1"}, "Wire", "Wire2"}, {{"Car2"}, "Car2", "Car3"},
      {{"Car007"}, "Car007", "Car8"},      {{"Car1000"}, "Car1000", "Car1000_1"}, {{"wire"}, "Wire", "Wire"},
  };
  for (const Case& c : cases) EXPECT_EQ(mState.makeUniqueName(c.taken, c.wanted), c.result) << c.wanted;
  // The vehicle has no Timer yet, but the bare class name is still not given out as a component
  // name.
  EXPECT_EQ(mState.makeUniqueComponentName("Timer", "Timer"), "Timer1");
}

TEST_F(ComponentScreenTest, VehicleNamesAvoidStoredVehiclesAndClasses) {
  // Folders the asset tree has not indexed are listed from the files below
  // the preferences and data folders.
  mHost.mUser = "ann";
  AssetTree::getInstance()->setProgramDirectory(".");
  const std::string prefs = vesk_getprefsdir();
  // One file for each kind of name that must be avoided: the user's own vehicle, a component class
  // and a vehicle outside the user folders.
  for (const char* name : {"Vehicles/ann/Scout.vmf", "Components/Physical/Radar.vmf", "Vehicles/HoverL.vmf"}) {
    const std::filesystem::path path = std::filesystem::path(prefs) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path.string()) << "class";
  }
  EXPECT_EQ(mState.makeUniqueVehicleName({}, "Scout"), "Scout1");
  EXPECT_EQ(mState.makeUniqueVehicleName({}, "Radar"), "Radar1");
  EXPECT_EQ(mState.makeUniqueVehicleName({}, "HoverL"), "HoverL1");
  // "Buggy" has no file, so only the set passed in makes it taken.
  EXPECT_EQ(mState.makeUniqueVehicleName({"Buggy"}, "Buggy"), "Buggy1");
  EXPECT_EQ(mState.makeUniqueVehicleName({}, "Buggy"), "Buggy");
  // Made names keep within the limit, the number that makes them unique
  // included.
  const std::string longest(kMaxVehicleNameLength, 'v');
  // The name is first cut to the limit. If that is taken, one character is given up to make room
  // for a digit, and the shortened name is used if free. If it is taken too, "1" is added, which
  // brings the name back to exactly the limit.
  EXPECT_EQ(mState.makeUniqueVehicleName({}, longest + "_HoverS"), longest);
  EXPECT_EQ(mState.makeUniqueVehicleName({longest}, longest + "_HoverS"), longest.substr(1));
  EXPECT_EQ(mState.makeUniqueVehicleName({longest, longest.substr(1)}, longest), longest.substr(1) + "1");
  EXPECT_EQ(mState.makeUniqueVehicleName({"Scout9"}, "Scout9"), "Scout10");
}

TEST_F(ComponentScreenTest, NewVehicleNamesLongerThanTheLimitAreRefused) {
  mHost.mUser = "ann";
  WiringState state;
  state.resetVehicle("HoverS", "Scout", "");
  // One character over the limit is refused, not shortened as made names are, and the vehicle
  // keeps its old name.
  EXPECT_FALSE(state.renameVehicle(std::string(kMaxVehicleNameLength + 1, 'n')));
  EXPECT_FALSE(state.copyVehicle(std::string(kMaxVehicleNameLength + 1, 'n')));
  EXPECT_EQ(state.getName(), "Scout");
}

}  // namespace
}  // namespace qvtest
