// The Scout vehicle, built through the component and wiring screens'
// interfaces, saved with the game's code-generation template, and compared
// byte for byte with the golden document and source. Its own executable,
// so that component and wire IDs start at 1.

#include "WiringStateSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace qvtest {
namespace {

constexpr int32_t kFixedCTime = 1234;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string golden(const std::string& name) { return readFile(std::string(QV_WIRING_GOLDEN_DIR) + "/" + name); }

class GoldenVehicleTest : public WiringStateTest {
protected:
  void SetUp() override {
    WiringStateTest::SetUp();
    mFiles.write("text/codegen.mac", readFile(QV_CODEGEN_TEMPLATE));
    mHost.mUser = "ann";
    mCatalog.addPhysical("Radar", 0.05f, 0.05f, "range/f/s/40/0/100 bearing/f/r scan/n/n", "TargetFound TargetLost",
                         5);
    mCatalog.addPhysical("RocketLauncher", 0.15f, 0.05f, "aim/f/n", "", 5);
    addLogic("Timer", "period/f/s/1/0.1/10", "Tick");
  }

  PhysicalProxy physical(const std::string& className, const std::string& name, char facing) {
    PhysicalProxy proxy(*mCatalog.findPhysicalProxy(className));
    proxy.assignNewID();
    proxy.setName(name);
    proxy.setFacing(facing);
    return proxy;
  }

  LogicalWire* wire(WiringState& state, int source, int dest, int type, const std::string& name) {
    LogicalWire* made = state.addWire(source, dest, type);
    made->setName(name);
    made->setCTime(kFixedCTime);
    return made;
  }

  // Scout as the screens build it.
  void buildScout(WiringState& state) {
    state.setGridList(makeGrid(0.3f, 0.2f));
    state.setChassisModel("HoverL");
    state.resetVehicle("HoverL", "Scout", "Seeks and \"shoots\"");
    PhysicalProxy radar = physical("Radar", "Radar1", 'n');
    radar.findProperty("range")->setInitialValue("60", true);
    ASSERT_TRUE(state.canPlaceComponent(0.01f, 0.01f, radar));
    ASSERT_TRUE(state.placeComponent(0.01f, 0.01f, radar));
    PhysicalProxy launcher = physical("RocketLauncher", "Launcher1", 'e');
    ASSERT_TRUE(state.placeComponent(-0.075f, 0.025f, launcher));
    LogicalProxy* clock = addComponent(state, "Timer");
    ASSERT_NE(clock, nullptr);
    clock->setName("Clock1");
    clock->findProperty("period")->setInitialValue("0.5", true);
    const int radarID = state.getPlacedComponent(0)->getID();
    const int launcherID = state.getPlacedComponent(1)->getID();
    const int clockID = clock->getID();
    LogicalWire* fire = wire(state, clockID, radarID, 's', "Wire1");
    ASSERT_TRUE(fire->setSourceEvent("Tick"));
    ASSERT_TRUE(fire->setDestProp("scan"));
    LogicalWire* copy = wire(state, radarID, launcherID, 'c', "Wire2");
    ASSERT_TRUE(copy->setSourceEvent("TargetFound"));
    ASSERT_TRUE(copy->setSourceProp("bearing"));
    ASSERT_TRUE(copy->setDestProp("aim"));
    LogicalWire* set = wire(state, radarID, launcherID, 's', "Wire3");
    ASSERT_TRUE(set->setSourceEvent("TargetLost"));
    ASSERT_TRUE(set->setDestProp("aim"));
    set->setValue("0");
  }
};

TEST_F(GoldenVehicleTest, ScoutIsWrittenAsTheGoldenDocumentAndSource) {
  WiringState stateObject;
  WiringState* state = &stateObject;
  buildScout(*state);
  const PhysicalProxy* radar = state->getPlacedComponent(0);
  ASSERT_NE(radar, nullptr);
  EXPECT_FLOAT_EQ(radar->getX(), 0.025f);
  EXPECT_FLOAT_EQ(radar->getY(), 0.025f);
  std::string errors;
  EXPECT_TRUE(state->save(errors)) << errors << mLog.text();
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.wst"), golden("Scout.wst"));
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.ice"), golden("Scout.ice"));

  // A fresh state reads the golden document and writes the same source.
  mFiles.write("Vehicles/ann/Scout.wst", golden("Scout.wst"));
  mFiles.write("Vehicles/ann/Scout.ice", "");
  WiringState rereadObject;
  WiringState* reread = &rereadObject;
  ASSERT_TRUE(reread->loadVehicle("Scout", errors)) << errors;
  reread->setDirty(true);
  EXPECT_TRUE(reread->save(errors)) << errors;
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.ice"), golden("Scout.ice"));
}

}  // namespace
}  // namespace qvtest
