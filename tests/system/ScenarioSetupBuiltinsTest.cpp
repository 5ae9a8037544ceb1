/*
 * Drives the script built-ins of the scenario system object from inside a running script: small
 * ICE classes are compiled into a script folder, loaded as the arena's scenario and called by
 * method name from C++. The fixture registers the room, portal, door and chassis models under
 * their names before it loads the arena, and frees the world before it clears those models again.
 * The tests compare what a probe method returns, what changed in the engine and what was logged,
 * often to the letter. The match setup is played by a recorder that installs itself for its own
 * lifetime, and a detached machine runs the same probe once the arena is gone.
 */
#include "IceCall.h"
#include "ScriptFolder.h"

#include "app/GameState.h"
#include "app/ShellBindings.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/Parser.h"
#include "graphics/StructureBank.h"
#include "support/AssertHooks.h"
#include "support/EventKeeper.h"
#include "support/LogCapture.h"
#include "support/NamedAnimations.h"
#include "support/RoomModels.h"
#include "support/TestHome.h"
#include "system/MatchHost.h"
#include "system/ShellHost.h"
#include "system/SystemLayout.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "wiring/AttachPointSet.h"
#include "wiring/MatchFacts.h"
#include "world/Arena.h"
#include "world/Door.h"
#include "world/ObjectPool.h"
#include "world/PhysicsData.h"
#include "world/TimerHandlerList.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The scenario of the tests: two rooms AA and BR with the portals
// P_AA_BR_1 and R_AA_BR_2 between them, and a probe method per built-in.
const char kSetupProbe[] =
    "class SetupProbe\n"
    "  system as ScenarioSystemObject\n"
    "  comp as Component\n"
    "  sub init(system as ScenarioSystemObject)\n"
    "    this.system = system\n"
    "  end sub\n"
    "  function getRoomSelectorString() as string\n"
    "    getRoomSelectorString = \"AA BR\"\n"
    "  end function\n"
    "  function getPortalSelectorString() as string\n"
    "    getPortalSelectorString = \"P_AA_BR_1 R_AA_BR_2\"\n"
    "  end function\n"
    "  function room(name as string) as boolean\n"
    "    room = system.loadRoom(name)\n"
    "  end function\n"
    "  function vehicle(file as string, team as integer, slot as integer) as integer\n"
    "    vehicle = system.loadScenarioVehicle(file, team, slot)\n"
    "  end function\n"
    "  function slotted(team as integer, slot as integer) as integer\n"
    "    slotted = system.loadSlottedVehicle(team, slot)\n"
    "  end function\n"
    "  function teamOf(id as integer) as integer\n"
    "    teamOf = system.getTeam(id)\n"
    "  end function\n"
    "  function teamData(name as string, team as integer) as integer\n"
    "    d as NamedData\n"
    "    d = system.getTeamNamedData(\"SharedCounter\", name, team)\n"
    "    if d = null then\n"
    "      teamData = -1\n"
    "    else\n"
    "      d.name = d.name & \"+\"\n"
    "      teamData = len(d.name)\n"
    "    end if\n"
    "  end function\n"
    "  function vehicleData(name as string, id as integer) as integer\n"
    "    d as NamedData\n"
    "    d = system.getVehicleNamedData(\"SharedCounter\", name, id)\n"
    "    if d = null then\n"
    "      vehicleData = -1\n"
    "    else\n"
    "      d.name = d.name & \"+\"\n"
    "      vehicleData = len(d.name)\n"
    "    end if\n"
    "  end function\n"
    "  function doorOpen(name as string) as boolean\n"
    "    doorOpen = system.openDoor(name)\n"
    "  end function\n"
    "  function doorClose(name as string) as boolean\n"
    "    doorClose = system.closeDoor(name)\n"
    "  end function\n"
    "  sub send(name as string, s as string, i as integer, f as float)\n"
    "    eb as EventBinding\n"
    "    eb = new EventBinding()\n"
    "    call eb.setSourceEventName(\"MouseDownLeft\")\n"
    "    call eb.setEventName(name)\n"
    "    call eb.setSenderName(\"scenario\")\n"
    "    call eb.setTargetName(\"panel\")\n"
    "    call eb.setSData(s)\n"
    "    call eb.setIData(i)\n"
    "    call eb.setFData(f)\n"
    "    call eb.setX(3)\n"
    "    call eb.setY(4)\n"
    "    call system.sendEvent(eb)\n"
    "  end sub\n"
    "  function makeComponent(name as string) as integer\n"
    "    comp = system.getScenarioComponent(name)\n"
    "    if comp = null then\n"
    "      makeComponent = -1\n"
    "    else\n"
    "      makeComponent = comp.parentObjectID\n"
    "    end if\n"
    "  end function\n"
    "  function place(angle as float) as boolean\n"
    "    place = system.placeScenarioComponent(comp, 1.5, -2.0, angle)\n"
    "  end function\n"
    "  function placeNothing() as boolean\n"
    "    nothing as Component\n"
    "    placeNothing = system.placeScenarioComponent(nothing, 0.0, 0.0, 0.0)\n"
    "  end function\n"
    "  function selection(text as string) as boolean\n"
    "    selection = system.setupVehicleSelectionScreen(text)\n"
    "  end function\n"
    "  sub authorize(legal as string, illegal as string)\n"
    "    call system.authorizeComponents(legal, illegal)\n"
    "  end sub\n"
    "  function grant(chassis as string) as boolean\n"
    "    grant = system.grantNewChassis(chassis)\n"
    "  end function\n"
    "end class\n";

// A vehicle whose hover chassis is a box of the test's.
const char kBuggy[] =
    "class BuggyChassis extends Chassis\n"
    "  function getModelName() as string\n"
    "    getModelName = \"models/test-buggy.cob\"\n"
    "  end function\n"
    "  function getChassisType() as string\n"
    "    getChassisType = \"HovercraftChassis\"\n"
    "  end function\n"
    "  function getDamageCapacity() as float\n"
    "    getDamageCapacity = 10.0\n"
    "  end function\n"
    "  function getChassisWeight() as integer\n"
    "    getChassisWeight = 1000\n"
    "  end function\n"
    "end class\n"
    "class Buggy\n"
    "  private system as VehicleSystemObject\n"
    "  private chassis as BuggyChassis\n"
    "  private sub init(s as VehicleSystemObject)\n"
    "    system = s\n"
    "  end sub\n"
    "  public function getChassisName() as string\n"
    "    getChassisName = \"BuggyChassis\"\n"
    "  end function\n"
    "  public function loadComponents(vehicleID as integer) as boolean\n"
    "    loadComponents = true\n"
    "  end function\n"
    "end class\n";

// A scenario component that keeps where it was mounted.
const char kMarker[] =
    "class Marker extends PhysicalComponent\n"
    "  x as float\n"
    "  forwardX as float\n"
    "  forwardY as float\n"
    "  upZ as float\n"
    "  sub gotMountedPosition(where as Position)\n"
    "    x = where.location.x\n"
    "    forwardX = where.forward.x\n"
    "    forwardY = where.forward.y\n"
    "    upZ = where.up.z\n"
    "  end sub\n"
    "end class\n";

// An event binding that lacks getFData.
const char kPartBinding[] =
    "class PartBinding\n"
    "  function getSourceEventName() as string\n"
    "    getSourceEventName = \"KeyPress\"\n"
    "  end function\n"
    "  function getEventName() as string\n"
    "    getEventName = \"DoSetText\"\n"
    "  end function\n"
    "  function getSenderName() as string\n"
    "    getSenderName = \"a\"\n"
    "  end function\n"
    "  function getTargetName() as string\n"
    "    getTargetName = \"b\"\n"
    "  end function\n"
    "  function getSData() as string\n"
    "    getSData = \"text\"\n"
    "  end function\n"
    "  function getIData() as integer\n"
    "    getIData = 7\n"
    "  end function\n"
    "  function getX() as integer\n"
    "    getX = 8\n"
    "  end function\n"
    "  function getY() as integer\n"
    "    getY = 9\n"
    "  end function\n"
    "end class\n";

// Names the compiled form of Scenarios/SetupProbe.ice, so SetUp has to compile that source before
// loadArena() or loadVMF() is given this name.
constexpr const char* kProbeFile = "Scenarios/SetupProbe.vmf";
constexpr const char* kBuggyFile = "Vehicles/Buggy.vmf";
// Has to stay equal to the string that getModelName() returns in the kBuggy script, because the
// box model and its physics data are registered under this name.
constexpr const char* kBuggyModel = "models/test-buggy.cob";
constexpr const char* kArenaHall = "models/rooms/arena_hall.cob";  // room code AA in the game's table

// The lines of the scenario built-ins, without the lines of the engine
// below them.
std::string scenarioLines(const qvtest::LogCapture& log) {
  std::string text;
  for (const std::string& line : log.lines()) {
    // Matches the class name anywhere in the line, so lines with a "Warn: " prefix are kept along
    // with it. The line break is put back so that the result compares with a multi-line literal.
    if (line.find("SystemScenario::") != std::string::npos) text += line + "\n";
  }
  return text;
}

using EventRecorder = qvtest::EventKeeper;

// The match setup as the built-ins see it: slots of a table, and every
// call recorded (the labels' refresh among the match facts).
class RecordingMatch : public MatchHost, public MatchFacts {
public:
  // Both interfaces are installed at once, and what each install() returns is kept for the
  // destructor. The two vectors are declared before these pointers and so are already constructed
  // when install() hands out this object.
  RecordingMatch() : mPrevious(MatchHost::install(this)), mPreviousFacts(MatchFacts::install(this)) {}
  // Puts the earlier hosts back in reverse order. Without this the installed pointers would
  // outlive the object, and WithoutTheMatchSetupTheirBuiltInsAnswerNeutrally would not find an
  // empty host.
  ~RecordingMatch() override {
    MatchFacts::install(mPreviousFacts);
    MatchHost::install(mPrevious);
  }
  bool initSlotsFromString(const std::string& selection) override {
    // The call is recorded before the outcome is chosen, so a refused selection appears in the
    // list too. The text "bad" is the one input that is refused, which gives the tests a way to
    // see false come back.
    calls.push_back("init " + selection);
    return selection != "bad";
  }
  void updateSlotLabels() override { calls.push_back("labels"); }
  // The brackets make an empty list visible: authorizing "" is recorded as "allowed []", which
  // differs from no call at all.
  void setAllowedComponents(const std::string& words) override { calls.push_back("allowed [" + words + "]"); }
  void setExcludedComponents(const std::string& words) override { calls.push_back("excluded [" + words + "]"); }
  bool grantNewChassis(const std::string& chassis) override {
    // Repeated grants are kept as they come, so a test can count how many reached the match setup.
    granted.push_back(chassis);
    return true;
  }

  std::vector<std::string> calls;
  std::vector<std::string> granted;

private:
  // Borrowed pointers, held just to be put back; they are null when nothing was installed before.
  MatchHost* mPrevious;
  MatchFacts* mPreviousFacts;
};

// A door group of the doors model: a slab in the doorway, with the named
// animations.
graphics::Group doorGroup(const std::string& name, const std::vector<std::string>& animations) {
  // The slab has the same measurements whatever the door's name, so doors differ by their name and
  // by their animations, not by where they stand.
  graphics::Group group(name);
  graphics::Model slab = qvtest::wallQuad("slab", 100, 40, 60, 0, 20);
  // An empty list leaves the slab without a keyframe helper. That is the case behind the
  // "Animation not found" lines that the door test expects for R_AA_BR_2 and U_AA_BR_3.
  if (!animations.empty()) slab.setKeyframeHelper(qvtest::namedAnimations(animations));
  group.getSubModels().push_back(slab);
  return group;
}

// The world with the arena of the probe scenario, built from models of
// the test: rooms AA and BR (the room selector's codes serve as their file
// names), the portals P_AA_BR_1 and R_AA_BR_2, the door P_AA_BR_1 that
// opens and closes, the door R_AA_BR_2 without animations and the door
// U_AA_BR_3 without a portal.
class ScenarioSetup : public ::testing::Test {
protected:
  // A failed ASSERT here leaves SetUp at once and the test body is then skipped, while TearDown
  // still runs. The order matters: scripts first, then the room codes and the shell, then the
  // models, and the arena last because it draws on what came before.
  void SetUp() override {
    ASSERT_FALSE(folder.compile("Vehicles/_Null.ice", "class _Null\nend class\n").empty());
    // This is the class that the probe names in getTeamNamedData() and getVehicleNamedData(). It
    // adds nothing to NamedData, so the name field the probe changes is the inherited one.
    ASSERT_FALSE(folder.compile("Scenarios/SharedCounter.ice", "class SharedCounter extends NamedData\nend class\n")
                     .empty());
    ASSERT_FALSE(folder.compile("Vehicles/Buggy.ice", kBuggy).empty());
    ASSERT_FALSE(folder.compile("Components/Physical/Marker.ice", kMarker).empty());
    probe = folder.compile("Scenarios/SetupProbe.ice", kSetupProbe);
    ASSERT_FALSE(probe.empty());
    // The game's room-code table, read again from this folder.
    ::symlink((qvtest::sourceDir() + "/data/text/RoomCodes.txt").c_str(),
              (folder.path() + "/text/RoomCodes.txt").c_str());
    // Has to follow the link above, since the table is read through this folder. The room test
    // relies on it when it expects models/rooms/arena_hall.cob to arrive under the code AA.
    GameState::loadRoomCodes();
    // Taken before ShellBindings::install(), so that TearDown can put back the host that was there
    // earlier.
    mSavedShell = ShellHost::installed();
    ShellBindings::install();

    EventDispatcher::reset();
    // The measurements fit together: AA ends at 100 where BR begins, and the portal quads and door
    // slabs below also use 100 for the wall that the rooms share.
    Parser::addTestModel("AA", qvtest::roomModel("AA", 0, 0, 100, 100));
    Parser::addTestModel("BR", qvtest::roomModel("BR", 100, 0, 200, 100));
    // Not part of the scenario's room selector; it waits under its file name until the room test
    // loads it as an additional room.
    Parser::addTestModel(kArenaHall, qvtest::roomModel("AA", 0, 100, 100, 200));
    graphics::Structure portals;
    portals.getTopGroup().setName("portals");
    portals.getTopGroup().getSubModels() = {qvtest::wallQuad("P_AA_BR_1", 100, 40, 60, 0, 20),
                                            qvtest::wallQuad("R_AA_BR_2", 100, 70, 90, 0, 20)};
    Parser::addTestModel(Arena::kPortalsModel, portals);
    graphics::Structure doors;
    doors.getTopGroup().setName(Arena::kDoorsGroup);
    doors.getTopGroup().getSubGroups() = {doorGroup("P_AA_BR_1", {"openDoor", "closeDoor"}),
                                          doorGroup("R_AA_BR_2", {}), doorGroup("U_AA_BR_3", {})};
    Parser::addTestModel(Arena::kDoorsModel, doors);
    mChassisPhysics.addAttachPoints(AttachPointSet(1.0f, 1.0f, math::Point(0.0f, 0.0f, 0.5f)));
    Parser::addTestModel(kBuggyModel, qvtest::boxModel(kBuggyModel, 1.0f, 0.5f, 0.3f));
    // The bank is given the address of a fixture member, so the data has to stay alive until
    // TearDown calls clearTestPhysicsData(). A local variable in SetUp would be gone before the
    // first vehicle loads.
    StructureBank::getInstance()->addTestPhysicsData(kBuggyModel, &mChassisPhysics);

    qvtest::LogCapture quiet("");  // the probe answers only what the tests need
    ASSERT_NE(World::getInstance()->loadArena(kProbeFile), 0);
    arena = World::getInstance()->getArena();
    ASSERT_NE(arena, nullptr);
    // Three doors means that U_AA_BR_3 was taken in as well, although no portal carries its name;
    // the door test depends on it being there.
    ASSERT_EQ(arena->getDoors().size(), 3u);
  }

  void TearDown() override {
    // The world goes first, while the models and physics data its arena was built from are still
    // registered. After withoutArena() this is a second Free(), of the world that getInstance()
    // has answered with since.
    World::Free();
    ObjectPool::cleanup();
    TimerHandlerList::getInstance()->removeAll();
    Parser::clearTestModels();
    StructureBank::getInstance()->clearTestPhysicsData();
    EventDispatcher::reset();
    ShellHost::install(mSavedShell);
  }

  // Calls a function of the probe on the arena's machine and converts its result to T, which has
  // to suit the type the script declares. The machine is fetched anew for each call, so an arena
  // must be loaded. Arguments are taken by value, which turns string literals into plain const
  // char pointers.
  template <class T, class... Args>
  T call(const std::string& method, Args... args) {
    return qvtest::callMain<T>(World::getInstance()->getArenaVM(), method, args...);
  }
  // The counterpart of call() for script subs, which return nothing, such as send and authorize.
  template <class... Args>
  void run(const std::string& method, Args... args) {
    qvtest::callSub(World::getInstance()->getArenaVM(), method, args...);
  }

  // Runs the test's calls with the arena gone from the world.
  template <class F>
  void withoutArena(F calls) {
    // The probe gets a machine of its own, since the arena's machine goes with the world. The last
    // argument of loadVMF() names the system type that the probe's init() takes, which is how its
    // built-ins remain callable. The machine lives until this function returns, so the pointer
    // given to the calls must not be kept. A failed ASSERT returns before the calls run.
    qvtest::TestMachine detached;
    ASSERT_TRUE(detached->loadVMF(kProbeFile, true, "ScenarioSystemObject"));
    World::Free();
    ASSERT_EQ(World::getInstance()->getArena(), nullptr);
    calls(detached.get());
  }

  qvtest::ScriptFolder folder;
  std::string probe;
  // Borrowed from the world and valid until World::Free(), so it must not be used inside or after
  // withoutArena().
  Arena* arena = nullptr;
  PhysicsData mChassisPhysics;

private:
  ShellHost* mSavedShell = nullptr;
};

TEST_F(ScenarioSetup, LoadRoomLoadsTheModelUnderItsCodeAndRefusesNamesOutsideTheGameFolder) {
  // The count before loading doubles as the index of the next room: with the new room added at the
  // end, getRoom(before) is the one just loaded.
  const int before = arena->getRoomCount();
  qvtest::LogCapture log("ew");
  EXPECT_TRUE(call<bool>("room", kArenaHall));
  ASSERT_EQ(arena->getRoomCount(), before + 1);
  EXPECT_EQ(arena->getRoom(before)->getLetterCode(), "AA");
  EXPECT_EQ(log.text(), "");

  // The answer is true although the room count stays the same, so true means that the file name
  // was accepted, not that a room was made.
  EXPECT_TRUE(call<bool>("room", "models/rooms/none.cob")) << "the arena's own outcome is not asked";
  EXPECT_EQ(arena->getRoomCount(), before + 1);
  // Drops whatever the engine said about the model it could not find, because the loop below
  // compares the whole log text.
  log.clear();
  // Three ways out of the folder: climbing at the start, an absolute path, and climbing in the
  // middle. In models/../../x.cob the first ".." only returns to the game folder and the second
  // one leaves it.
  for (const char* outside : {"../models/rooms/arena_hall.cob", "/tmp/arena_hall.cob", "models/../../x.cob"}) {
    EXPECT_FALSE(call<bool>("room", outside)) << outside;
    EXPECT_EQ(log.text(), std::string("SystemScenario::sys_loadRoom(") + outside + "): the file name " + outside +
                              " leads outside the game folder.\n");
    log.clear();
  }
  EXPECT_EQ(arena->getRoomCount(), before + 1);
}

TEST_F(ScenarioSetup, LoadScenarioVehicleLoadsOnTheTeamAndSlotAfterItsChecks) {
  qvtest::LogCapture log("ew");
  const int id = call<int>("vehicle", kBuggyFile, 3, 1);
  ASSERT_NE(id, 0) << log.text();
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(call<int>("teamOf", id), 3);
  // An ID that belongs to no object answers 0, the same number that stands for no team.
  EXPECT_EQ(call<int>("teamOf", 4321), 0);

  // Team 0 is accepted with a warning, in contrast to the names below, which are refused with an
  // ID of 0.
  const int teamless = call<int>("vehicle", kBuggyFile, 0, 2);
  EXPECT_NE(teamless, 0) << "team 0 still loads";
  EXPECT_EQ(log.text(),
            "SystemScenario::sys_loadScenarioVehicle(Vehicles/Buggy.vmf, 0, 2): specifying team 0 may be a mistake, "
            "since any team-local data will be looked up in the scenario-global NamedData pool.\n");
  log.clear();

  // Counted after the two vehicles have loaded, so that equality further down shows that the
  // refused names created no object.
  const size_t objects = ObjectPool::count();
  // The name does end in .vmf; it is the .ice inside it that gets it refused.
  EXPECT_EQ(call<int>("vehicle", "Vehicles/foo.ice.vmf", 1, 1), 0);
  EXPECT_EQ(log.text(),
            "SystemScenario::sys_loadScenarioVehicle(Vehicles/foo.ice.vmf, 1, 1): Uh-oh!  Looks like you are trying "
            "to load an .ice file, not a .vmf.  You must fix this.\n");
  log.clear();
  EXPECT_EQ(call<int>("vehicle", "../Vehicles/x.vmf", 1, 1), 0);
  EXPECT_EQ(call<int>("vehicle", "/tmp/Vehicles/x.vmf", 1, 1), 0);
  EXPECT_EQ(log.text(),
            "SystemScenario::sys_loadScenarioVehicle(../Vehicles/x.vmf, 1, 1): the file name ../Vehicles/x.vmf "
            "leads outside the game folder.\n"
            "SystemScenario::sys_loadScenarioVehicle(/tmp/Vehicles/x.vmf, 1, 1): the file name /tmp/Vehicles/x.vmf "
            "leads outside the game folder.\n");
  EXPECT_EQ(ObjectPool::count(), objects) << "refused before the arena saw them";
  log.clear();
  // This name passes the checks of the built-in, so the failure is reported by the arena instead.
  // Other engine lines may come with it, hence the search for one line rather than a comparison of
  // the whole text.
  EXPECT_EQ(call<int>("vehicle", "Vehicles/Missing.vmf", 1, 1), 0);
  EXPECT_TRUE(log.contains("Arena::loadVehicle(Vehicles/Missing.vmf): can't load vehicle!")) << log.text();
}

TEST_F(ScenarioSetup, WithoutAnArenaTheSetUpBuiltInsReportAndAnswerNeutrally) {
  withoutArena([&](VirtualMachine* vm) {
    qvtest::AssertRecorder asserts;
    qvtest::LogCapture log("ew");
    // The calls run in the order of the expected lines below. Six calls give seven lines: the two
    // door calls write two each, the vehicle, room and team data calls one each, and the team
    // lookup none.
    EXPECT_EQ(qvtest::callMain<int>(vm, "vehicle", kBuggyFile, 1, 1), 0);
    EXPECT_FALSE(qvtest::callMain<bool>(vm, "room", kArenaHall));
    EXPECT_EQ(qvtest::callMain<int>(vm, "teamOf", 5), 0);
    // The probe turns a null object into -1, so this shows that the built-in answered null.
    EXPECT_EQ(qvtest::callMain<int>(vm, "teamData", "n", 1), -1);
    EXPECT_FALSE(qvtest::callMain<bool>(vm, "doorOpen", "P_AA_BR_1"));
    EXPECT_FALSE(qvtest::callMain<bool>(vm, "doorClose", "P_AA_BR_1"));
    EXPECT_EQ(scenarioLines(log),
              "SystemScenario::loadScenarioVehicle(Vehicles/Buggy.vmf, 1, 1): Arena is NULL.\n"
              "SystemScenario::sys_loadRoom(models/rooms/arena_hall.cob): Arena is NULL.\n"
              "SystemScenario::sys_getTeamNamedData(SharedCounter, n, 1): there is no arena machine.\n"
              "SystemScenario::sys_openDoor(): Failed to get Arena.\n"
              "SystemScenario::openDoor: Door not found with identifier: P_AA_BR_1\n"
              "SystemScenario::sys_closeDoor(): Failed to get Arena.\n"
              "SystemScenario::closeDoor: Door not found with identifier: P_AA_BR_1\n");
    // Has to be an ASSERT, because the first assertion is read by index below and an empty list
    // would have none.
    ASSERT_EQ(asserts.count(), 1u);
    EXPECT_TRUE(asserts.fired("arena"));
    EXPECT_NE(asserts.assertions()[0].file.find("SystemScenario"), std::string::npos);
  });
}

TEST_F(ScenarioSetup, TeamNamedDataUsesEachTeamsPoolOfTheArenaAndRefusesNumbersOutsideThePools) {
  qvtest::LogCapture log("ew");
  // The probe appends "+" to the object's name and returns the new length. A fresh object is
  // called "n", so the first call gives "n+" with length 2. The second finds the same object and
  // gives "n++" with length 3. A result of 2 therefore means a new object and a higher one means a
  // shared object.
  EXPECT_EQ(call<int>("teamData", "n", 2), 2);
  EXPECT_EQ(call<int>("teamData", "n", 2), 3);
  EXPECT_EQ(call<int>("teamData", "n", 0), 2) << "the scenario's own pool";
  // The highest number allowed; its length of 2 shows a pool apart from those of team 0 and team
  // 2.
  EXPECT_EQ(call<int>("teamData", "n", 65535), 2);
  EXPECT_EQ(log.text(), "");
  // The first two would turn into valid teams if they were cut to 16 bits: 65536 into 0 and 65538
  // into 65536 + 2, that is team 2. The checks after the loop look for traces in exactly those
  // pools.
  for (int outside : {65536, 65538, -1}) {
    EXPECT_EQ(call<int>("teamData", "n", outside), -1) << outside;
    EXPECT_EQ(log.text(), "SystemScenario::sys_getTeamNamedData(SharedCounter, n, " + std::to_string(outside) +
                              "): team number outside 0 to 65535.\n");
    log.clear();
  }
  // Pool 0 stood at length 2 before the loop, so one more call gives 3; a stray call from the loop
  // would have made it 4. In the same way team 2 goes from 3 to 4.
  EXPECT_EQ(call<int>("teamData", "n", 0), 3) << "65536 did not land in the scenario's pool";
  EXPECT_EQ(call<int>("teamData", "n", 2), 4) << "nor 65538 in team 2's";
}

TEST_F(ScenarioSetup, VehicleNamedDataUsesTheVehiclesOwnPool) {
  // The vehicle is put on team 1, so that the check of team 1's pool below would notice data that
  // went to the team instead of the vehicle.
  const int id = call<int>("vehicle", kBuggyFile, 1, 1);
  ASSERT_NE(id, 0);
  qvtest::LogCapture log("ew");
  EXPECT_EQ(call<int>("vehicleData", "n", id), 2);
  EXPECT_EQ(call<int>("vehicleData", "n", id), 3);
  EXPECT_EQ(call<int>("teamData", "n", 0), 2) << "not the scenario's pool";
  EXPECT_EQ(call<int>("teamData", "n", 1), 2) << "nor the team's";
  EXPECT_EQ(call<int>("vehicleData", "n", 0), -1);
  EXPECT_EQ(log.text(), "") << "ID 0 is no vehicle, silently";
  // A door has an object ID of its own, so this covers an ID that exists but belongs to the wrong
  // kind of object, next to 4321, which belongs to none.
  const int door = static_cast<int>(arena->findDoor("P_AA_BR_1")->getObjectID());
  EXPECT_EQ(call<int>("vehicleData", "n", 4321), -1);
  EXPECT_EQ(call<int>("vehicleData", "n", door), -1) << "a door does not think";
  EXPECT_EQ(log.text(), "SystemScenario::sys_getVehicleNamedData(SharedCounter, n, 4321): vehicleID isn't a Thinking\n"
                        "SystemScenario::sys_getVehicleNamedData(SharedCounter, n, " + std::to_string(door) +
                        "): vehicleID isn't a Thinking\n");
}

TEST_F(ScenarioSetup, OpenDoorOpensThePortalFirstAndCloseDoorNeverClosesIt) {
  Door* door = arena->findDoor("P_AA_BR_1");
  Door* still = arena->findDoor("R_AA_BR_2");
  ASSERT_NE(door, nullptr);
  ASSERT_NE(still, nullptr);
  ASSERT_NE(door->getPortal(), nullptr);
  ASSERT_NE(still->getPortal(), nullptr);
  // Both portals are closed by hand first; otherwise finding them open later would not prove that
  // openDoor did it.
  door->getPortal()->setOpen(false);
  still->getPortal()->setOpen(false);

  qvtest::LogCapture log("ew");
  EXPECT_TRUE(call<bool>("doorOpen", "P_AA_BR_1"));
  EXPECT_TRUE(door->getPortal()->isOpen());
  EXPECT_TRUE(call<bool>("doorClose", "P_AA_BR_1"));
  EXPECT_TRUE(door->getPortal()->isOpen()) << "the door hides the room once it has closed";
  EXPECT_EQ(scenarioLines(log), "");

  // False reports the missing animation, yet the portal is open afterwards: the portal is handled
  // before the animation is looked up.
  EXPECT_FALSE(call<bool>("doorOpen", "R_AA_BR_2"));
  EXPECT_TRUE(still->getPortal()->isOpen()) << "opened although the door cannot move";
  EXPECT_FALSE(call<bool>("doorClose", "R_AA_BR_2"));
  EXPECT_TRUE(still->getPortal()->isOpen());
  // A door without a portal is reported but not given up on; the call goes on to the animation,
  // which is why it accounts for two of the six lines below.
  EXPECT_FALSE(call<bool>("doorOpen", "U_AA_BR_3"));
  EXPECT_FALSE(call<bool>("doorOpen", "P_XX_YY_1"));
  EXPECT_FALSE(call<bool>("doorClose", "P_XX_YY_1"));
  EXPECT_EQ(scenarioLines(log),
            "Warn: SystemScenario::openDoor: Animation not found.\n"
            "Warn: SystemScenario::closeDoor: Animation not found.\n"
            "SystemScenario::sys_openDoor: No valid portal U_AA_BR_3 found for door, not able to draw next room.\n"
            "Warn: SystemScenario::openDoor: Animation not found.\n"
            "SystemScenario::openDoor: Door not found with identifier: P_XX_YY_1\n"
            "SystemScenario::closeDoor: Door not found with identifier: P_XX_YY_1\n");
}

TEST_F(ScenarioSetup, SendEventDeliversTheBindingsEventAtOnce) {
  // Has to exist before the event is sent, since delivery happens during the call and a later
  // recorder would miss it.
  EventRecorder recorder;
  qvtest::LogCapture log("ew");
  const int queued = EventDispatcher::readyEventCount();
  run("send", "DoSetText", "hello", 5, 2.5f);
  ASSERT_EQ(recorder.events.size(), 1u) << "delivered, not queued";
  EXPECT_EQ(EventDispatcher::readyEventCount(), queued);
  const Event& event = recorder.events[0];
  // The probe also sets MouseDownLeft as the source event; the type delivered comes from the event
  // name and not from that one.
  EXPECT_EQ(event.type, eventTypeFromName("DoSetText"));
  EXPECT_EQ(event.sender, "scenario");
  EXPECT_EQ(event.target, "panel");
  EXPECT_EQ(event.s, "hello");
  EXPECT_EQ(event.i, 5);
  EXPECT_FLOAT_EQ(event.f, 2.5f);
  EXPECT_EQ(event.x, 3);
  EXPECT_EQ(event.y, 4);
  EXPECT_EQ(event.mask, 0);
  EXPECT_EQ(log.text(), "");

  // An unknown name does not stop the event: it is delivered as type 0 with its sender intact, and
  // the log names the word that was not found.
  run("send", "NoSuchEvent", "", 0, 0.0f);
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[1].type, 0) << "Nop";
  EXPECT_EQ(recorder.events[1].sender, "scenario");
  EXPECT_EQ(log.text(), "SystemLayout::bindEvent(): There is no event named NoSuchEvent\n");
}

TEST_F(ScenarioSetup, BindEventReadsWhatTheBindingHasAndReportsTheRestOnce) {
  const std::string part = folder.compile("Values/PartBinding.ice", kPartBinding);
  ASSERT_FALSE(part.empty());
  qvtest::TestMachine machine;
  ASSERT_TRUE(machine->loadVMF(part, true));
  VirtualMachine& vm = *machine;
  StackOps& ops = vm.getStackOps();
  // The script's main object serves as the binding itself, so no EventBinding and no scenario are
  // needed.
  const VmData binding = vm.getMainObject();
  Event event(0);
  // Preset to a value other than 0, so that the 0 expected below proves that the field was written
  // and not merely left alone.
  event.f = 9.0f;
  qvtest::LogCapture log("ew");
  // Two types come out of one call: the return value is that of the source event, while event.type
  // is that of the event to send.
  EXPECT_EQ(SystemLayout::bindEvent(vm, binding, event), eventTypeFromName("KeyPress"));
  EXPECT_EQ(event.type, eventTypeFromName("DoSetText"));
  EXPECT_EQ(event.sender, "a");
  EXPECT_EQ(event.target, "b");
  EXPECT_EQ(event.s, "text");
  EXPECT_EQ(event.i, 7);
  EXPECT_EQ(event.f, 0.0f) << "the missing function reads as 0";
  EXPECT_EQ(event.x, 8);
  EXPECT_EQ(event.y, 9);
  EXPECT_EQ(log.text(),
            "SystemLayout::bindEvent(): One or more ICE calls failed in trying to get the event data in buildEvent\n");
  // The call that failed must leave nothing on the operand stack either, or later calls on this
  // machine would find leftover values there.
  EXPECT_TRUE(ops.isEmpty());

  log.clear();
  // With a null binding the reads fail and the event name stays empty. The empty name still goes
  // through the lookup, which explains the second message with nothing after "named".
  Event none(0);
  EXPECT_EQ(SystemLayout::bindEvent(vm, VmData(), none), 0) << "no object at all";
  EXPECT_EQ(none.type, 0);
  EXPECT_EQ(none.sender, "");
  EXPECT_TRUE(log.contains("SystemLayout::bindEvent(): One or more ICE calls failed")) << log.text();
  EXPECT_TRUE(log.contains("SystemLayout::bindEvent(): There is no event named \n")) << log.text();
  EXPECT_TRUE(ops.isEmpty());
}

// A float field of an object.
float fieldOf(const VmData& object, const std::string& name) {
  // The object must hold an instance whose class has the field, because the result of findField()
  // goes straight in as the index.
  return static_cast<float>(object[object.getClass()->findField(name)]);
}

TEST_F(ScenarioSetup, LoadSlottedVehicleLoadsTheVehicleOfTheTeamsSlot) {
  // Installed only to show that it is left alone: slots come from the lineup held by the world,
  // and the list of calls has to stay empty.
  RecordingMatch match;
  // The slots' files as the match maker hands them to the world.
  MatchLineup lineup;
  // Each entry reads team, slot, file: team 2 has the buggy in slot 1, and team 1 has a file that
  // does not exist in slot 3.
  lineup.slots = {{2, 1, kBuggyFile}, {1, 3, "Vehicles/Missing.vmf"}};
  World::getInstance()->setMatchLineup(lineup);
  const int queued = EventDispatcher::readyEventCount();
  {
    // Captures Info lines too, since the line that names the vehicle found is one. The block ends
    // this capture before the next one starts.
    qvtest::LogCapture log("ewi");
    const int id = call<int>("slotted", 2, 1);
    ASSERT_NE(id, 0) << log.text();
    EXPECT_EQ(call<int>("teamOf", id), 2) << "the first argument is the team";
    EXPECT_TRUE(log.contains("Info: SystemScenario::sys_loadSlottedVehicle(): team 2, slot 1 holds vehicle "
                             "Vehicles/Buggy.vmf.\n"))
        << log.text();
    log.clear();
    // Team 1, slot 2 is the buggy's entry with its numbers swapped, so mixing up team and slot
    // would load a vehicle here instead of giving 0.
    EXPECT_EQ(call<int>("slotted", 1, 2), 0);
    EXPECT_EQ(log.text(), "") << "a slot the selection never made";
    EXPECT_EQ(EventDispatcher::readyEventCount(), queued) << "and no end-of-game layout";
  }
  EXPECT_TRUE(match.calls.empty()) << "the slots are not asked of the match setup";

  qvtest::LogCapture log("e");
  EXPECT_EQ(call<int>("slotted", 1, 3), 0);
  EXPECT_TRUE(log.contains("Arena::loadVehicle(Vehicles/Missing.vmf): can't load vehicle!")) << log.text();
  // Can be created after the failed load, because the layout's events are still queued; they reach
  // the recorder when the loop below empties the queue.
  EventRecorder recorder;
  while (EventDispatcher::processQueue()) {
  }
  bool shown = false;
  for (const Event& event : recorder.events) {
    // Each console string overwrites the result, so it is the last one in the queue that has to
    // carry the text.
    if (event.type == EvDoDisplayConsoleString) shown = event.s == "\nCannot load the vehicle Vehicles/Missing.vmf";
  }
  EXPECT_TRUE(shown) << "the end-of-game layout with the catalogue's text";
}

TEST_F(ScenarioSetup, TheMatchSetupBuildsSlotsAndTakesTheComponentLists) {
  RecordingMatch match;
  qvtest::LogCapture log("ew");
  // The answer of initSlotsFromString() is passed through to the script. The labels are refreshed
  // after a refused selection as well, which is why "labels" also follows "init bad" below.
  EXPECT_TRUE(call<bool>("selection", "1:2 2:2"));
  EXPECT_FALSE(call<bool>("selection", "bad"));
  // Empty lists are handed on like others, and the allowed words go before the excluded ones.
  run("authorize", "", "");
  run("authorize", "Gun Radar", "Mine");
  EXPECT_EQ(match.calls, (std::vector<std::string>{"init 1:2 2:2", "labels", "init bad", "labels", "allowed []",
                                                   "excluded []", "allowed [Gun Radar]", "excluded [Mine]"}));
  EXPECT_EQ(log.text(), "");
}

TEST_F(ScenarioSetup, ChassisGrantsReachTheMatchSetup) {
  RecordingMatch match;
  EXPECT_TRUE(call<bool>("grant", "HoverChassis"));
  EXPECT_TRUE(call<bool>("grant", "HoverChassis")) << "also for a chassis the user has";
  EXPECT_EQ(match.granted, (std::vector<std::string>{"HoverChassis", "HoverChassis"}));
}

TEST_F(ScenarioSetup, WithoutTheMatchSetupTheirBuiltInsAnswerNeutrally) {
  // A precondition rather than a result: it holds as long as each RecordingMatch before it has put
  // the earlier host back.
  ASSERT_EQ(MatchHost::installed(), nullptr);
  qvtest::LogCapture log("ew");
  // No match handed over: no slot holds a vehicle.
  EXPECT_EQ(call<int>("slotted", 2, 1), 0);
  EXPECT_FALSE(call<bool>("selection", "1:2"));
  // A sub has no answer to check, so its line in the log is the only sign that the call was
  // refused.
  run("authorize", "Gun", "");
  EXPECT_FALSE(call<bool>("grant", "HoverChassis"));
  // Three lines for four calls: an empty slot is answered with 0 and no message, because that
  // built-in does not need the match setup.
  EXPECT_EQ(log.text(),
            "SystemScenario::sys_setupVehicleSelectionScreen(): no match setup is installed.\n"
            "SystemScenario::sys_authorizeComponents(): no match setup is installed.\n"
            "SystemScenario::sys_grantNewChassis(): no match setup is installed.\n");
}

TEST_F(ScenarioSetup, AScenarioComponentBelongsToTheArenaAndIsToldWhereItIsMounted) {
  qvtest::LogCapture log("ew");
  // The probe keeps the new component in its comp field, which place() uses next, so this call has
  // to come first. It returns the component's parentObjectID, expected to be the arena's ID.
  EXPECT_EQ(call<int>("makeComponent", "Marker"), static_cast<int>(arena->getID()));
  // The angle is in degrees. A turn of 90 takes the forward direction to x = 0 and y = 1 and
  // leaves up along z. The tolerance below allows for the rounding of sine and cosine.
  EXPECT_TRUE(call<bool>("place", 90.0f));
  VirtualMachine& vm = *World::getInstance()->getArenaVM();
  const VmData& main = vm.getMainObject();
  // A reference to the probe's own field, not a copy. The fields must be read before
  // makeComponent() runs again, as it assigns comp anew.
  const VmData& marker = main[main.getClass()->findField("comp")];
  ASSERT_TRUE(marker.isObject());
  EXPECT_FLOAT_EQ(fieldOf(marker, "x"), 1.5f);
  EXPECT_NEAR(fieldOf(marker, "forwardX"), 0.0f, 1e-5f);
  EXPECT_NEAR(fieldOf(marker, "forwardY"), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(fieldOf(marker, "upZ"), 1.0f);
  EXPECT_EQ(log.text(), "");

  // The probe passes a component variable that was never assigned, so this is the null case: false
  // and one line, with nothing mounted.
  EXPECT_FALSE(call<bool>("placeNothing"));
  EXPECT_EQ(log.text(),
            "SystemScenario::placePositionalComponent: Couldn't find class in VM, or class isn't a "
            "PositionalComponent.\n");
  log.clear();
  EXPECT_EQ(call<int>("makeComponent", "NoSuchClass"), -1);
  EXPECT_TRUE(log.contains("SystemScenario::sys_getScenarioComponent(NoSuchClass): Couldn't allocate object\n"))
      << log.text();
}

}  // namespace
