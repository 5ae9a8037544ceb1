#include "WorldScript.h"

#include "system/RadarFinderFunctor.h"
#include "system/SystemRadar.h"
#include "util/Angles.h"
#include "world/Moving.h"
#include "world/MovingGrid.h"
#include "world/ObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// A crowded arena: movers bunched in a hall, along the corridor joining it
// to a second room, on the borders between them (whole and half units,
// where grid cells meet), on one spot together, far out, and a few whose
// places are not finite numbers.
struct Placement {
  float x, y;
};
const Placement kCrowd[] = {
    // The hall, 0..20 by 0..20.
    {1, 1}, {5, 5}, {5, 5}, {10, 10}, {19.5f, 3}, {12.25f, 17.75f}, {0, 20}, {20, 0}, {20, 20}, {3, 14},
    // The corridor, 20..40 along y = 10, and its doorways.
    {20, 10}, {24, 10}, {28, 9.5f}, {32, 10.5f}, {36, 10}, {40, 10},
    // The second room, 40..60 by 0..20, and its far wall.
    {41, 1}, {44, 19}, {50, 10}, {55.5f, 4.5f}, {60, 20}, {60, 0}, {59.999f, 10.001f},
    // Below the hall and beyond everything.
    {10, -30}, {-25, -25}, {300, 300}, {-1e6f, 1e6f},
    // Not finite numbers.
    {std::numeric_limits<float>::quiet_NaN(), 5}, {5, std::numeric_limits<float>::infinity()},
    {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()},
};

// A sweep: centre, heading and width in degrees, range.
struct Sweep {
  float x, y, heading, width, range;
};
const Sweep kSweeps[] = {
    {10, 10, 0, 120, 60},     // over everything near
    {10, 10, 90, 40, 8},      // the hall's middle, up
    {20, 10, 180, 180, 5},    // from the doorway into the hall
    {30, 10, 0, 180, 10},     // along the corridor
    {30, 10, 180, 180, 10},   // back along it
    {50, 10, 45, 120, 14.2f}, // the second room's corner
    {5, 5, 0, 180, 0},        // a range of 0 on two movers' spot
    {5, 5, 270, 90, 7.0710678f},  // exactly to the hall's corner movers
    {0, 0, 45, 60, 28.284271f},   // hall corner to corner
    {60, 20, 225, 90, 20},    // from a room's far corner
    {10, -30, 90, 30, 40},    // from below the hall
    {10, 10, 0, 120, -12},    // a negative range reaches as far as its size
    {10, 10, 0, 180, 1e30f},  // a range beyond every mover
    {10, 10, 0, 180, std::numeric_limits<float>::infinity()},
    {10, 10, 0, 180, std::numeric_limits<float>::quiet_NaN()},
    {std::numeric_limits<float>::quiet_NaN(), 10, 0, 180, 10},
    {1e6f, -1e6f, 135, 180, 5e6f},
};

std::vector<RadarFinderFunctor::Find> sweepFinds(const Sweep& s, ObjectID scanner, MovingGrid* grid) {
  RadarFinderFunctor finder(math::Point(s.x, s.y, 0), math::degToRad(s.heading), s.range, math::degToRad(s.width),
                            scanner);
  if (grid != nullptr) {
    grid->walkNear(s.x, s.y, s.range, finder, [&finder] { return finder.ranHandlers(); });
  } else {
    ObjectPool::forEachMoving(finder);
  }
  return finder.getFinds();
}

}  // namespace

// The sweep through the grid finds exactly what the sweep over every mover
// finds, in the same order and at the same distances, for every sweep over
// the crowd; and the grid is kept while nothing moves.
TEST_F(RadarBuiltins, TheGridSweepFindsWhatTheSweepOverEveryMoverFinds) {
  std::vector<Moving*> crowd;
  for (const Placement& p : kCrowd) {
    Moving* made = nullptr;
    addMoving(&made);
    made->setPosition(math::Position(math::Point(p.x, p.y, 0.0f), math::Vector::FORWARD, math::Vector::UP));
    crowd.push_back(made);
  }
  MovingGrid grid;
  size_t found = 0;
  for (int round = 0; round < 2; ++round) {
    for (const Sweep& sweep : kSweeps) {
      const auto all = sweepFinds(sweep, crowd[3]->getID(), nullptr);
      const auto near = sweepFinds(sweep, crowd[3]->getID(), &grid);
      ASSERT_EQ(near.size(), all.size()) << "sweep from " << sweep.x << " " << sweep.y << " range " << sweep.range;
      for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(near[i].id, all[i].id) << "find " << i << " of the sweep from " << sweep.x << " " << sweep.y;
        EXPECT_EQ(near[i].distanceSquared, all[i].distanceSquared);
      }
      found += all.size();
    }
    // The crowd moves on: the grid sees it.
    for (Moving* mover : crowd) {
      math::Position at = mover->getPosition();
      at.point().x += 7.5f;
      at.point().y -= 2.5f;
      mover->setPosition(at);
    }
  }
  EXPECT_GT(found, 40u) << "the sweeps find plenty";
  EXPECT_EQ(grid.builds(), 2u) << "made once for each place of the crowd";

  // Some of the crowd leave, a new mover comes: the grid follows the list.
  for (size_t leaving : {0, 12}) {
    ObjectPool::removeObject(crowd[leaving]->getID(), true);
    crowd.erase(crowd.begin() + static_cast<long>(leaving));
  }
  Moving* late = nullptr;
  addMoving(&late);
  late->setPosition(math::Position(math::Point(12, 12, 0), math::Vector::FORWARD, math::Vector::UP));
  for (const Sweep& sweep : kSweeps) {
    const auto all = sweepFinds(sweep, 0, nullptr);
    const auto near = sweepFinds(sweep, 0, &grid);
    ASSERT_EQ(near.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(near[i].id, all[i].id);
  }
  // Without an arena the grid spans the movers: those far out stretch it.
  for (Moving* mover : crowd) {
    if (std::fabs(mover->getPosition().point().x) > 100.0f) ObjectPool::removeObject(mover->getID(), true);
  }
  std::vector<ObjectID> offered;
  grid.query(10, 10, 8, offered);
  EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
  EXPECT_LT(offered.size(), crowd.size() / 2) << "a short sweep is offered the movers near it only";
}

namespace {

// A walk that, on meeting the first mover, moves the second one next to the
// centre and deletes the third: what a radar handler may do.
class Mover : public UnaryObjectFunctor<Moving> {
public:
  Mover(Moving* trigger, Moving* brought, ObjectID doomed) : mTrigger(trigger), mBrought(brought), mDoomed(doomed) {}
  using UnaryObjectFunctor<Moving>::operator();
  void operator()(ObjectID id, Moving* object) override {
    const math::Point at = object->getPosition().point();
    if (std::hypot(at.x, at.y) < 5.0f) visited.push_back(id);
    if (object == mTrigger && !disturbed) {
      mBrought->setPosition(math::Position(math::Point(1, 1, 0), math::Vector::FORWARD, math::Vector::UP));
      ObjectPool::removeObject(mDoomed, true);
      disturbed = true;
    }
  }
  std::vector<ObjectID> visited;
  bool disturbed = false;

private:
  Moving* mTrigger;
  Moving* mBrought;
  ObjectID mDoomed;
};

}  // namespace

// A visit that moves and deletes movers sends the rest of the walk over the
// list as it is then, as the walk over every mover goes.
TEST_F(RadarBuiltins, AGridWalkDisturbedByAVisitGoesOnAsTheWholeWalk) {
  std::vector<std::vector<ObjectID>> seen;
  std::vector<ObjectID> made;
  auto at = [this, &made](float x, float y) {
    Moving* mover = nullptr;
    made.push_back(addMoving(&mover));
    mover->setPosition(math::Position(math::Point(x, y, 0), math::Vector::FORWARD, math::Vector::UP));
    return mover;
  };
  for (bool throughGrid : {false, true}) {
    for (ObjectID id : made) ObjectPool::removeObject(id, true);
    made.clear();
    Moving* trigger = at(0, 1);
    Moving* brought = at(200, 200);
    Moving* doomed = at(2, 0);
    for (int i = 0; i < 20; ++i) at(i % 2 ? 3.0f : 100.0f + i, 0.5f * i);
    Mover walk(trigger, brought, doomed->getID());
    if (throughGrid) {
      MovingGrid grid;
      grid.walkNear(0, 0, 5, walk, [&walk] { return walk.disturbed; });
    } else {
      ObjectPool::forEachMoving(walk);
    }
    EXPECT_TRUE(walk.disturbed);
    // Which of the movers made (by the order they were made in) were met.
    std::vector<ObjectID> met;
    for (ObjectID id : walk.visited) met.push_back(id == ownerID ? -1 : std::find(made.begin(), made.end(), id) - made.begin());
    seen.push_back(met);
  }
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_GE(seen[0].size(), 3u) << "the mover brought near is met, the deleted one is not";
}

// The quick test of the plainly inside and outside never decides otherwise
// than the bearing: beams of every width the scans use, headed anywhere
// (the x axis and a whole turn too), against directions all round, just
// inside and outside each edge, along the axis and at every distance.
TEST_F(RadarBuiltins, TheQuickBeamTestDecidesAsTheBearingDoes) {
  uint32_t seed = 69;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  int inside = 0, outside = 0;
  const float widths[] = {1.0f, 2.0f, 30.0f, 89.9f, 120.0f, 179.0f, 180.0f};
  const float headings[] = {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, 359.99f, 360.0f, -30.0f, 720.5f};
  for (float width : widths) {
    for (float heading : headings) {
      const RadarFinderFunctor beam(math::Point(0, 0, 0), math::degToRad(heading), 100.0f, math::degToRad(width), 0);
      std::vector<float> directions;
      for (int i = 0; i < 200; ++i) directions.push_back(next(0.0f, 6.2832f));
      for (float edge : {beam.getLowerBound(), beam.getUpperBound(), beam.getHeading()}) {
        for (float off : {0.0f, 1e-6f, -1e-6f, 1e-4f, -1e-4f, 0.005f, -0.005f, 0.0101f, -0.0101f, 0.02f, -0.02f}) {
          directions.push_back(edge + off);
        }
      }
      for (float direction : directions) {
        for (float distance : {0.0011f, 0.5f, 3.0f, 47.0f, 99.0f, 1e6f, 1e19f, 1e20f}) {
          const float dx = distance * std::cos(direction);
          const float dy = distance * std::sin(direction);
          const float h = std::sqrt(dx * dx + dy * dy);
          const bool quick = beam.inBeam(dx, dy, h);
          ASSERT_EQ(quick, beam.inBeamByBearing(dx, dy, h))
              << "beam " << heading << " wide " << width << " direction " << direction << " at " << distance;
          (quick ? inside : outside) += 1;
        }
      }
    }
  }
  EXPECT_GT(inside, 1000);
  EXPECT_GT(outside, 1000);
}
