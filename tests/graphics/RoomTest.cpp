/*
 * Checks how a room is built from a model structure, how portals join two rooms, and how a walk
 * from the camera marks the rooms it reaches. Building a room takes the floor outline and the
 * walls out of the structure; the outline then answers whether a point lies in the room, and the
 * walls go to the collision file. The rest stays behind as the group that is drawn. Most tests use
 * small structures made in memory, and one sends the same shapes through the model writer and
 * reader first. Expected log lines are compared as text, so the wording of the messages is part of
 * what is checked.
 */
#include "EngineFlags.h"
#include "PortalWalk.h"
#include "RoomFileFixtures.h"
#include "graphics/Portal.h"
#include "graphics/Room.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "support/TestHome.h"
#include "util/GLUTFileOutputter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The corners run counter-clockwise seen from above, all at z = 0, and the one quad takes them in
// that order. The name matters as much as the shape, because rooms pick out their parts by name.
graphics::Model floorModel(const std::string& name, float x0, float y0, float x1, float y1) {
  graphics::Model model(name);
  model.getVertices() = {math::Point(x0, y0, 0), math::Point(x1, y0, 0), math::Point(x1, y1, 0),
                         math::Point(x0, y1, 0)};
  model.getQuads().emplace_back(0, 1, 2, 3);
  return model;
}

// Only the top group's name is set, so a room built from this finds no parts to take out. That
// name is the one the room's log messages quote.
graphics::Structure roomStructure(const std::string& name) {
  graphics::Structure structure;
  structure.getTopGroup().setName(name);
  return structure;
}

}  // namespace

TEST(Rooms, TheFloorOutlineAndTheWallsAreTakenOutByName) {
  qvtest::LogCapture log("e");
  graphics::Structure structure = roomStructure("AA");
  graphics::Group& top = structure.getTopGroup();
  graphics::Group shadow("shadow");
  shadow.getSubModels().push_back(floorModel("outline", 0, 0, 10, 10));
  // The group named shadow comes second, behind an unrelated one, so the search has to go by name
  // and not by position.
  top.getSubGroups().push_back(graphics::Group("walls"));
  top.getSubGroups().push_back(shadow);
  // This has the name of the floor outline but is a model, and a group of that name exists. It
  // lies at 50 to 60, away from the real outline at 0 to 10, so the point (55, 55) below tells
  // which of the two was taken.
  top.getSubModels().push_back(floorModel("shadow", 50, 50, 60, 60));
  top.getSubModels().push_back(floorModel("boundary", 0, 0, 1, 1));
  // Two models share the name boundary and no group has it. The first, with its corner at (0, 0,
  // 0), is taken out; this one, with its corner at (2, 2, 0), has to stay in the room.
  top.getSubModels().push_back(floorModel("boundary", 2, 2, 3, 3));
  const Room room(structure);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(room.getShadow().getName(), "shadow") << "the whole group moves, its name too";
  ASSERT_EQ(room.asGroup().getSubGroups().size(), 1u);
  EXPECT_EQ(room.asGroup().getSubGroups()[0].getName(), "walls");
  ASSERT_EQ(room.asGroup().getSubModels().size(), 2u) << "the model named shadow stays, and the second boundary";
  EXPECT_EQ(room.asGroup().getSubModels()[0].getName(), "shadow");
  EXPECT_EQ(room.asGroup().getSubModels()[1].getVertices()[0], math::Point(2, 2, 0));
  ASSERT_EQ(room.getBoundary().getSubModels().size(), 1u);
  EXPECT_EQ(room.getBoundary().getSubModels()[0].getVertices()[0], math::Point(0, 0, 0));
  // A single model is handed over inside a group with the default name, whereas a group that is
  // found, like shadow above, keeps its own.
  EXPECT_EQ(room.getBoundary().getName(), "Unnamed group");

  EXPECT_TRUE(room.isInShadow(math::Point(5, 5, 100))) << "height does not count";
  EXPECT_FALSE(room.isInShadow(math::Point(55, 55, 0))) << "the model named shadow is no floor";
  EXPECT_FALSE(room.isInShadow(math::Point(11, 5, 0)));
  // Naming the top group AA does not give the room a letter code.
  EXPECT_EQ(room.getLetterCode(), "??");
}

// A shadow group one level down counts as not found, and the room is still built. The messages
// come in the order of the search, shadow before boundary. For the room CA the missing boundary
// goes unreported, while the missing shadow is still logged.
TEST(Rooms, OnlyTheTopLevelIsSearched) {
  qvtest::LogCapture log("e");
  graphics::Structure structure = roomStructure("BR");
  graphics::Group level("level");
  level.getSubGroups().push_back(graphics::Group("shadow"));
  structure.getTopGroup().getSubGroups().push_back(level);
  const Room room(structure);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Room::stripNamedGroup(): Found no polys named 'shadow' in the room named 'BR'.",
                             "Room::stripNamedGroup(): Found no polys named 'boundary' in the room named 'BR'.",
                         }));
  // Without an outline no point is inside, not even the origin.
  EXPECT_FALSE(room.isInShadow(math::Point()));
  log.clear();
  const Room open(roomStructure("CA"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "Room::stripNamedGroup(): Found no polys named 'shadow' in the room named 'CA'."})
      << "the open room has no walls to miss";
}

TEST(Rooms, PortalHandlesAreCheckedAndPrinted) {
  // Captures info lines besides errors, because print writes its report as info.
  qvtest::LogCapture log("ei");
  Room room(roomStructure("CA"), graphics::Group("floor"), {});
  log.clear();
  // With no handles added yet, even index 0 is out of bounds: the call logs an error and returns
  // -1.
  EXPECT_EQ(room.getPortalHandle(0), -1);
  room.addPortalHandle(4);
  room.addPortalHandle(9);
  EXPECT_EQ(room.getNumPortals(), 2);
  // Handles keep the order in which they were added, so index 1 gives 9, the second of 4 and 9.
  EXPECT_EQ(room.getPortalHandle(1), 9);
  EXPECT_EQ(room.getPortalHandle(-1), -1);
  EXPECT_EQ(room.getPortalHandle(2), -1);
  // One line for each refused index, in the order of the calls; the good lookup of index 1 adds
  // none.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Room::getPortalHandle: index 0 was out of bounds.",
                                                   "Room::getPortalHandle: index -1 was out of bounds.",
                                                   "Room::getPortalHandle: index 2 was out of bounds."}));
  log.clear();
  // The room is built after the log was cleared, so expecting the report in lines[0] also requires
  // that this constructor logs nothing.
  Room(roomStructure("CA"), graphics::Group("floor"), {}).print(0);
  const std::vector<std::string> lines = log.lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Info: Room: Name: 'CA', Contains 0 portals and 0 floor polygons.");
  EXPECT_EQ(lines[2], "Info: \t") << "no handles: the tabs, then the line end";
  EXPECT_EQ(lines[3], "Info: ");
}

TEST(Rooms, ARoomDrawsOnlyWhenSeen) {
  RecordingGL gl;
  Room room(portalwalk::room("AA", 0, 2, 2), graphics::Group("floor"), {});
  portalwalk::place(room);
  // Drops the calls recorded so far, so that what follows comes from draw alone. A new room starts
  // out not visible and must make no GL call until setVisible(true).
  gl.clear();
  room.draw(math::Position());
  EXPECT_EQ(gl.calls(), std::vector<std::string>{});
  room.setVisible(true);
  room.draw(math::Position());
  EXPECT_FALSE(gl.calls().empty()) << "the structure draws itself";
}

TEST(Portals, HandlesJoinTwoRooms) {
  qvtest::LogCapture log("e");
  // Both sides start with the same handle, 3, so the room across from 3 is 3 itself. A handle on
  // neither side, such as 4, gives -1 without a log line.
  Portal portal(floorModel("P_AA_BR_1", 0, 0, 1, 1), 3, 3);
  EXPECT_FALSE(portal.isOpen());
  // The portal does not take over the name of its shape; it keeps a default until setName.
  EXPECT_EQ(portal.getName(), "Unnamed portal");
  EXPECT_EQ(portal.getShape().getName(), "P_AA_BR_1");
  EXPECT_EQ(portal.getOtherRoom(3), 3);
  EXPECT_EQ(portal.getOtherRoom(4), -1);
  portal.setRoomHandle(1, 5);
  EXPECT_EQ(portal.getOtherRoom(3), 5);
  EXPECT_EQ(portal.getOtherRoom(5), 3);
  // Only sides 0 and 1 exist. Reading side 2 gives -1, and writing it changes nothing: the handles
  // are still 3 and 5 afterwards. Both attempts are logged.
  EXPECT_EQ(portal.getRoomHandle(2), -1);
  portal.setRoomHandle(2, 7);
  EXPECT_EQ(portal.getRoomHandle(0), 3);
  EXPECT_EQ(portal.getRoomHandle(1), 5);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Portal::getRoomHandle: Tried to get handle #2, only #0 and #1 are valid.",
                             "Portal::setRoomHandle: Tried to set handle #2, only #0 and #1 are valid.",
                         }));
  portal.setOpen(true);
  portal.setName("door");
  portal.setShape(floorModel("other", 5, 5, 6, 6));
  EXPECT_TRUE(portal.isOpen());
  EXPECT_EQ(portal.getName(), "door");
  EXPECT_EQ(portal.getShape().getVertices()[0], math::Point(5, 5, 0));
}

TEST(PortalWalks, OpenPortalsLeadOnClosedOnesStop) {
  PortalWalk walk;
  // The rooms start at x = 0, 100, 200 and 300, and portal i stands at x = 100 * (i + 1) between
  // rooms i and i + 1. A portal is closed when constructed, so reaching all four rooms relies on
  // join leaving it open.
  for (int i = 0; i < 4; ++i) walk.addRoom(portalwalk::room("R" + std::to_string(i), i * 100.0f, 2, 2));
  for (int i = 0; i < 3; ++i) walk.join(i, i + 1, portalwalk::doorway((i + 1) * 100.0f));
  Camera camera;
  camera.setPosition(math::Position(math::Point(50, 50, 10), math::Vector::FORWARD, math::Vector::UP));
  EXPECT_EQ(walk.run(camera), 4);
  // Portal 1 joins rooms 1 and 2, so only rooms 0 and 1 are reached. Room 2 was visible after the
  // run before, which means each run has to clear the old marks.
  walk.portals[1].setOpen(false);
  EXPECT_EQ(walk.run(camera), 2);
  EXPECT_FALSE(walk.rooms[2].isVisible());
  walk.portals[1].setOpen(true);
  // Turned towards +Y, the camera has no doorway in view, but the room it stands in still counts.
  camera.setPosition(math::Position(math::Point(50, 50, 10), math::Vector(0, 1, 0), math::Vector::UP));
  EXPECT_EQ(walk.run(camera), 1) << "looking away from the doorway";
  // At x = 250 the camera stands in room 2 and looks towards -X. It reaches rooms 2, 1 and 0
  // through portals joined in the other direction, and room 3 behind it is left out.
  camera.setPosition(math::Position(math::Point(250, 50, 10), math::Vector(-1, 0, 0), math::Vector::UP));
  EXPECT_EQ(walk.run(camera), 3) << "from the third room back to the first";
}

// Two rooms and their doorway as the model writer writes them: the floor
// outline and the walls come out of the loaded rooms, the doorway's one
// quad is the portal, and the walk goes through it while it is open.
TEST(PortalWalks, RoomsAndADoorwayReadFromModelFiles) {
  EngineFlags flags;
  qvtest::LogCapture log("e");
  PortalWalk walk;
  // The rooms cover x from 0 to 100 and from 100 to 200, so they share the wall at x = 100, where
  // the doorway quad lies.
  walk.addRoom(roomfiles::loaded(roomfiles::roomSource("AA", 0, 2, 2)));
  walk.addRoom(roomfiles::loaded(roomfiles::roomSource("BB", 100, 2, 2)));
  const graphics::Model door = roomfiles::portal(roomfiles::doorwaySource("P_AA_BB_1", 100));
  EXPECT_EQ(log.text().find("Room::"), std::string::npos) << "both outlines found (the floor's texture is not filed)";

  const Room& first = walk.rooms[0];
  EXPECT_EQ(first.getName(), "AA");
  ASSERT_EQ(first.getShadow().getSubModels().size(), 1u);
  EXPECT_EQ(first.getShadow().getSubModels()[0].getName(), "shadow");
  ASSERT_EQ(first.getBoundary().getSubModels().size(), 1u);
  // One quad for each outer wall; the last one closes the ring back to the first corner.
  EXPECT_EQ(first.getBoundary().getSubModels()[0].getNumQuads(), 4);
  EXPECT_TRUE(first.asGroup().getSubModels().empty()) << "both outlines left the drawn room";
  ASSERT_EQ(first.asGroup().getSubGroups().size(), 1u);
  EXPECT_EQ(first.asGroup().getSubGroups()[0].getSubModels().at(0).getNumQuads(), 4) << "the floor";
  EXPECT_TRUE(first.isInShadow(math::Point(50, 50, 10)));
  // x = 150 lies beyond the first outline and within the second, which shows that each room kept
  // its own.
  EXPECT_FALSE(first.isInShadow(math::Point(150, 50, 10)));
  EXPECT_TRUE(walk.rooms[1].isInShadow(math::Point(150, 50, 10)));

  EXPECT_EQ(door.getName(), "P_AA_BB_1");
  ASSERT_EQ(door.getNumQuads(), 1);
  walk.join(0, 1, door);
  Camera camera;
  camera.setPosition(math::Position(math::Point(50, 50, 10), math::Vector::FORWARD, math::Vector::UP));
  EXPECT_EQ(walk.run(camera), 2);
  EXPECT_TRUE(walk.rooms[1].isVisible());
  walk.portals[0].setOpen(false);
  EXPECT_EQ(walk.run(camera), 1);
  EXPECT_FALSE(walk.rooms[1].isVisible());
  camera.setPosition(math::Position(math::Point(150, 50, 10), math::Vector(-1, 0, 0), math::Vector::UP));
  walk.portals[0].setOpen(true);
  EXPECT_EQ(walk.run(camera), 2) << "back through the doorway from the second room";
}

TEST(Rooms, TheWallsGoToTheCollisionFileFaceByFace) {
  graphics::Structure structure = portalwalk::room("AA", 0, 1, 1);
  graphics::Group walls("boundary");
  walls.addSubModel(portalwalk::quad("north", math::Point(0, 100, 0), math::Point(100, 100, 0),
                                     math::Point(100, 100, 20), math::Point(0, 100, 20)));
  graphics::Group inner("inner");
  inner.addSubModel(portalwalk::mesh("posts", {math::Point(1, 1, 0), math::Point(2, 1, 0), math::Point(2, 1, 5),
                                               math::Point(1, 1, 5), math::Point(3, 1, 0), math::Point(4, 1, 0),
                                               math::Point(4, 1, 5), math::Point(3, 1, 5)},
                                     {{0, 1, 2, 3}, {4, 5, 6, 7}}));
  walls.addSubGroup(inner);
  // The structure's own boundary group has to go before the new one is added. Otherwise two groups
  // would answer to the name, and the room takes out only one.
  std::vector<graphics::Group>& groups = structure.getSubGroups();
  groups.erase(std::remove_if(groups.begin(), groups.end(),
                              [](const graphics::Group& g) { return g.getName() == "boundary"; }),
               groups.end());
  structure.addSubGroup(walls);
  const Room room(structure);
  GLUTFileOutputter* dump = GLUTFileOutputter::getInstance();
  // The dump is one shared object, so the file is started anew before the walls are written. The
  // polygons are then ended and the C streams flushed, or readFile could miss text still held in a
  // buffer.
  dump->reopen();
  room.writeBoundary();
  dump->endCollisionPolys();
  std::fflush(nullptr);
  const std::string text = qvtest::readFile(qvtest::prefsDir() + "/collisions.glut");
  // The group's own model first, then its sub-groups.
  EXPECT_EQ(text.substr(0, text.find('\n')), "collision poly 4");
  size_t polys = 0;
  // Counts one entry per face and not per model: one for north and two for the posts mesh, which
  // makes 3.
  for (size_t at = text.find("collision poly"); at != std::string::npos; at = text.find("collision poly", at + 1)) ++polys;
  EXPECT_EQ(polys, 3u);
  // A corner of north and a corner of the second post, so both levels of the group reached the
  // file. The corner (100, 0, 0) belongs to neither wall model and could only come from the floor.
  EXPECT_NE(text.find("(0.000000 100.000000 20.000000)"), std::string::npos);
  EXPECT_NE(text.find("(4.000000 1.000000 5.000000)"), std::string::npos);
  EXPECT_EQ(text.find("(100.000000 0.000000 0.000000)"), std::string::npos) << "the floor is no wall";
}
