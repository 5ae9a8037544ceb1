#include "WorldScript.h"

#include "system/RadarFinderFunctor.h"
#include "system/SystemRadar.h"
#include "util/Angles.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A radar component sweeping from the origin out to 10.
const char kScanner[] =
    "class Scanner extends PhysicalComponent\n"
    "  inner as integer\n"
    "  sub init(system as PhysicalComponentSystemObject)\n"
    "    call super.init(system)\n"
    "  end sub\n"
    "  function scan(angle as float, width as float, me as integer) as integer\n"
    "    p as Point\n"
    "    p = new Point()\n"
    "    scan = system.scanRadar(p, angle, 10.0, width, me)\n"
    "  end function\n"
    "  sub onSeen()\n"
    "    p as Point\n"
    "    p = new Point()\n"
    "    inner = system.scanRadar(p, 180.0, 10.0, 40.0, 0)\n"
    "  end sub\n"
    "  sub watch(id as integer)\n"
    "    h as handler\n"
    "    h = this.onSeen\n"
    "    call system.registerNamedHandler(\"radar\", id, h)\n"
    "  end sub\n"
    "  function innerFound() as integer\n"
    "    innerFound = inner\n"
    "  end function\n"
    "  function nextFind() as integer\n"
    "    nextFind = system.radarGetNextID()\n"
    "  end function\n"
    "end class\n";

class RadarBuiltins : public qvtest::WorldScript {
protected:
  void SetUp() override {
    WorldScript::SetUp();
    SystemRadar::reset();
    scanner = folder.compile("Components/Physical/Scanner.ice", kScanner);
    ASSERT_FALSE(scanner.empty());
  }
  void TearDown() override {
    SystemRadar::reset();
    WorldScript::TearDown();
  }
  // A mover standing at the bearing (degrees) and distance from the origin.
  ObjectID moverAt(float degrees, float distance) {
    Moving* made = nullptr;
    const ObjectID id = addMoving(&made);
    const float radians = math::degToRad(degrees);
    made->setPosition(math::Position(math::Point(distance * std::cos(radians), distance * std::sin(radians), 0.0f),
                                     math::Vector::FORWARD, math::Vector::UP));
    return id;
  }
  std::vector<ObjectID> found(RadarFinderFunctor& finder) {
    ObjectPool::forEachMoving(finder);
    std::vector<ObjectID> ids;
    for (const auto& find : finder.getFinds()) ids.push_back(find.id);
    return ids;
  }

  std::string scanner;
};

}  // namespace

TEST_F(RadarBuiltins, ABeamAcrossTheXAxisWrapsItsBearingsAndExcludesItsEdges) {
  const ObjectID at5 = moverAt(5.0f, 4.0f);
  const ObjectID at355 = moverAt(355.0f, 4.0f);
  moverAt(10.0f, 4.0f);   // on the upper edge
  moverAt(180.0f, 4.0f);  // behind
  moverAt(0.0f, 12.0f);   // beyond the range
  // The scenario's owner stands on the centre; it scans.
  RadarFinderFunctor finder(math::Point(0, 0, 0), math::degToRad(350.0f), 10.0f, math::degToRad(40.0f), ownerID);
  EXPECT_NEAR(finder.getLowerBound(), 5.7596f, 1e-4f);
  EXPECT_NEAR(finder.getUpperBound(), 6.4577f, 1e-4f);
  EXPECT_EQ(found(finder), (std::vector<ObjectID>{at5, at355}));
}

TEST_F(RadarBuiltins, HeadingsOfAnySizeComeIntoTheFirstTurn) {
  for (float heading : {-1.0f, 7.0f, 1e6f, 1e30f, -1e30f}) {
    RadarFinderFunctor finder(math::Point(0, 0, 0), heading, 1.0f, 0.1f, 0);
    EXPECT_GE(finder.getHeading(), 0.0f) << heading;
    EXPECT_LE(finder.getHeading(), RadarFinderFunctor::kTurn) << heading;
  }
  RadarFinderFunctor turn(math::Point(0, 0, 0), RadarFinderFunctor::kTurn, 1.0f, 0.1f, 0);
  EXPECT_EQ(turn.getHeading(), RadarFinderFunctor::kTurn) << "a whole turn itself stays";
}

TEST_F(RadarBuiltins, AScanFindsNearestFirstSkipsTheScannerAndIsReadUntilItRunsOut) {
  const ObjectID self = ownerID;  // a mover on the centre, bearing 0
  const ObjectID far = moverAt(2.0f, 3.0f);
  const ObjectID near = moverAt(-2.0f, 1.0f);
  qvtest::TestMachine radar;
  load(radar, scanner, "PhysicalComponentSystemObject", self);
  EXPECT_EQ(callOn<int>(radar, "scan", 0.0f, 40.0f, static_cast<int>(self)), 1);
  EXPECT_EQ(callOn<int>(radar, "nextFind"), static_cast<int>(near));
  EXPECT_EQ(callOn<int>(radar, "nextFind"), static_cast<int>(far));
  EXPECT_EQ(callOn<int>(radar, "nextFind"), 0);
  EXPECT_EQ(callOn<int>(radar, "nextFind"), 0);

  // Not the scanner: the object on the centre is seen at bearing 0.
  EXPECT_EQ(callOn<int>(radar, "scan", 0.0f, 40.0f, 0), 1);
  EXPECT_EQ(callOn<int>(radar, "nextFind"), static_cast<int>(self));
  // Facing away there is nothing; a width of 0 scans a 1-degree beam.
  EXPECT_EQ(callOn<int>(radar, "scan", 180.0f, 0.0f, static_cast<int>(self)), 0);
  EXPECT_EQ(callOn<int>(radar, "nextFind"), 0);
  EXPECT_EQ(callOn<int>(radar, "scan", 2.0f, 0.0f, static_cast<int>(self)), 1);
  EXPECT_EQ(callOn<int>(radar, "nextFind"), static_cast<int>(far));
  // An angle that is not a number finds nothing.
  EXPECT_EQ(callOn<int>(radar, "scan", std::numeric_limits<float>::quiet_NaN(), 40.0f, 0), 0);
  EXPECT_EQ(callOn<int>(radar, "nextFind"), 0);
  EXPECT_EQ(callOn<int>(radar, "scan", std::numeric_limits<float>::infinity(), 40.0f, 0), 0);
}

TEST_F(RadarBuiltins, AScanStartedByARadarHandlerLeavesTheOuterScansFindsToBeRead) {
  const ObjectID seen = moverAt(0.0f, 1.0f);
  moverAt(180.0f, 2.0f);  // only the inner scan, facing away, sees it
  qvtest::TestMachine radar;
  load(radar, scanner, "PhysicalComponentSystemObject", ownerID);
  runOn(radar, "watch", static_cast<int>(seen));
  EXPECT_EQ(callOn<int>(radar, "scan", 0.0f, 40.0f, static_cast<int>(ownerID)), 1);
  EXPECT_EQ(callOn<int>(radar, "innerFound"), 1) << "the handler scanned during the sweep";
  EXPECT_EQ(callOn<int>(radar, "nextFind"), static_cast<int>(seen)) << "the outer scan's finds";
  EXPECT_EQ(callOn<int>(radar, "nextFind"), 0);
}
