/*
 * Builds arenas from small hand-made models and scenarios and checks the rooms, portals, doors,
 * track models and specials that result, along with what the host, the log and the event queue
 * receive. A test first registers its models with the Parser under the names the arena loads, then
 * calls buildArena; a model registered later would miss that load. buildArena also takes a
 * function through which a test changes scenario fields, such as the rooms or the enabled portals.
 * The door tests share one pointer to the animations made last, which they step by hand.
 */
#include "ArenaTest.h"

#include "event/EventTypes.h"
#include "support/EventKeeper.h"
#include "support/LogCapture.h"
#include "support/NamedAnimations.h"
#include "support/RecordingGL.h"
#include "world/Door.h"

namespace {

using worldtest::ArenaTest;
using worldtest::floorQuad;
using worldtest::roomFile;
using worldtest::roomModel;
using worldtest::wallQuad;

using EventRecorder = qvtest::EventKeeper;

// Rooms AA (0..100 in x) and BR (100..200), the portal P_AA_BR_1 between
// them at x = 100, and the other portal and door shapes the tests name.
void addTwoRooms() {
  // In x and y, AA covers (0, 0) to (100, 100) and BR (100, 0) to (200, 100). The points and track
  // positions in the tests below rest on these numbers.
  Parser::addTestModel(roomFile("AA"), roomModel("AA", 0, 0, 100, 100));
  Parser::addTestModel(roomFile("BR"), roomModel("BR", 100, 0, 200, 100));
}

void addPortals(const std::vector<graphics::Model>& models) {
  graphics::Structure portals;
  portals.getTopGroup().setName("portals");
  // The models keep the order given, which some tests rely on to predict the order of log
  // messages.
  for (const graphics::Model& model : models) portals.getTopGroup().getSubModels().push_back(model);
  Parser::addTestModel(Arena::kPortalsModel, portals);
}

// The animations of the door made last; the world does not step them, the
// tests do.
graphics::KeyframeHelper* doorAnimations = nullptr;

graphics::Group doorGroup(const std::string& name, bool withClose = true) {
  graphics::Group group(name);
  graphics::Model slab = wallQuad("slab", 100, 40, 60, 0, 20);
  std::vector<std::string> names{"openDoor"};
  if (withClose) names.push_back("closeDoor");
  // Each call replaces the shared pointer, so with several doors just the last one can be stepped.
  // Tests that step an animation therefore make a single door.
  doorAnimations = qvtest::namedAnimations(names);
  slab.setKeyframeHelper(doorAnimations);
  group.getSubModels().push_back(slab);
  return group;
}

// The arena takes doors from a top group called "doors"; the parameter lets a test supply another
// name and see the model refused.
void addDoors(const std::vector<graphics::Group>& groups, const std::string& top = "doors") {
  graphics::Structure doors;
  doors.getTopGroup().setName(top);
  doors.getTopGroup().getSubGroups() = groups;
  Parser::addTestModel(Arena::kDoorsModel, doors);
}

TEST_F(ArenaTest, AFullScenarioGivesItsAnswersToTheArenaAndTheHost) {
  addTwoRooms();
  addPortals({wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20)});
  addDoors({doorGroup("P_AA_BR_1")});
  EventRecorder recorder;
  Arena& arena = buildArena(kFullScenario);
  EXPECT_EQ(arena.getTitle(), "Test arena");
  EXPECT_EQ(arena.getDescription(), "Two rooms and a door.");
  EXPECT_EQ(arena.getCurrentScenarioVMF(), kFullScenario);
  EXPECT_EQ(arena.getStatus(), "Running");
  EXPECT_EQ(host.pointLimit, 120);
  EXPECT_EQ(host.weightLimit, 35);
  EXPECT_EQ(host.skyboxes, std::vector<std::string>{"models/test-sky.cob"});
  ASSERT_EQ(arena.getRoomCount(), 2);
  EXPECT_EQ(arena.getRoom(0)->getLetterCode(), "AA");
  EXPECT_EQ(arena.getRoom(1)->getLetterCode(), "BR");
  EXPECT_EQ(arena.getRoomBoundaries().size(), 2u);
  EXPECT_EQ(arena.getPortalCount(), 1);
  ASSERT_EQ(arena.getDoors().size(), 1u);
  EXPECT_EQ(MachineOwner::idOf(*arena.getVM()), arena.getID());
  EXPECT_EQ(arena.getGravity().z, -9.8f);
  // Compare the bare scenario, where the function is absent and the answer is true.
  EXPECT_FALSE(arena.loadComponents()) << "the script's false is the answer";

  // Building the arena queues the event but does not deliver it; the recorder sees it once
  // processQueue has run.
  ASSERT_EQ(EventDispatcher::readyEventCount(), 1);
  EventDispatcher::processQueue();
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0].type, EvSetCurrentPreviewRail);
  EXPECT_EQ(recorder.events[0].s, "preview one");
}

TEST_F(ArenaTest, TheDebugViewDrawsTheBoxesOfEveryRoom) {
  addTwoRooms();
  Arena& arena = buildArena(kFullScenario);
  ASSERT_EQ(arena.getRoomCount(), 2);
  RecordingGL gl;
  arena.debugDraw();
  // The inner recorder takes the GL calls while it lives, so drawing one room here does not add to
  // the count in gl. The two rooms have the same shape, hence exactly twice the number.
  const int oneRoom = [&] {
    RecordingGL single;
    arena.getRoom(0)->getStructure().drawDebug();
    return single.count("glBegin");
  }();
  EXPECT_GT(oneRoom, 0);
  EXPECT_EQ(gl.count("glBegin"), 2 * oneRoom) << "both rooms, nothing else";
}

TEST_F(ArenaTest, ABareScenarioFallsBackEverywhere) {
  qvtest::LogCapture log("e");
  EventRecorder recorder;
  Arena& arena = buildArena(kBareScenario);
  EXPECT_EQ(arena.getTitle(), "No scenario title specified.");
  EXPECT_EQ(arena.getDescription(), "No scenario description specified.");
  EXPECT_EQ(arena.getStatus(), "No status available.");
  EXPECT_TRUE(log.contains("Couldn't find function called getPointLimit() in scenario, the VSS will act weird!\n"));
  EXPECT_TRUE(log.contains("Couldn't find function called getWeightLimit() in scenario, the VSS will act weird!\n"));
  // The host is told its limits in a single call, with 0 for both, even though neither function
  // exists.
  EXPECT_EQ(host.limitCalls, 1);
  EXPECT_EQ(host.pointLimit, 0);
  EXPECT_EQ(host.weightLimit, 0);
  EXPECT_TRUE(host.skyboxes.empty());
  EXPECT_EQ(arena.getRoomCount(), 0);
  EXPECT_TRUE(arena.loadComponents()) << "a scenario without loadComponents counts as true";
  // The preview rail event is sent for a bare scenario as well, with an empty text.
  EventDispatcher::processQueue();
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0].s, "");
}

TEST_F(ArenaTest, AScenarioThatCannotBeLoadedChangesNothing) {
  Arena arena;
  EXPECT_FALSE(arena.loadScenario("Tests/NoSuchScenario.vmf"));
  EXPECT_EQ(arena.getTitle(), "");
  EXPECT_EQ(arena.getCurrentScenarioVMF(), "");
  // A failed load stops before the host is told any limits.
  EXPECT_EQ(host.limitCalls, 0);
}

TEST_F(ArenaTest, RoomSelectorsSplitAtBlanksAndTabs) {
  addTwoRooms();
  const struct {
    const char* selector;
    // A run of blanks and tabs separates like a single one, and a selector made of nothing else
    // selects no room.
    int rooms;
  } cases[] = {{"AA \t  BR", 2}, {"", 0}, {" \t ", 0}, {"BR", 1}};
  for (const auto& c : cases) {
    Arena& arena = buildArena(kFullScenario, [&](Arena& a) { setScenarioField(a, "rooms", c.selector); });
    EXPECT_EQ(arena.getRoomCount(), c.rooms) << "'" << c.selector << "'";
    EXPECT_EQ(arena.getRoomBoundaries().size(), static_cast<size_t>(c.rooms));
    // The models registered above serve all the rounds, while the pool is emptied between them so
    // that one round's objects do not reach the next.
    ObjectPool::cleanup();
  }
}

TEST_F(ArenaTest, SmallQueriesAnswerTheirDefaults) {
  addTwoRooms();
  Arena& arena = buildArena(kFullScenario);
  EXPECT_EQ(arena.getTeam(4711), 0);
  EXPECT_EQ(arena.teamPoints(1), 0);
  // Valid indexes run from 0 to the count less one; the index on either side of that range gives
  // null.
  EXPECT_EQ(arena.getRoom(-1), nullptr);
  EXPECT_EQ(arena.getRoom(arena.getRoomCount()), nullptr);
  EXPECT_NE(arena.getRoom(arena.getRoomCount() - 1), nullptr);
  {
    qvtest::LogCapture log("e");
    EXPECT_EQ(arena.getRoom(0)->getPortalHandle(3), -1);
    EXPECT_TRUE(log.contains("Room::getPortalHandle: index 3 was out of bounds.\n"));
  }
  // x = 150 lies in BR, which has index 1, and x = 250 lies beyond both rooms.
  EXPECT_EQ(arena.roomContaining(math::Point(150, 50, 0)), 1);
  EXPECT_EQ(arena.roomContaining(math::Point(250, 50, 0)), -1);
  EXPECT_EQ(arena.findRoomIndex("BR"), 1);
  // Room codes are compared with their case.
  EXPECT_EQ(arena.findRoomIndex("br"), -1);
  EXPECT_TRUE(arena.isInsideArena(math::Point(50, 50, 0)));
  EXPECT_FALSE(arena.isInsideArena(math::Point(-5, 50, 0)));
  const math::Vector up = arena.getUpVector(), forward = arena.getForwardVector();
  EXPECT_EQ(up.z, 1.0f);
  EXPECT_EQ(forward.x, 1.0f);
}

TEST_F(ArenaTest, ACopyHasTheCameraButNothingTheScenarioBuilt) {
  addTwoRooms();
  addPortals({wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20)});
  addDoors({doorGroup("P_AA_BR_1")});
  Arena& arena = buildArena(kFullScenario);
  arena.getCamera().setPosition(math::Position(math::Point(5, 6, 7), math::Vector(0, 1, 0), math::Vector(0, 0, 1)));
  std::unique_ptr<Visible> copy(arena.clone());
  Arena& clone = dynamic_cast<Arena&>(*copy);
  // The y of 6 set above shows that the camera was copied, while the rooms, portals and doors
  // below were not.
  EXPECT_EQ(clone.getCamera().point().y, 6.0f);
  EXPECT_EQ(clone.getRoomCount(), 0);
  EXPECT_EQ(clone.getPortalCount(), 0);
  EXPECT_TRUE(clone.getDoors().empty());
  EXPECT_TRUE(clone.getTrackModels().empty());
  EXPECT_EQ(clone.getTitle(), "");
  // The copy keeps the ID of its source, so an ID alone does not tell the two apart.
  EXPECT_EQ(clone.getID(), arena.getID());
}

TEST_F(ArenaTest, ClearingDeletesTheDoorsAndForgetsTheScenario) {
  addTwoRooms();
  addPortals({wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20)});
  addDoors({doorGroup("P_AA_BR_1")});
  Arena& arena = buildArena(kFullScenario);
  // The ID is taken out first, because clear empties the door list and the reference would dangle.
  const ObjectID door = arena.getDoors().front().getObjectID();
  ASSERT_NE(ObjectPool::find(door), nullptr);
  // Building the arena may already have cleared the skybox, so the check below is on the
  // difference.
  const int clears = host.skyboxClears;
  arena.clear();
  EXPECT_EQ(ObjectPool::find(door), nullptr);
  EXPECT_EQ(arena.getRoomCount(), 0);
  EXPECT_EQ(arena.getPortalCount(), 0);
  EXPECT_EQ(arena.getTitle(), "");
  EXPECT_EQ(arena.getClippingRoom(), -1);
  EXPECT_EQ(host.skyboxClears, clears + 1);
  EXPECT_EQ(Arena::getLastCameraRoom(), -1);
}

// Portals.

TEST_F(ArenaTest, PortalNamesAreCheckedForLengthAndRooms) {
  addTwoRooms();
  // One model per outcome: a name of 10 characters, a name with the unknown room ZZ, a good and
  // enabled name, and a good name that the scenario does not enable.
  addPortals({wallQuad("P_AA_BR_10", 100, 40, 60, 0, 20), wallQuad("P_AA_ZZ_1", 100, 40, 60, 0, 20),
              wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20), wallQuad("P_AA_BR_2", 100, 10, 20, 0, 20)});
  qvtest::LogCapture log("ew");
  Arena& arena = buildArena(kFullScenario);
  EXPECT_TRUE(log.contains(
      "Arena::parsePortalsFromGroup: modelname P_AA_BR_10 is not 9 characters long (expecting X_XX_XX_X format.)\n"));
  EXPECT_TRUE(log.contains("Arena::parsePortalsFromGroup: modelname P_AA_ZZ_1 references an unknown room, either AA "
                           "or ZZ (perhaps not loaded for this scenario?)\n"));
  ASSERT_EQ(arena.getPortalCount(), 1) << "P_AA_BR_2 is not enabled";
  // The portal was the third model in the file yet has index 0: indexes count the portals made,
  // not the models read.
  const Portal& portal = *arena.getPortal(0);
  EXPECT_EQ(portal.getName(), "P_AA_BR_1");
  EXPECT_TRUE(portal.isOpen());
  // The argument is one of the portal's own two rooms, and the other one comes back; a room that
  // is neither gives -1.
  EXPECT_EQ(portal.getOtherRoom(0), 1);
  EXPECT_EQ(portal.getOtherRoom(1), 0);
  EXPECT_EQ(portal.getOtherRoom(5), -1);
  EXPECT_EQ(arena.getRoom(0)->getPortalHandles(), std::vector<int>{0});
  EXPECT_EQ(arena.getRoom(1)->getPortalHandles(), std::vector<int>{0});
  // Skipping a model does not make the whole parse fail.
  EXPECT_FALSE(log.contains("addPortals() failed"));
}

TEST_F(ArenaTest, WithoutEnabledPortalsTheFirstJoiningModelStopsTheParse) {
  addTwoRooms();
  // The unknown room has to come first here: its message must appear before the parse reaches the
  // joining model and stops.
  addPortals({wallQuad("P_AA_ZZ_1", 100, 40, 60, 0, 20), wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20)});
  qvtest::LogCapture log("ew");
  Arena& arena = buildArena(kFullScenario, [](Arena& a) { setScenarioField(a, "portals", ""); });
  const std::string text = log.text();
  const size_t warning = text.find(
      "Arena::parsePortalsFromGroup: No portals have been enabled.  The scenario should probably call enablePortal() "
      "at least once.\n");
  const size_t failed = text.find("Arena::addEnabledPortals: addPortals() failed.\n");
  ASSERT_NE(warning, std::string::npos) << text;
  ASSERT_NE(failed, std::string::npos);
  // This also fails when the message is missing, since npos is larger than any position.
  EXPECT_LT(text.find("P_AA_ZZ_1 references an unknown room"), warning) << "the unknown room came first";
  EXPECT_LT(warning, failed);
  EXPECT_EQ(arena.getPortalCount(), 0);
}

TEST_F(ArenaTest, WithoutEnabledPortalsAndNoJoiningModelNothingIsSaid) {
  addTwoRooms();
  // The room check comes before the check for enabled portals. With ZZ unknown the model is
  // dropped at the first, so the second is never reached and gives no warning.
  addPortals({wallQuad("P_AA_ZZ_1", 100, 40, 60, 0, 20)});
  qvtest::LogCapture log("ew");
  buildArena(kFullScenario, [](Arena& a) { setScenarioField(a, "portals", ""); });
  EXPECT_FALSE(log.contains("No portals have been enabled")) << log.text();
  EXPECT_FALSE(log.contains("addPortals() failed"));
}

TEST_F(ArenaTest, PortalsListedTwiceOrPresentTwice) {
  addTwoRooms();
  addPortals({wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20), wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20)});
  Arena& arena = buildArena(kFullScenario, [](Arena& a) { setScenarioField(a, "portals", "P_AA_BR_1 P_AA_BR_1"); });
  // Naming the portal twice does not double it: two models and two entries give 2 portals, not 4.
  EXPECT_EQ(arena.getPortalCount(), 2) << "one portal per model of the file";
  EXPECT_EQ(arena.getRoom(0)->getPortalHandles(), (std::vector<int>{0, 1}));
}

// Doors.

TEST_F(ArenaTest, DoorsAreMadeFromTheGroupsThatNameAKnownRoom) {
  addTwoRooms();
  addPortals({wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20)});
  // Two of the five become doors. D_AA_BR_1 is passed over although both its rooms exist, so the
  // first letter matters too. R_AA_QQ_1 needs just one known room, U_QQ_ZZ_1 has none, and P_AA_BR
  // lacks its last part.
  addDoors({doorGroup("D_AA_BR_1"), doorGroup("P_AA_BR_1"), doorGroup("R_AA_QQ_1"), doorGroup("U_QQ_ZZ_1"),
            doorGroup("P_AA_BR")});
  Arena& arena = buildArena(kFullScenario);
  ASSERT_EQ(arena.getDoors().size(), 2u);
  const Door& first = arena.getDoors()[0];
  EXPECT_EQ(first.getName(), "P_AA_BR_1");
  EXPECT_EQ(first.getPortal(), arena.getPortal(0));
  // A door exists twice: as the record in the arena's list and as the object that is drawn, found
  // by its ID. Both carry the same name and ID and point to the same portal.
  Door* drawn = dynamic_cast<Door*>(GetVisible(first.getObjectID()));
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->getName(), "P_AA_BR_1");
  EXPECT_EQ(drawn->getObjectID(), first.getObjectID());
  EXPECT_EQ(drawn->getPortal(), first.getPortal());
  const Door& second = arena.getDoors()[1];
  EXPECT_EQ(second.getName(), "R_AA_QQ_1");
  EXPECT_EQ(second.getPortal(), nullptr) << "no portal of that name";
  // The address is compared, so findDoor must hand out the record in the list and not a copy.
  EXPECT_EQ(arena.findDoor("R_AA_QQ_1"), &arena.getDoors()[1]);
  EXPECT_EQ(arena.findDoor("D_AA_BR_1"), nullptr);
}

TEST_F(ArenaTest, ADoorsModelWithAnotherTopGroupMakesNoDoor) {
  addTwoRooms();
  addDoors({doorGroup("P_AA_BR_1")}, "gates");
  qvtest::LogCapture log("e");
  Arena& arena = buildArena(kFullScenario);
  EXPECT_TRUE(arena.getDoors().empty());
  EXPECT_TRUE(log.contains("Arena::addAdjacentDoors: models/doors.cob: Top level groups isn't called doors.\n"));
}

TEST_F(ArenaTest, FindDoorAnswersTheFirstRecordOfAName) {
  addTwoRooms();
  addPortals({wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20)});
  addDoors({doorGroup("P_AA_BR_1"), doorGroup("P_AA_BR_1")});
  Arena& arena = buildArena(kFullScenario);
  // A repeated name is no error: both groups become doors, and the second can be reached through
  // the list but not by name.
  ASSERT_EQ(arena.getDoors().size(), 2u);
  EXPECT_EQ(arena.findDoor("P_AA_BR_1"), &arena.getDoors()[0]);
  EXPECT_LT(arena.getDoors()[0].getObjectID(), arena.getDoors()[1].getObjectID());
}

TEST_F(ArenaTest, ClosingADoorClosesItsPortalOnceTheAnimationHasFinished) {
  addTwoRooms();
  addPortals({wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20)});
  addDoors({doorGroup("P_AA_BR_1")});
  Arena& arena = buildArena(kFullScenario);
  Door& record = *arena.findDoor("P_AA_BR_1");
  Door& drawn = dynamic_cast<Door&>(*GetVisible(record.getObjectID()));
  // Closing takes three steps: the record starts the animation, an update runs it to its end, and
  // the next draw notices this and shuts the portal. A draw before the update leaves the portal
  // open.
  ASSERT_TRUE(record.playAnimation("closeDoor")) << "the record starts the drawn door's animation";
  drawn.drawOpaque();
  EXPECT_TRUE(arena.getPortal(0)->isOpen()) << "still swinging";
  doorAnimations->update(0.1);
  drawn.drawOpaque();
  EXPECT_FALSE(arena.getPortal(0)->isOpen());
  // openDoor opens at once.
  record.getPortal()->setOpen(true);
  // The portal was just opened by hand, so this shows that the finished close does not shut it
  // again at the next draw.
  record.playAnimation("openDoor");
  drawn.drawOpaque();
  EXPECT_TRUE(arena.getPortal(0)->isOpen());
}

TEST_F(ArenaTest, ADoorWithoutACloseAnimationNeverClosesItsPortal) {
  addTwoRooms();
  addPortals({wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20)});
  addDoors({doorGroup("P_AA_BR_1", false)});
  Arena& arena = buildArena(kFullScenario);
  Door& record = *arena.findDoor("P_AA_BR_1");
  Door& drawn = dynamic_cast<Door&>(*GetVisible(record.getObjectID()));
  EXPECT_FALSE(record.playAnimation("closeDoor"));
  // The same update and draw close the portal when the animation exists, so its absence alone
  // makes the difference.
  doorAnimations->update(0.1);
  drawn.drawOpaque();
  EXPECT_TRUE(arena.getPortal(0)->isOpen());
}

TEST(Door, ANewDoorAndItsClone) {
  Door door;
  EXPECT_EQ(door.getName(), "Unnamed door");
  EXPECT_EQ(door.getObjectID(), 0);
  EXPECT_EQ(door.getPortal(), nullptr);
  door.drawOpaque();  // without a portal nothing is touched
  Portal portal(graphics::Model(), 0, 1);
  door.setName("P_AA_BR_1");
  door.setObjectID(12);
  door.setPortal(&portal);
  std::unique_ptr<Visible> copy(door.clone());
  const Door& clone = dynamic_cast<const Door&>(*copy);
  EXPECT_EQ(clone.getName(), "P_AA_BR_1");
  EXPECT_EQ(clone.getObjectID(), 12);
  // The clone holds the same Portal object, not a copy of it.
  EXPECT_EQ(clone.getPortal(), &portal);
}

// Track models.

TEST_F(ArenaTest, TrackModelsGoToTheirRoomOrTheHallOrAreDropped) {
  addTwoRooms();
  // HY lies above AA, from y = 100 to 200, clear of the tracks placed below.
  Parser::addTestModel(roomFile("HY"), roomModel("HY", 0, 100, 100, 200));
  auto track = [](float x0, float x1) {
    graphics::Structure s;
    s.getTopGroup().setName("track");
    s.getTopGroup().getSubModels().push_back(floorQuad("road", x0, 10, x1, 20));
    return s;
  };
  Parser::addTestModel("models/track-in-br.cob", track(120, 180));
  // This track and the next cover the same ground outside all rooms. The hall track is kept
  // because of its file name, and the other is dropped.
  Parser::addTestModel(Arena::kHallTrack, track(300, 400));
  Parser::addTestModel("models/track-outside.cob", track(300, 400));
  Arena& arena = buildArena(kFullScenario, [](Arena& a) {
    // Room indexes become AA 0, HY 1, BR 2 and HY 3, as a code listed twice gives two rooms. The
    // first track lies in BR, hence 2, and the hall track goes to 3.
    setScenarioField(a, "rooms", "AA HY BR HY");
    // The middle name must equal Arena::kHallTrack, or that track would be dropped like the last
    // one.
    setScenarioField(a, "tracks", "models/track-in-br.cob models/vare_big_track1_out_hall.cob models/track-outside.cob");
  });
  ASSERT_EQ(arena.getRoomCount(), 4);
  EXPECT_EQ(arena.getTrackModels().size(), arena.getTrackRooms().size());
  ASSERT_EQ(arena.getTrackRooms().size(), 2u);
  EXPECT_EQ(arena.getTrackRooms()[0], 2);
  EXPECT_EQ(arena.getTrackRooms()[1], 3) << "the last room coded HY";
  // The road covers y from 10 to 20, so y = 15 is on it, and y = 50 is in the same room but beside
  // it.
  EXPECT_TRUE(arena.isOnTrack(math::Point(150, 15, 0)));
  EXPECT_FALSE(arena.isOnTrack(math::Point(150, 50, 0)));
}

TEST_F(ArenaTest, AHallTrackWithoutAHallIsDropped) {
  addTwoRooms();
  graphics::Structure s;
  s.getTopGroup().getSubModels().push_back(floorQuad("road", 300, 10, 400, 20));
  Parser::addTestModel(Arena::kHallTrack, s);
  // The scenario's own rooms include no HY, so the hall track has no room to go to.
  Arena& arena = buildArena(kFullScenario, [](Arena& a) { setScenarioField(a, "tracks", Arena::kHallTrack); });
  EXPECT_TRUE(arena.getTrackModels().empty());
  EXPECT_TRUE(arena.getTrackRooms().empty());
}

// Specials.

TEST_F(ArenaTest, SpecialsAreFoundBelowAGroupNamedSpecial) {
  graphics::Structure room = roomModel("AA", 0, 0, 100, 100);
  graphics::Group special("special");
  graphics::Group nested("starts");
  nested.getSubModels().push_back(floorQuad("start1", 10, 10, 12, 12));
  // The marker sits two levels down, in a group inside "special", which shows that the search goes
  // deeper than direct children.
  special.getSubGroups().push_back(nested);
  room.getTopGroup().getSubGroups().push_back(special);
  room.getTopGroup().getSubModels().push_back(floorQuad("start2", 0, 0, 1, 1));
  Parser::addTestModel(roomFile("AA"), room);
  // BR was not registered with the Parser in this test, so the scenario is cut down to AA.
  Arena& arena = buildArena(kFullScenario, [](Arena& a) { setScenarioField(a, "rooms", "AA"); });
  math::Box found;
  ASSERT_TRUE(arena.findSpecial("start1", found));
  // The marker runs from 10 to 12 in x: centre 11, half extent 1.
  EXPECT_FLOAT_EQ(found.center.x, 11.0f) << "the marker's world box";
  EXPECT_FLOAT_EQ(found.halfExtent[0], 1.0f);
  EXPECT_FALSE(arena.findSpecial("start2", found)) << "not below a special group";
}

}  // namespace
