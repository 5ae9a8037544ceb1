/*
 * Runs scenarios and vehicles through their whole life and reads the log to see which scripted
 * methods were reported as missing. The plan's settings decide which parts a vehicle gets, and the
 * bare and the full scenario give the two sides: methods left out, and methods defined. Optional
 * ones must be skipped without a line, while the required limits still leave one.
 */
#include "VehicleTest.h"

#include "support/LogCapture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The world's own arena, freed after each test.
class OptionalMethods : public worldtest::VehicleTest {
protected:
  void TearDown() override {
    // The world goes first, while what the base fixture set up is still there.
    World::Free();
    VehicleTest::TearDown();
  }
};

// The log lines that name the method as not found.
std::vector<std::string> notFound(const qvtest::LogCapture& log, const std::string& method) {
  std::vector<std::string> found;
  for (const std::string& line : log.lines()) {
    // The closing bracket belongs to the pattern, so getWeight does not match a line about
    // getWeightLimit.
    if (line.find("callMethod(" + method + "): Method not found") != std::string::npos) found.push_back(line);
  }
  return found;
}

TEST_F(OptionalMethods, AClassThatLeavesOutAnOptionalMethodIsSkippedQuietly) {
  // A scenario that defines nothing, chosen, built and run; a vehicle with a
  // part that defines nothing but its model, loaded and destroyed.
  qvtest::LogCapture log("ewi");
  World& world = *World::getInstance();
  world.selectScenario(kBareScenario);
  Arena& arena = *world.getArena();
  EXPECT_TRUE(arena.loadComponents());
  EXPECT_EQ(arena.getStatus(), "No status available.");
  plan().settings = {{"guns", 0}, {"plain", 1}};
  const ObjectID id = arena.loadVehicle(kRover, 1, 0);
  ASSERT_NE(id, 0) << log.text();
  ASSERT_EQ(vehicleOf(id)->getComponents().size(), 1u);
  // The one part has no getWeight, so it counts as 0.
  EXPECT_EQ(vehicleOf(id)->ComponentHolder::getTotalWeight(), 0.0f);
  // The vehicle is destroyed before the log is read, because VehicleDead is looked for at its
  // death.
  EXPECT_TRUE(DeleteObject(id));

  const char* const optional[] = {"getTitle",          "getDescription",         "getRoomSelectorString",
                                  "getSkyBoxName",     "getTrackSelectorString", "getPortalSelectorString",
                                  "getPreviewRail",    "makeCurrent",            "loadComponents",
                                  "getStatus",         "getWeight",              "getPointCost",
                                  "gotMountedPosition", "setComponentID",        "VehicleDead"};
  for (const char* method : optional) EXPECT_EQ(notFound(log, method), std::vector<std::string>{}) << method;
  // The limits are required: their absence is still logged.
  for (const char* method : {"getPointLimit", "getWeightLimit"}) {
    EXPECT_EQ(notFound(log, method).size(), 1u) << method << "\n" << log.text();
  }
  EXPECT_TRUE(log.contains("Couldn't find function called getPointLimit() in scenario")) << log.text();
}

TEST_F(OptionalMethods, AMethodTheClassDefinesIsStillCalled) {
  World& world = *World::getInstance();
  world.selectScenario(kFullScenario);
  EXPECT_EQ(world.getArena()->getDescription(), "Two rooms and a door.");
  plan().settings = {{"guns", 2}, {"gunWeight", 10}, {"gunPoints", 1}};
  const ObjectID id = world.getArena()->loadVehicle(kRover, 1, 0);
  ASSERT_NE(id, 0);
  // Two guns of weight 10 give 20, and the holder reports a thousandth of that, 0.02.
  EXPECT_FLOAT_EQ(vehicleOf(id)->ComponentHolder::getTotalWeight(), 0.02f);
  EXPECT_TRUE(DeleteObject(id));
  EXPECT_EQ(plan().deaths.size(), 2u) << "each gun heard its vehicle die";
}

}  // namespace
