// The game's arena as the build made it, loaded through the world: its
// rooms under their codes, the portals between them, the door, the start
// markers, the track and the sky box, with nothing to complain about.

#include "ArenaFolder.h"
#include "DocPages.h"
#include "TestClock.h"

#include "app/GameState.h"
#include "graphics/Room.h"
#include "support/LogCapture.h"
#include "util/Box.h"
#include "util/NamedValueTable.h"
#include "world/Arena.h"
#include "world/CollisionData.h"
#include "world/Door.h"
#include "graphics/EngineClock.h"
#include "world/FourWheel.h"
#include "world/Hovercraft.h"
#include "world/MoverAndVisiblesCollisionTester.h"
#include "world/Vehicle.h"
#include "support/WorldFrame.h"
#include "world/ObjectPool.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

class ArenaContent : public testing::Test {
protected:
  void SetUp() override {
    namedFlags().set("freezeCam", false);
    namedFlags().set("drawClipVolumes", false);
    namedFlags().set("fillClipVolumes", false);
    // No window: textures are read, and would go to GL once there was one.
    namedFlags().set("haveOpenGLContext", false);
  }
  void TearDown() override {
    World::Free();
    ObjectPool::cleanup();
  }
  // Loads the arena as the world does and answers it.
  Arena& load() {
    EXPECT_NE(World::getInstance()->loadArena(arenatest::kScenario), 0);
    Arena* arena = World::getInstance()->getArena();
    EXPECT_NE(arena, nullptr);
    return *arena;
  }
  // The rooms the visibility pass finds from a camera at the point, looking
  // along the direction.
  static std::vector<bool> seenFrom(Arena& arena, const math::Point& eye, const math::Vector& forward) {
    Camera camera = World::getInstance()->getCamera();
    camera.setPosition(math::Position(eye, forward, math::Vector::UP));
    World::getInstance()->setCamera(camera);
    arena.doVisibility();
    std::vector<bool> seen;
    for (int i = 0; i < arena.getRoomCount(); ++i) seen.push_back(arena.getRoom(i)->isVisible());
    return seen;
  }

  arenatest::ArenaFolder folder;
};

// No line of the log may speak of a bad or missing file or a failed check.
void expectQuietLog(const qvtest::LogCapture& log) {
  EXPECT_EQ(log.text(), "");
  for (const char* bad : {"CORRUPTED ASSET?", "MISSING ASSET?", "Assert", "ssertion"}) {
    EXPECT_FALSE(log.contains(bad)) << bad;
  }
}

}  // namespace

TEST_F(ArenaContent, EveryRoomLoadsUnderItsCodeAndThePortalsJoinThem) {
  qvtest::LogCapture log("ew");
  Arena& arena = load();
  EXPECT_EQ(arena.getTitle(), "The arena");
  ASSERT_EQ(arena.getRoomCount(), 3);
  const std::vector<std::string> codes = {"AA", "CO", "DK"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(arena.getRoom(i)->getLetterCode(), codes[static_cast<size_t>(i)]);
    EXPECT_EQ(arena.findRoomIndex(codes[static_cast<size_t>(i)]), i) << "the top group is named by the code";
  }
  EXPECT_TRUE(GameState::hasSkybox());
  ASSERT_EQ(arena.getTrackModels().size(), 1u);
  EXPECT_EQ(arena.getTrackRooms()[0], 0) << "the ring lies in the hall";

  struct Join {
    const char* portal;
    int from;
    int to;
  };
  const Join joins[] = {{"P_AA_CO_1", 0, 1}, {"P_CO_DK_1", 1, 2}};
  ASSERT_EQ(arena.getPortalCount(), 2);
  for (const Join& join : joins) {
    SCOPED_TRACE(join.portal);
    int handle = -1;
    for (int h = 0; h < arena.getPortalCount(); ++h) {
      if (arena.getPortal(h)->getName() == join.portal) handle = h;
    }
    ASSERT_NE(handle, -1);
    const Portal& portal = *arena.getPortal(handle);
    EXPECT_EQ(portal.getRoomHandle(0), join.from);
    EXPECT_EQ(portal.getRoomHandle(1), join.to);
    EXPECT_EQ(portal.getShape().getNumQuads(), 1);
    EXPECT_TRUE(portal.isOpen());
    const std::vector<int>& from = arena.getRoom(join.from)->getPortalHandles();
    const std::vector<int>& to = arena.getRoom(join.to)->getPortalHandles();
    EXPECT_NE(std::find(from.begin(), from.end(), handle), from.end());
    EXPECT_NE(std::find(to.begin(), to.end(), handle), to.end());
  }
  EXPECT_EQ(arena.getRoom(0)->getPortalHandles().size(), 1u);
  EXPECT_EQ(arena.getRoom(1)->getPortalHandles().size(), 2u);
  EXPECT_EQ(arena.getRoom(2)->getPortalHandles().size(), 1u);

  // Looking from the hall's west end down the corridor, the pass reaches
  // the dock through both portals; looking west it stays in the hall.
  EXPECT_EQ(seenFrom(arena, math::Point(-25, 0, 2), math::Vector(1, 0, 0)), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(seenFrom(arena, math::Point(-10, 0, 2), math::Vector(-1, 0, 0)), (std::vector<bool>{true, false, false}));
  expectQuietLog(log);
}

TEST_F(ArenaContent, RoomsShadowsAndBoundariesCoverTheFloorAndNothingElse) {
  Arena& arena = load();
  struct Spot {
    float x, y;
    int room;       // the room whose floor it is, -1 for none
    bool inside;    // inside the walls
  };
  const Spot spots[] = {
      {-29, -19, 0, true}, {0, 0, 0, true},     {29.5f, 19, 0, true}, {33, 3.5f, 1, true}, {43.5f, -3.5f, 1, true},
      {56, 0, 2, true},    {45, 14.5f, 2, true}, {62, -14, 2, true},
      {-31, 0, -1, false}, {0, 21, -1, false},   {37, 6, -1, false},  {37, -5, -1, false}, {70, 0, -1, false},
      // The cargo stacked in the dock's corners is solid.
      {66, -13, 2, false}, {66, 13, 2, false},
  };
  for (const Spot& spot : spots) {
    const math::Point point(spot.x, spot.y, 0.5f);
    EXPECT_EQ(arena.roomContaining(point), spot.room) << spot.x << ", " << spot.y;
    EXPECT_EQ(arena.isInsideArena(point), spot.inside) << spot.x << ", " << spot.y;
  }
}

TEST_F(ArenaContent, VehiclesMeetTheWallsButDriveThroughTheOpenings) {
  Arena& arena = load();
  // A vehicle-sized object (2 by 2) at a place, counted in the room its
  // centre is in, as the visibility pass counts it.
  struct Place {
    float x, y;
    bool hits;
    float normalX, normalY;  // the push away from the wall, when it hits
  };
  const Place places[] = {
      {0, 0, false, 0, 0},        {-22, 0, false, 0, 0},      {22, 0, false, 0, 0},
      {0, -19.5f, true, 0, 1},    {0, 19.5f, true, 0, -1},    {-29.5f, 0, true, 1, 0},
      {29.5f, 10, true, -1, 0},   {29.5f, 0, false, 0, 0},    {30.5f, 0, false, 0, 0},
      {37, 0, false, 0, 0},       {37, 3.5f, true, 0, -1},    {43.5f, 0, false, 0, 0},
      {44.5f, 0, false, 0, 0},    {56, 0, false, 0, 0},       {67.5f, 0, true, -1, 0},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(std::to_string(place.x) + ", " + std::to_string(place.y));
    Visible* object = new Visible;
    math::Box box;
    box.center = math::Point(0, 0, 0);
    for (float& half : box.halfExtent) half = 1.0f;
    box.radius = box.computeRadius();
    object->addColBox(box, nullptr);
    object->setPosition(math::Position(math::Point(place.x, place.y, 0.5f), math::Vector::FORWARD, math::Vector::UP));
    ASSERT_NE(RegisterVisible(object), 0);
    object->updateCollisionArea();
    object->setRoom(arena.roomContaining(math::Point(place.x, place.y, 0.5f)));
    ASSERT_NE(object->getRoom(), -1);
    CollisionData data;
    EXPECT_EQ(object->CollideWithArena(&arena, data), place.hits);
    if (place.hits) {
      EXPECT_NEAR(data.getNormal().x, place.normalX, 1e-3);
      EXPECT_NEAR(data.getNormal().y, place.normalY, 1e-3);
    }
    DeleteObject(object->getID());
  }
}

TEST_F(ArenaContent, TheTeamsStartAtOppositeEndsOfTheHall) {
  Arena& arena = load();
  struct Marker {
    const char* name;
    math::Point at;
  };
  const Marker markers[] = {{"Team1Start", math::Point(-22, 0, 0)},
                            {"Team2Start", math::Point(22, 0, 0)},
                            {"ArenaCentre", math::Point(0, 0, 0)},
                            {"ViewPoint", math::Point(-28, -18, 7)}};
  for (const Marker& marker : markers) {
    SCOPED_TRACE(marker.name);
    math::Box box;
    ASSERT_TRUE(arena.findSpecial(marker.name, box));
    EXPECT_NEAR(box.center.x, marker.at.x, 1e-3);
    EXPECT_NEAR(box.center.y, marker.at.y, 1e-3);
    EXPECT_NEAR(box.center.z, marker.at.z, 1e-3);
    EXPECT_EQ(arena.roomContaining(box.center), 0);
  }
  // Room for two vehicles to meet: 44 units of open floor between them,
  // inside the walls all the way, and the painted ring crossed on the way.
  for (float x = -22; x <= 22; x += 1) EXPECT_TRUE(arena.isInsideArena(math::Point(x, 0, 0.5f))) << x;
  EXPECT_TRUE(arena.isOnTrack(math::Point(-18, 0, 0)));
  EXPECT_FALSE(arena.isOnTrack(math::Point(0, 0, 0)));
}

TEST_F(ArenaContent, TheDockDoorOpensAndClosesWithItsAnimations) {
  // Every play of an animation is traced as a warning; errors there are none.
  qvtest::LogCapture log("e");
  TestClock clock;
  Arena& arena = load();
  ASSERT_EQ(arena.getDoors().size(), 1u);
  Door* record = arena.findDoor("P_CO_DK_1");
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->getPortal(), nullptr);
  Portal& portal = *record->getPortal();
  EXPECT_EQ(portal.getName(), "P_CO_DK_1") << "the door stands in the portal of its name";
  Door& drawn = dynamic_cast<Door&>(*GetVisible(record->getObjectID()));

  // Closing: the portal stays open while the panel comes down.
  ASSERT_TRUE(record->playAnimation("closeDoor"));
  drawn.drawOpaque();
  EXPECT_TRUE(portal.isOpen());
  bool closed = false;
  for (int step = 0; step < 32 * 4 && !closed; ++step) {
    clock.step();
    World::getInstance()->projectMotion();
    drawn.drawOpaque();
    closed = !portal.isOpen();
  }
  EXPECT_TRUE(closed) << "closed once the animation finished";
  EXPECT_EQ(seenFrom(arena, math::Point(32, 0, 2), math::Vector(1, 0, 0)), (std::vector<bool>{false, true, false}))
      << "the closed door hides the dock";

  // Opening: the portal opens at once, as the built-in does it.
  record->getPortal()->setOpen(true);
  ASSERT_TRUE(record->playAnimation("openDoor"));
  bool finished = false;
  for (int step = 0; step < 32 * 4 && !finished; ++step) {
    clock.step();
    World::getInstance()->projectMotion();
    finished = drawn.animationJustFinished("openDoor");
    drawn.drawOpaque();
  }
  EXPECT_TRUE(finished);
  EXPECT_TRUE(portal.isOpen());
  EXPECT_EQ(seenFrom(arena, math::Point(32, 0, 2), math::Vector(1, 0, 0)), (std::vector<bool>{false, true, true}));
  expectQuietLog(log);
}

// The author's page of the arena names rooms, markers, portals and a door:
// each is in the arena the build made, every marker at the centre the page
// gives.
TEST_F(ArenaContent, TheArenaPageNamesWhatTheArenaHas) {
  Arena& arena = load();
  const docstest::DocPage* page = nullptr;
  const std::vector<docstest::DocPage> pages = docstest::docPages();
  for (const docstest::DocPage& p : pages) {
    if (p.name == "arena.md") page = &p;
  }
  ASSERT_NE(page, nullptr) << "docs/arena.md";
  static const std::regex kCode("`([A-Za-z0-9_]+)`");
  std::string table;  // the first heading cell of the table the row is in
  int checked = 0;
  const auto expectMarker = [](Arena& in, const std::string& what, const std::string& centre) {
    math::Box box;
    ASSERT_TRUE(in.findSpecial(what, box)) << "no marker of that name";
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(centre.c_str(), "(%f, %f, %f)", &x, &y, &z), 3) << centre;
    EXPECT_NEAR(box.center.x, x, 1e-3);
    EXPECT_NEAR(box.center.y, y, 1e-3);
    EXPECT_NEAR(box.center.z, z, 1e-3);
  };
  std::vector<docstest::TableRow> trackMarkers;  // checked with the Sprint's track loaded
  for (const docstest::TableRow& row : page->tableRows()) {
    std::smatch name;
    if (row.cells.empty() || !std::regex_match(row.cells[0], name, kCode)) {
      table = row.cells.empty() ? "" : row.cells[0];
      continue;
    }
    const std::string what = name[1].str();
    SCOPED_TRACE("arena.md:" + std::to_string(row.line) + ": " + what);
    ++checked;
    if (table == "code") {
      EXPECT_GE(arena.findRoomIndex(what), 0) << "no room of that code";
    } else if (table == "marker") {
      ASSERT_GE(row.cells.size(), 3u);
      expectMarker(arena, what, row.cells[2]);
    } else if (table == "track marker") {
      ASSERT_GE(row.cells.size(), 3u);
      EXPECT_EQ(row.cells[1], "\"models/tracks/sprint_straight.cob\"") << "only the Sprint's track is checked";
      trackMarkers.push_back(row);
    } else if (table == "portal") {
      bool found = false;
      for (int h = 0; h < arena.getPortalCount(); ++h) found = found || arena.getPortal(h)->getName() == what;
      EXPECT_TRUE(found) << "no portal of that name";
    } else if (table == "door") {
      Door* door = arena.findDoor(what);
      ASSERT_NE(door, nullptr) << "no door of that name";
      for (const char* animation : {"openDoor", "closeDoor"}) {
        if (row.cells.size() > 2 && row.cells[2].find(std::string("`") + animation + "`") != std::string::npos) {
          EXPECT_TRUE(door->playAnimation(animation)) << animation;
        }
      }
    } else {
      ADD_FAILURE() << "a table whose first heading is \"" << table << "\" names nothing this test checks";
    }
  }
  EXPECT_GE(checked, 3 + 4 + 2 + 1 + 3);
  ASSERT_FALSE(trackMarkers.empty()) << "the Sprint's markers";
  World::Free();
  ASSERT_NE(World::getInstance()->loadArena(arenatest::kSprintScenario), 0);
  Arena* sprint = World::getInstance()->getArena();
  ASSERT_NE(sprint, nullptr);
  for (const docstest::TableRow& row : trackMarkers) {
    SCOPED_TRACE("arena.md:" + std::to_string(row.line) + ": " + row.cells[0]);
    expectMarker(*sprint, row.cells[0].substr(1, row.cells[0].size() - 2), row.cells[2]);
  }
}

namespace {

// A vehicle with the model's hull on its own chassis physics, at the point
// facing +X.
Vehicle& vehicleAt(const char* model, Vehicle::ChassisType chassis, const math::Point& at) {
  Vehicle* vehicle = new Vehicle;
  vehicle->setTime(graphics::engineClock().getPhysicsTime());
  vehicle->setChassis(chassis);
  vehicle->addModel(model, nullptr, nullptr, nullptr);
  vehicle->getChassis()->setLength(0.6f);
  vehicle->getChassis()->setWheelBase(0.4f);
  vehicle->setPosition(math::Position(at, math::Vector::FORWARD, math::Vector::UP));
  EXPECT_NE(RegisterVisible(vehicle), 0);
  RegisterMoving(vehicle->getID());
  return *vehicle;
}

// A wheeled vehicle with the light rover's hull at the point facing +X, the
// throttle open unless it is to stand.
Vehicle& wheeledVehicleAt(const math::Point& at, bool driving = true) {
  Vehicle& vehicle = vehicleAt("models/vehicles/wheelm.cob", Vehicle::kFourWheeled, at);
  FourWheel& wheels = dynamic_cast<FourWheel&>(*vehicle.getChassis());
  wheels.setMaxAcceleration(10.0f);
  wheels.setThrottle(driving ? 100.0f : 0.0f);
  return vehicle;
}

// A hovercraft with the light hover's hull and drag at the point.
Vehicle& hovercraftAt(const math::Point& at) {
  Vehicle& vehicle = vehicleAt("models/vehicles/hoverl.cob", Vehicle::kHovercraft, at);
  dynamic_cast<Hovercraft&>(*vehicle.getChassis()).setDragConstant(1.5f);
  return vehicle;
}

// Whether the mover's box touches any other visible where it stands.
bool touchesAnything(Moving& mover) {
  MoverAndVisiblesCollisionTester tester(mover.getID(), &mover);
  ObjectPool::forEachVisible(tester);
  return tester.hasHit();
}

// The log lines of a vehicle given up on or put back, or of a state gone to
// not-a-number.
std::vector<std::string> resetsAndBreaks(const qvtest::LogCapture& log) {
  std::vector<std::string> found;
  for (const std::string& line : log.lines()) {
    if (line.find("resetting") != std::string::npos || line.find("giving up") != std::string::npos ||
        line.rfind("kinematics ", 0) == 0 || line.find("kablooie") != std::string::npos) {
      found.push_back(line);
    }
  }
  return found;
}

}  // namespace

TEST_F(ArenaContent, TheDockDoorStopsVehiclesUntilItHasOpenedAndAgainFromWhenItCloses) {
  TestClock clock;
  Arena& arena = load();
  Door* door = arena.findDoor("P_CO_DK_1");
  ASSERT_NE(door, nullptr);
  World& world = *World::getInstance();
  const auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      clock.ticks += 16;
      qvtest::runWorldFrame(world);
    }
  };
  // The door's slab stands across the corridor's end, its face at x = 43.4.
  const float doorFace = 43.4f;
  // How far the front of a vehicle started at the x gets in the frames.
  const auto frontAfter = [&](float x, int count) {
    Vehicle& vehicle = wheeledVehicleAt(math::Point(x, 0, 0));
    frames(count);
    const float front = vehicle.getPosition().point().x + vehicle.getPrimitiveBox().halfExtent[0];
    DeleteObject(vehicle.getID());
    return front;
  };
  EXPECT_LT(frontAfter(39, 32 * 4), doorFace + 0.1f) << "through the shut door";

  // Opening: the door still blocks while it moves.
  door->getPortal()->setOpen(true);
  ASSERT_TRUE(door->playAnimation(Door::kOpenAnimation));
  EXPECT_LT(frontAfter(42, 16), doorFace + 0.1f) << "into the opening door";
  ASSERT_FALSE(door->animationJustFinished(Door::kOpenAnimation)) << "the door opened too soon for the test";
  for (int wait = 0; wait < 32 * 4 && !door->animationJustFinished(Door::kOpenAnimation); ++wait) frames(1);
  ASSERT_TRUE(door->animationJustFinished(Door::kOpenAnimation));
  EXPECT_GT(frontAfter(39, 32 * 4), doorFace + 4.0f) << "the open door still stops it";

  // Closing: the door blocks from the start of its animation.
  ASSERT_TRUE(door->playAnimation(Door::kCloseAnimation));
  EXPECT_LT(frontAfter(42, 16), doorFace + 0.1f) << "into the closing door";
  EXPECT_LT(frontAfter(39, 32 * 4), doorFace + 0.1f) << "through the closed door";
}

// The match's two hulls, 32 of them started on overlapping spots in the
// middle of the hall (rows 0.3 apart, columns 0.4, each hull 0.6 by 0.4):
// they part and stay in the hall for a minute of world time, none put back
// and none broken. The first frame's pile is too deep to part at once; the
// world gives up on some of it in that frame, and never again.
TEST_F(ArenaContent, ACrowdStartedOnOverlappingSpotsPartsWithoutAReset) {
  TestClock clock;
  load();
  World& world = *World::getInstance();
  std::vector<Vehicle*> crowd;
  for (int i = 0; i < 32; ++i) {
    const math::Point at(-0.6f + 0.4f * static_cast<float>(i % 4), -1.05f + 0.3f * static_cast<float>(i / 4), 0);
    crowd.push_back(i % 2 == 0 ? &hovercraftAt(at) : &wheeledVehicleAt(at, false));
  }
  qvtest::LogCapture log("ep");
  size_t afterTheFirstFrame = 0;
  for (int frame = 0; frame < 60 * 1000 / 16; ++frame) {
    clock.ticks += 16;
    qvtest::runWorldFrame(world);
    if (frame == 0) afterTheFirstFrame = resetsAndBreaks(log).size();
  }
  const std::vector<std::string> found = resetsAndBreaks(log);
  for (const std::string& line : found) EXPECT_NE(line.find("giving up"), std::string::npos) << line;
  EXPECT_EQ(found.size(), afterTheFirstFrame) << "given up on after the first frame";
  for (Vehicle* vehicle : crowd) {
    SCOPED_TRACE(vehicle->getID());
    EXPECT_TRUE(world.getArena()->isInsideArena(vehicle->getPosition().point()));
    EXPECT_FALSE(touchesAnything(*vehicle)) << "still in the crowd";
  }
}

// A vehicle left standing in the doorway as the door closes is pushed out
// of the slab, to the side its centre is on, and nothing gives up on it:
// one across the whole slab (centre on either side of the slab's middle),
// one that reaches a little into it.
TEST_F(ArenaContent, AVehicleInTheDoorwayOfAClosingDoorIsPushedOut) {
  TestClock clock;
  Arena& arena = load();
  Door* door = arena.findDoor("P_CO_DK_1");
  ASSERT_NE(door, nullptr);
  World& world = *World::getInstance();
  const auto open = [&]() {
    door->getPortal()->setOpen(true);
    ASSERT_TRUE(door->playAnimation(Door::kOpenAnimation));
    for (int wait = 0; wait < 32 * 4 && !door->animationJustFinished(Door::kOpenAnimation); ++wait) {
      clock.ticks += 16;
      qvtest::runWorldFrame(world);
    }
    ASSERT_TRUE(door->animationJustFinished(Door::kOpenAnimation));
  };
  const float doorFace = 43.4f;  // the slab spans x 43.4 to 43.8
  struct Case {
    float x;
    bool endsBefore;  // on the corridor's side of the slab
  };
  for (const Case& c : {Case{43.55f, true}, Case{43.65f, false}, Case{43.2f, true}}) {
    SCOPED_TRACE(c.x);
    open();
    Vehicle& vehicle = wheeledVehicleAt(math::Point(c.x, 0, 0), false);
    const float half = vehicle.getPrimitiveBox().halfExtent[0];
    ASSERT_GT(c.x + half, doorFace) << "the vehicle overlaps the slab";
    qvtest::LogCapture log("ep");
    ASSERT_TRUE(door->playAnimation(Door::kCloseAnimation));
    for (int frame = 0; frame < 16; ++frame) {
      clock.ticks += 16;
      qvtest::runWorldFrame(world);
    }
    EXPECT_EQ(resetsAndBreaks(log), std::vector<std::string>{});
    const float x = vehicle.getPosition().point().x;
    if (c.endsBefore) {
      EXPECT_LE(x + half, doorFace + 0.01f);
      EXPECT_GT(x, c.x - 2 * half - 0.1f) << "pushed out, no further";
    } else {
      EXPECT_GE(x - half, doorFace + 0.39f);
    }
    EXPECT_FALSE(touchesAnything(vehicle));
    DeleteObject(vehicle.getID());
  }
}
