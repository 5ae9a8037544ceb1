/*
 * Checks which rooms and objects the arena's visibility pass marks as seen from a camera. The
 * fixture registers models for rooms, portals, doors and a crate under the names the arena loads,
 * so these must be in place before buildArena. A test then places crates, sets the world's camera,
 * runs doVisibility and reads the flags on rooms and crates. A room's view continues into the next
 * room only through an open portal, so most crates are placed to lie either inside or outside the
 * cone that the opening leaves.
 */
#include "ArenaTest.h"

#include "support/LogCapture.h"
#include "support/NamedAnimations.h"
#include "world/Door.h"
#include "world/World.h"

#include <string>

namespace {

using worldtest::ArenaTest;
using worldtest::roomFile;
using worldtest::roomModel;
using worldtest::wallQuad;

const char kCrate[] = "models/vis-crate.cob";

// Rooms AA (x 0..100) and BR (x 100..200) with the portal P_AA_BR_1 in the
// wall between them (y 40..60, z 0..20) and its door; crates of half size 1.
class Visibility : public ArenaTest {
protected:
  void SetUp() override {
    ArenaTest::SetUp();
    Parser::addTestModel(roomFile("AA"), roomModel("AA", 0, 0, 100, 100));
    Parser::addTestModel(roomFile("BR"), roomModel("BR", 100, 0, 200, 100));
    graphics::Structure portals;
    portals.getTopGroup().setName("portals");
    // A portal's name is made of P, the codes of the two rooms it joins and a number. The door
    // group below carries the same name, and tests find the door by it.
    portals.getTopGroup().getSubModels().push_back(wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20));
    Parser::addTestModel(Arena::kPortalsModel, portals);
    graphics::Structure doors;
    doors.getTopGroup().setName("doors");
    graphics::Group door("P_AA_BR_1");
    graphics::Model slab = wallQuad("slab", 100, 40, 60, 0, 20);
    // The pointer is kept so that a test can advance the slab's animation by hand, without a
    // running clock.
    mDoorAnimations = qvtest::namedAnimations({"openDoor", "closeDoor"});
    slab.setKeyframeHelper(mDoorAnimations);
    door.getSubModels().push_back(slab);
    doors.getTopGroup().getSubGroups().push_back(door);
    Parser::addTestModel(Arena::kDoorsModel, doors);
    graphics::Structure crate;
    // The crate has a bounding box but no polygons, which is enough for these visibility tests.
    math::Box& box = crate.getLocalBox();
    box.halfExtent[0] = box.halfExtent[1] = box.halfExtent[2] = 1.0f;
    Parser::addTestModel(kCrate, crate);
    // The usual view: from the middle of room AA straight at the portal, with z up.
    lookFrom(50, 50, 10, math::Vector(1, 0, 0));
  }
  void TearDown() override {
    // The camera belongs to the world, which other tests share, so it is set back to a default
    // one.
    World::getInstance()->setCamera(Camera());
    ArenaTest::TearDown();
  }

  static void lookFrom(float x, float y, float z, const math::Vector& forward) {
    Camera camera;
    camera.setPosition(math::Position(math::Point(x, y, z), forward, math::Vector(0, 0, 1)));
    World::getInstance()->setCamera(camera);
  }
  static Visible& crateAt(float x, float y, float z = 10.0f) {
    Visible* crate = new Visible;
    crate->addVisModel(kCrate, nullptr, nullptr, nullptr);
    crate->setPosition(math::Position(math::Point(x, y, z), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    EXPECT_NE(RegisterVisible(crate), 0);
    return *crate;
  }
  Door& drawnDoor(Arena& arena) {
    // The door that gets drawn is the registered object behind the record's ID, so drawing goes
    // through this lookup and not through the arena's record.
    return dynamic_cast<Door&>(*GetVisible(arena.findDoor("P_AA_BR_1")->getObjectID()));
  }

  graphics::KeyframeHelper* mDoorAnimations = nullptr;
};

TEST_F(Visibility, AnOpenPortalShowsWhatLiesBehindItAndNothingBesideIt) {
  Arena& arena = buildArena(kFullScenario);
  // From x = 50 the opening at x = 100, y 40 to 60, spreads by 0.2 to each side per unit. At x =
  // 150 it shows y 30 to 70, so the crate at y = 50 is seen and the one at y = 95 is not.
  Visible& near = crateAt(80, 50);
  Visible& behind = crateAt(150, 50);
  Visible& beside = crateAt(150, 95);
  Visible& behindCamera = crateAt(20, 50);
  arena.doVisibility();
  EXPECT_EQ(near.getRoom(), 0);
  EXPECT_EQ(behind.getRoom(), 1);
  EXPECT_TRUE(near.isInView());
  EXPECT_TRUE(behind.isInView());
  EXPECT_FALSE(beside.isInView());
  EXPECT_FALSE(behindCamera.isInView());
  EXPECT_TRUE(arena.getRoom(0)->isVisible());
  EXPECT_TRUE(arena.getRoom(1)->isVisible());
  arena.doVisibility();
  EXPECT_EQ(Arena::getLastCameraRoom(), 0);
}

TEST_F(Visibility, AClosingDoorHidesTheRoomBehindOnlyOnceItHasShut) {
  Arena& arena = buildArena(kFullScenario);
  Visible& behind = crateAt(150, 50);
  Door& record = *arena.findDoor("P_AA_BR_1");
  ASSERT_TRUE(record.playAnimation("closeDoor"));
  Door& door = drawnDoor(arena);
  // Each visibility pass follows a draw of the door. Room BR stays visible after the first draw
  // and is hidden only once the animation has been advanced and the door drawn again.
  door.drawOpaque();
  arena.doVisibility();
  EXPECT_TRUE(behind.isInView()) << "the door is still swinging";
  EXPECT_TRUE(arena.getRoom(1)->isVisible());
  mDoorAnimations->update(0.1);
  door.drawOpaque();
  arena.doVisibility();
  EXPECT_FALSE(behind.isInView());
  EXPECT_FALSE(arena.getRoom(1)->isVisible());
}

TEST_F(Visibility, AnObjectInNoRoomIsAlwaysInView) {
  Arena& arena = buildArena(kFullScenario);
  Visible& outside = crateAt(500, 500);
  // The camera now faces away from the crate, so only the lack of a room (-1) can keep it in view.
  lookFrom(50, 50, 10, math::Vector(-1, 0, 0));
  arena.doVisibility();
  EXPECT_EQ(outside.getRoom(), -1);
  EXPECT_TRUE(outside.isInView());
}

TEST_F(Visibility, AFrozenCameraKeepsItsView) {
  Arena& arena = buildArena(kFullScenario);
  Visible& behind = crateAt(150, 50);
  Visible& near = crateAt(80, 50);
  arena.doVisibility();
  ASSERT_TRUE(behind.isInView());
  namedFlags().set("freezeCam", true);
  lookFrom(50, 50, 10, math::Vector(-1, 0, 0));
  arena.doVisibility();
  EXPECT_TRUE(behind.isInView());
  EXPECT_TRUE(near.isInView());
  // The camera stays turned away from here on. Only the flag changes, so the crates dropping out
  // of view shows that it was the flag that held the old view.
  namedFlags().set("freezeCam", false);
  arena.doVisibility();
  EXPECT_FALSE(behind.isInView());
  EXPECT_FALSE(near.isInView());
}

TEST_F(Visibility, ACameraOutsideEveryRoomUsesTheLastRoomItWasIn) {
  Arena& arena = buildArena(kFullScenario);
  Visible& beside = crateAt(150, 95);
  Visible& near = crateAt(80, 50);
  arena.doVisibility();
  arena.doVisibility();
  ASSERT_EQ(Arena::getLastCameraRoom(), 0);
  lookFrom(-50, 50, 10, math::Vector(1, 0, 0));
  arena.doVisibility();
  EXPECT_TRUE(near.isInView());
  // From x = -50 the opening shows only about y 37 to 63 at x = 150. A fallback that simply shows
  // everything would put this crate in view, so the check tells the two apart.
  EXPECT_FALSE(beside.isInView()) << "seen through the portal from room AA only";
  EXPECT_TRUE(arena.getRoom(0)->isVisible());
}

TEST_F(Visibility, WithNoRoomSeenBeforeEverythingIsVisible) {
  // The camera is outside both rooms and looks away from them, so a crate in view means that
  // nothing was culled at all.
  lookFrom(-50, 50, 10, math::Vector(-1, 0, 0));
  Arena& arena = buildArena(kFullScenario);
  // The arena's own camera, as a previous frame left it, was outside too.
  arena.getCamera().setPosition(math::Position(math::Point(-50, 50, 10), math::Vector(-1, 0, 0), math::Vector(0, 0, 1)));
  Visible& beside = crateAt(150, 95);
  arena.doVisibility();
  EXPECT_TRUE(beside.isInView());
  EXPECT_TRUE(arena.getRoom(0)->isVisible());
  EXPECT_TRUE(arena.getRoom(1)->isVisible());
}

TEST_F(Visibility, MissingDebugFlagsReadAsOff) {
  Arena& arena = buildArena(kFullScenario);
  // Makes sure the flag really is absent, so that the pass has to cope with a failed lookup.
  ASSERT_EQ(namedFlags().find("drawClipVolumes"), nullptr);
  EXPECT_NO_THROW(arena.doVisibility());
}

TEST_F(Visibility, AnInvalidPortalStopsThatRoomWithItsLine) {
  graphics::Structure portals;
  portals.getTopGroup().setName("portals");
  graphics::Model flat = wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20);
  // A triangle takes the place of the quad, so the portal has no quad where exactly one is
  // required. The pass reports it and does not go through, which leaves the crate in BR unseen.
  flat.getQuads().clear();
  flat.getTriangles().emplace_back(0, 1, 2);
  portals.getTopGroup().getSubModels().push_back(flat);
  Parser::addTestModel(Arena::kPortalsModel, portals);
  Arena& arena = buildArena(kFullScenario);
  Visible& behind = crateAt(150, 50);
  qvtest::LogCapture log("e");
  arena.doVisibility();
  EXPECT_TRUE(log.contains("Arena::doVisForRoom: Invalid portal 'P_AA_BR_1' did not contain one and only one quad.\n"));
  EXPECT_FALSE(behind.isInView());
}

TEST_F(Visibility, PortalsThatSeeEachOtherRoundALoopEndThePass) {
  // AA, BR side by side, CR above both: each pair shares a wide portal.
  Parser::addTestModel(roomFile("CR"), roomModel("CR", 0, 100, 200, 200));
  graphics::Structure portals;
  portals.getTopGroup().setName("portals");
  portals.getTopGroup().getSubModels().push_back(wallQuad("P_AA_BR_1", 100, 0, 100, 0, 20));
  graphics::Model brcr("P_BR_CR_1"), craa("P_CR_AA_1");
  // Both of these portals lie in the wall y = 100, one over x 100 to 200 and one over x 0 to 100.
  // Their corners are written out because wallQuad takes a wall at a fixed x.
  brcr.getVertices() = {{100, 100, 0}, {200, 100, 0}, {200, 100, 20}, {100, 100, 20}};
  brcr.getQuads().emplace_back(0, 1, 2, 3);
  craa.getVertices() = {{0, 100, 0}, {100, 100, 0}, {100, 100, 20}, {0, 100, 20}};
  craa.getQuads().emplace_back(0, 1, 2, 3);
  portals.getTopGroup().getSubModels().push_back(brcr);
  portals.getTopGroup().getSubModels().push_back(craa);
  Parser::addTestModel(Arena::kPortalsModel, portals);
  Arena& arena = buildArena(kFullScenario, [](Arena& a) {
    setScenarioField(a, "rooms", "AA BR CR");
    setScenarioField(a, "portals", "P_AA_BR_1 P_BR_CR_1 P_CR_AA_1");
  });
  ASSERT_EQ(arena.getPortalCount(), 3);
  Camera wide;
  // From (90, 90), looking along the diagonal, a view this wide takes in parts of both portals of
  // AA, so the loop can be entered from either side.
  wide.setFovY(150);
  wide.setPosition(math::Position(math::Point(90, 90, 10), math::Vector(1, 1, 0), math::Vector(0, 0, 1)));
  World::getInstance()->setCamera(wide);
  Visible& far = crateAt(150, 150);
  // Returning at all is the main result: a walk that did not notice the loop would go round from
  // AA through BR and CR without end.
  arena.doVisibility();
  EXPECT_TRUE(arena.getRoom(1)->isVisible());
  EXPECT_TRUE(arena.getRoom(2)->isVisible());
  EXPECT_TRUE(far.isInView());
}

TEST_F(Visibility, RecordsSurviveTheGrowthOfTheirLists) {
  // Twelve rooms in a row, each joined to the next.
  std::string rooms, portalNames;
  graphics::Structure portals;
  portals.getTopGroup().setName("portals");
  graphics::Structure doors;
  doors.getTopGroup().setName("doors");
  const int count = 12;
  // Gives two-character codes: 0 to 9 become B0 to B9, then 10 and 11 become C0 and C1.
  auto code = [](int i) { return std::string(1, static_cast<char>('B' + i / 10)) + std::to_string(i % 10); };
  for (int i = 0; i < count; ++i) {
    Parser::addTestModel(roomFile(code(i)), roomModel(code(i), i * 100.0f, 0, (i + 1) * 100.0f, 100));
    rooms += code(i) + " ";
    // The last room has no neighbour to the right, so twelve rooms get eleven portals and eleven
    // doors.
    if (i + 1 == count) break;
    const std::string name = "P_" + code(i) + "_" + code(i + 1) + "_1";
    portals.getTopGroup().getSubModels().push_back(wallQuad(name, (i + 1) * 100.0f, 40, 60, 0, 20));
    portalNames += name + "\t";
    doors.getTopGroup().getSubGroups().emplace_back(name);
  }
  Parser::addTestModel(Arena::kPortalsModel, portals);
  Parser::addTestModel(Arena::kDoorsModel, doors);
  Arena& arena = buildArena(kFullScenario, [&](Arena& a) {
    setScenarioField(a, "rooms", rooms);
    setScenarioField(a, "portals", portalNames);
  });
  ASSERT_EQ(arena.getRoomCount(), count);
  ASSERT_EQ(arena.getPortalCount(), count - 1);
  // Marks the records with a pattern that differs from one to the next, so that a lost or mixed-up
  // record shows after the lists have grown.
  for (int i = 0; i < count; i += 2) arena.getRoom(i)->setVisible(true);
  arena.getPortal(3)->setOpen(false);
  std::vector<const Portal*> doorPortals;
  // Remembers each door's portal pointer before the growth; it must still be the same and still
  // point at the arena's portal afterwards.
  for (const Door& door : arena.getDoors()) doorPortals.push_back(door.getPortal());
  // Twenty more rooms, X0 to X19, take the list from 12 to 32 entries; they reuse the first room's
  // model.
  for (int i = 0; i < 20; ++i) arena.loadRoom(roomFile(code(0)), "X" + std::to_string(i));
  ASSERT_EQ(arena.getRoomCount(), count + 20);
  for (int i = 0; i < count; ++i) {
    const Room& room = *arena.getRoom(i);
    EXPECT_EQ(room.getCode(), code(i));
    EXPECT_EQ(room.isVisible(), i % 2 == 0);
    // Portal i joins rooms i and i + 1, so room 0 expects {0}, room 5 expects {4, 5} and room 11
    // expects {10}.
    std::vector<int> handles;
    if (i > 0) handles.push_back(i - 1);
    if (i + 1 < count) handles.push_back(i);
    EXPECT_EQ(room.getPortalHandles(), handles) << i;
  }
  for (int i = 0; i + 1 < count; ++i) {
    const Portal& portal = *arena.getPortal(i);
    EXPECT_EQ(portal.getName(), "P_" + code(i) + "_" + code(i + 1) + "_1");
    EXPECT_EQ(portal.isOpen(), i != 3);
    EXPECT_EQ(portal.getRoom(0), i);
    EXPECT_EQ(portal.getRoom(1), i + 1);
    ASSERT_EQ(portal.getModel().getNumQuads(), 1);
    EXPECT_EQ(portal.getModel().getVertices()[0].x, (i + 1) * 100.0f);
  }
  ASSERT_EQ(arena.getDoors().size(), static_cast<size_t>(count - 1));
  for (size_t i = 0; i < arena.getDoors().size(); ++i) {
    EXPECT_EQ(arena.getDoors()[i].getPortal(), doorPortals[i]);
    EXPECT_EQ(arena.getDoors()[i].getPortal(), arena.getPortal(static_cast<int>(i)));
  }
  EXPECT_TRUE(arena.getRoom(count)->getPortalHandles().empty()) << "a room added later gets no portals";
}

}  // namespace
