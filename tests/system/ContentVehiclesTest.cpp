// The game's own vehicles, loaded from the built game folder through the
// real world and script bindings into a fixture arena of one room.
#include "IceCall.h"
#include "ScriptFolder.h"

#include "app/StartupValues.h"
#include "event/EventTypes.h"
#include "graphics/Parser.h"
#include "graphics/StructureBank.h"
#include "graphics/TestClock.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "support/EventKeeper.h"
#include "support/LogCapture.h"
#include "support/WorldFrame.h"
#include "support/RoomModels.h"
#include "support/SlotHost.h"
#include "support/TestHome.h"
#include "system/SoundHost.h"
#include "system/StackOpsX.h"
#include "system/SystemParticle.h"
#include "vm/VirtualMachine.h"
#include "wiring/MatchFacts.h"
#include "world/Arena.h"
#include "world/Chassis.h"
#include "world/Collision1Map.h"
#include "world/Collision2Map.h"
#include "world/FourWheel.h"
#include "world/Hovercraft.h"
#include "world/ObjectPool.h"
#include "world/ProjectileManager.h"
#include "world/SlowProjectile.h"
#include "world/TimerHandlerList.h"
#include "world/Vehicle.h"
#include "world/VehicleVM.h"
#include "world/World.h"
#include "world/WorldHost.h"
#include "world/WorldScriptHost.h"
#include "world/WorldSoundHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kHover = "Scenarios/Vehicles/BrawlHover.vmf";
constexpr const char* kWheel = "Scenarios/Vehicles/BrawlWheel.vmf";
constexpr const char* kPit = "Tests/BrawlPit.vmf";
// SetUp registers a generated model with the parser under this path, and PitHost answers the same
// path for room code "PT". The two must agree for the arena to get the test room.
constexpr const char* kPitRoom = "models/test-pit.cob";
constexpr float kPitHalfSize = 20.0f;

// The fixture arena: one room "PT" of 40 by 40 around the origin, with the
// limits of the Brawl.
const char kPitScenario[] =
    "class BrawlPit\n"
    "  system as ScenarioSystemObject\n"
    "  sub init(s as ScenarioSystemObject)\n"
    "    system = s\n"
    "  end sub\n"
    "  function getTitle() as string\n"
    "    getTitle = \"Pit\"\n"
    "  end function\n"
    "  function getPointLimit() as integer\n"
    "    getPointLimit = 200\n"
    "  end function\n"
    "  function getWeightLimit() as integer\n"
    "    getWeightLimit = 5000\n"
    "  end function\n"
    "  function getRoomSelectorString() as string\n"
    "    getRoomSelectorString = \"PT\"\n"
    "  end function\n"
    "end class\n";

// The world's requests: the pit for its code, the game's own room models
// for the others; Positions for the calls into machines; effects and
// sounds at points are counted.
class PitHost : public WorldHost, public WorldScriptHost, public WorldSoundHost, public MatchFacts {
public:
  // Each install answers the host that was there before, which the destructor puts back. The lists
  // and limits are declared ahead of the saved pointers, so they are already built when the first
  // install makes this object reachable.
  PitHost()
      : mPrevious(WorldHost::install(this)),
        mPreviousScript(WorldScriptHost::install(this)),
        mPreviousSound(WorldSoundHost::install(this)),
        mPreviousFacts(MatchFacts::install(this)) {}
  ~PitHost() override {
    MatchFacts::install(mPreviousFacts);
    WorldSoundHost::install(mPreviousSound);
    WorldScriptHost::install(mPreviousScript);
    WorldHost::install(mPrevious);
  }
  void spawnEffect(const std::string& effect, ObjectID, const math::Position&) override { effects.push_back(effect); }
  std::string getRoomModelName(const std::string& code) override {
    if (code == "PT") return kPitRoom;
    // The table is read as pairs of words, a room code and then its model path, and the first pair
    // with the code wins. A path with a space in it would shift all the pairs after it.
    std::istringstream table(qvtest::readFile(qvtest::sourceDir() + "/data/text/RoomCodes.txt"));
    for (std::string known, model; table >> known >> model;) {
      if (known == code) return model;
    }
    // A code that is not in the table is answered as it came, so the caller gets a name in any
    // case.
    return code;
  }
  // The limits are just kept and handed back by the two getters; until the first call both are 0.
  void setPointWeightLimits(int points, int weight) override {
    pointLimit = points;
    weightLimit = weight;
  }
  int getPointLimit() override { return pointLimit; }
  int getWeightLimit() override { return weightLimit; }
  bool pushPosition(StackOps& ops, const math::Position& position) override {
    return StackOpsX(ops).pushPosition(position);
  }
  // Sounds at a point that come from the world land here, while those the scripts queue land in
  // QueuedSounds::played. A test has to look in the list that belongs to the route the sound
  // takes.
  void playSoundAtPoint(const std::string& fileName, const math::Point&) override { sounds.push_back(fileName); }

  std::vector<std::string> effects;
  std::vector<std::string> sounds;
  int pointLimit = 0;
  int weightLimit = 0;

private:
  WorldHost* mPrevious;
  WorldScriptHost* mPreviousScript;
  WorldSoundHost* mPreviousSound;
  MatchFacts* mPreviousFacts;
};

// Records the queued sounds the scripts play; the rest answers as a sound
// back end without sounds would.
class QueuedSounds : public SoundHost {
public:
  QueuedSounds() : mPrevious(install(this)) {}
  ~QueuedSounds() override { install(mPrevious); }
  int loadSound(const std::string&) override { return 0; }
  void freeSound(int) override {}
  bool setType(int, int) override { return false; }
  bool setVolume(int, float) override { return false; }
  bool setFrequency(int, int) override { return false; }
  bool setPanning(int, float) override { return false; }
  bool playSound(int) override { return false; }
  bool stopSound(int) override { return false; }
  bool stopSoundWhenDone(int) override { return false; }
  bool isSoundPlaying(int) override { return false; }
  void resetSoundSystem() override {}
  bool attachSoundToObject(int, int) override { return false; }
  bool attachSoundToPoint(int, const math::Point&) override { return false; }
  bool setSoundMapping(int, float, float, float) override { return false; }
  // Answers true, unlike the other play calls, so the script sees its sound accepted. The file
  // name is kept in playing order.
  bool playQueuedSound(const std::string& fileName) override {
    played.push_back(fileName);
    return true;
  }
  bool playQueuedSoundAtPoint(const std::string& fileName, const math::Point&) override {
    played.push_back(fileName);
    return true;
  }
  void playTrack(int, bool) override {}

  std::vector<std::string> played;

private:
  SoundHost* mPrevious;
};

// Gives each test a world with the pit already loaded and unpopulated. Tests of single vehicles
// load them into the pit through arena; tests of the Brawl call loadBrawl first, which puts
// another arena in its place. Nothing moves until a test calls unpause on the world and then steps
// it with frame().
class ContentVehicles : public ::testing::Test {
protected:
  void SetUp() override {
    registerDebugFlags();
    // The game folder's content beside the test's own classes.
    for (const char* name : {"Vehicles", "Components", "Scenarios", "models", "textures", "sounds"}) {
      // The content is linked, not copied. "Tests" is not among the linked names, so the pit
      // compiled below is written to the test's own folder and not through a link into the game's.
      ASSERT_EQ(::symlink((qvtest::gameDir() + "/" + name).c_str(), (folder.path() + "/" + name).c_str()), 0) << name;
    }
    ASSERT_FALSE(folder.compile("Tests/BrawlPit.ice", kPitScenario).empty());
    // The model has to be registered before loadArena, because loading the pit asks for room "PT".
    // Its corners are (-20, -20) and (20, 20).
    Parser::addTestModel(kPitRoom, qvtest::roomModel("PT", -kPitHalfSize, -kPitHalfSize, kPitHalfSize, kPitHalfSize));
    World* world = World::getInstance();
    ASSERT_NE(world->loadArena(kPit), 0);
    arena = world->getArena();
    ASSERT_NE(arena, nullptr);
  }
  // These managers are reached through getInstance and are not owned by the fixture, so what one
  // test leaves in them would meet the next test in the same process. The fixture's hosts are
  // still installed here, because members are destroyed after TearDown.
  void TearDown() override {
    TimerHandlerList::getInstance()->removeAll();
    Collision1Map::getInstance()->clear();
    Collision2Map::getInstance()->clear();
    ProjectileManager::getInstance()->reset();
    World::Free();
    Parser::clearTestModels();
  }

  // Answers null both for an ID that is no longer in the pool and for an object that is not a
  // vehicle, so it also serves as the filter when the tests walk the pool.
  static Vehicle* vehicleOf(ObjectID id) { return dynamic_cast<Vehicle*>(ObjectPool::find(id)); }

  // Stands the vehicle at (x, y) facing the direction in degrees from +X.
  static void place(Vehicle& vehicle, float x, float y, float degrees) {
    // 0 degrees faces +X and 90 faces +Y: for 90 the forward vector is about (0, 1, 0). The height
    // is 0 and up is +Z.
    const float r = degrees * 3.14159265f / 180.0f;
    vehicle.setPosition(math::Position(math::Point(x, y, 0.0f), math::Vector(std::cos(r), std::sin(r), 0.0f),
                                       math::Vector(0.0f, 0.0f, 1.0f)));
    vehicle.getKinematics().commit();
    vehicle.FinalizeKinematics();
  }

  // The world's part of one game frame, one physics step later (the
  // world's tick moves the clock on).
  void frame() {
    // The loops below count 32 frames to a second, so 64 frames are two seconds and 1024 ticks. A
    // change of this step changes what all those frame counts mean.
    clock.ticks += 16;
    qvtest::runWorldFrame(*World::getInstance());
  }

  // A field of the vehicle's main object, or of the component object one
  // of its fields holds.
  static VmData& field(Vehicle& vehicle, const std::string& name) {
    // Answers a reference into the running script's data, so a call after some frames shows the
    // current value. The name is not checked here; it must be a field of the object's class.
    VmData& main = vehicle.getVM()->getMainObject();
    return main[main.getClass()->findField(name)];
  }
  static VmData& field(Vehicle& vehicle, const std::string& component, const std::string& name) {
    // Goes down two levels: "radar", "target" first takes the component object held in the main
    // object's field "radar", then that object's own field "target".
    VmData& part = field(vehicle, component);
    return part[part.getClass()->findField(name)];
  }

  static float heading(Vehicle& vehicle) {
    // The result lies between -180 and 180 degrees. A vehicle facing -X may read as about 180 or
    // about -180 from one frame to the next, which is why the tests compare the absolute value.
    const math::Vector& f = vehicle.getPositionRef().forward();
    return std::atan2(f.y, f.x) * 180.0f / 3.14159265f;
  }
  static size_t projectiles() {
    size_t count = 0;
    // The comparison adds 1 for a slow projectile and 0 for anything else, including an ID the
    // pool no longer finds.
    for (ObjectID id : ObjectPool::movings().ids) count += dynamic_cast<SlowProjectile*>(ObjectPool::find(id)) != nullptr;
    return count;
  }

  // The Brawl's arena, its slots set up as the console has the scenario
  // do when it is chosen; the arena.
  Arena* loadBrawl() {
    World* world = World::getInstance();
    // loadArena answers 0 on failure, which becomes null here. On success the World holds the
    // Brawl, while the fixture's arena member keeps the pointer SetUp took, so tests of the Brawl
    // must use this result or World::getArena.
    if (world->loadArena("Scenarios/s_Brawl.vmf") == 0) return nullptr;
    world->getArenaVM()->callMethod("makeCurrent");
    return world->getArena();
  }

  // The members are built in this order before SetUp and destroyed in reverse after TearDown. The
  // hosts are therefore in place while the arena loads and while the world is freed, and the
  // folder outlives them.
  qvtest::ScriptFolder folder;
  TestClock clock;
  PitHost host;
  QueuedSounds sounds;
  qvtest::SlotHost slots;
  Arena* arena = nullptr;
};

}  // namespace

TEST_F(ContentVehicles, EachVehicleLoadsItsChassisAndMountsItsFourComponents) {
  struct Case {
    const char* file;
    const char* vehicleClass;
    const char* chassis;
    const char* model;
    bool hover;
    float hitPoints;
    float weight;
  };
  const Case cases[] = {
      {kHover, "BrawlHover", "HoverL", "models/vehicles/hoverl.cob", true, 60.0f, 1.5f},
      {kWheel, "BrawlWheel", "WheelM", "models/vehicles/wheelm.cob", false, 80.0f, 2.5f},
  };
  const std::vector<std::string> parts = {"DriveUnit", "SteeringUnit", "RadarScanner", "RocketLauncher"};
  int team = 0;
  for (const Case& c : cases) {
    // Each vehicle gets a team of its own, so the team's points and weight below are those of a
    // single vehicle.
    ++team;
    // A new capture for each vehicle, so that the exact comparison at the end of the loop sees
    // this vehicle's lines alone.
    qvtest::LogCapture log("ewz");
    const ObjectID id = arena->loadVehicle(c.file, team, 1);
    ASSERT_NE(id, 0) << c.file << "\n" << log.text();
    Vehicle& vehicle = *vehicleOf(id);
    // The cast to a reference throws std::bad_cast when the vehicle runs on another kind of
    // machine, which fails the test here.
    VehicleVM& vm = dynamic_cast<VehicleVM&>(*vehicle.getVM());
    EXPECT_EQ(vm.getChassisClassName(), c.chassis);
    EXPECT_EQ(vm.getChassisName(), c.model);
    const Chassis* chassis = vehicle.getChassis();
    EXPECT_EQ(dynamic_cast<const Hovercraft*>(chassis) != nullptr, c.hover) << c.chassis;
    EXPECT_EQ(dynamic_cast<const FourWheel*>(chassis) != nullptr, !c.hover) << c.chassis;
    EXPECT_GT(chassis->getLength(), 0.5f) << "the model's half length";
    EXPECT_GT(chassis->getWheelBase(), 0.35f) << "the model's half width";
    if (c.hover) {
      EXPECT_FLOAT_EQ(dynamic_cast<const Hovercraft*>(chassis)->getDragConstant(), 1.5f);
    }
    EXPECT_FLOAT_EQ(vehicle.getMaxHitPoints(), c.hitPoints);
    EXPECT_FLOAT_EQ(vehicle.getWeight(), c.weight);
    // The base class is named to get the weight of the mounted components, which is 1.6 for both
    // vehicles although their own weights are 1.5 and 2.5. The arena counts that component weight
    // in thousandths: 1.6 becomes 1600.
    EXPECT_FLOAT_EQ(vehicle.ComponentHolder::getTotalWeight(), 1.6f);
    EXPECT_EQ(arena->teamPoints(team), 75);
    EXPECT_EQ(arena->teamWeight(team), 1600);

    // The size must be asserted first, since the loop indexes the components by the list of
    // expected names. The comparison by index also fixes the order of mounting.
    ASSERT_EQ(vehicle.getComponents().size(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      const VmData& part = vehicle.getComponents()[i];
      EXPECT_EQ(part.getClassName(), parts[i]);
      EXPECT_NE(vehicle.getComponentVisibleID(part), 0) << parts[i] << " is mounted";
    }
    const std::string name = std::string("Vehicle ") + c.vehicleClass + " (" + std::to_string(id) + "): ";
    std::vector<std::string> expected;
    for (const std::string& part : parts) expected.push_back(name + "mounted " + part);
    expected.push_back(name + "chassis " + c.chassis + ", 4 components mounted");
    // The whole log has to match: four "mounted" lines in order, then the chassis line. An
    // additional warning or error fails the test too.
    EXPECT_EQ(log.lines(), expected);
  }
}

// Plays a duel in the pit in two stages: first the vehicles search, turn and drive, then they
// fight until one is damaged. The later checks rely on the log and sounds gathered over both
// stages.
TEST_F(ContentVehicles, TheVehiclesFindEachOtherTurnDriveFireAndHit) {
  const ObjectID hoverID = arena->loadVehicle(kHover, 1, 1);
  const ObjectID wheelID = arena->loadVehicle(kWheel, 2, 1);
  ASSERT_NE(hoverID, 0);
  ASSERT_NE(wheelID, 0);
  Vehicle& hover = *vehicleOf(hoverID);
  Vehicle& wheel = *vehicleOf(wheelID);
  // Both face +Y, the other vehicle a quarter turn to the side.
  place(hover, -7.0f, 0.0f, 90.0f);
  place(wheel, 7.0f, 0.0f, 90.0f);
  // The vehicles are placed while the world is still paused, so the turns measured below start at
  // exactly 90 degrees.
  World::getInstance()->unpause();

  qvtest::LogCapture log("ewz");
  // Two seconds: the radars find, the steering turns, the drives move.
  for (int i = 0; i < 64; ++i) frame();
  // The radar's target field holds the ID of the vehicle it found, so each should hold the
  // other's.
  EXPECT_EQ(field(hover, "radar", "target").getPayload(), static_cast<int32_t>(wheelID));
  EXPECT_EQ(field(wheel, "radar", "target").getPayload(), static_cast<int32_t>(hoverID));
  EXPECT_TRUE(log.contains("RadarScanner of vehicle " + std::to_string(hoverID) + ": contact vehicle " +
                           std::to_string(wheelID)))
      << log.text();
  // Facing the other vehicle is heading 0 for the hovercraft and 180 for the rover. The bounds ask
  // for a good part of the quarter turn and not its end: at least 30 degrees here and 60 for the
  // rover.
  EXPECT_LT(std::fabs(heading(hover)), 60.0f) << "the hovercraft turned from +Y toward +X";
  EXPECT_GT(std::fabs(heading(wheel)), 150.0f) << "the rover turned from +Y toward -X";
  // The hovercraft began facing +Y and drove while it was still turning, so it has drifted up from
  // y = 0. The rover has come at least 2 units closer, from x = 7.
  EXPECT_GT(hover.getPositionRef().point().y, 1.0f);
  EXPECT_LT(wheel.getPositionRef().point().x, 5.0f);

  // Then the rockets, until one of them hits.
  bool rocketFlew = false;
  // Runs until the first damage to either vehicle, for 800 frames or 25 seconds at most.
  for (int i = 0; i < 32 * 25 && hover.getHitPoints() == hover.getMaxHitPoints() &&
                  wheel.getHitPoints() == wheel.getMaxHitPoints();
       ++i) {
    frame();
    // The flag is kept once set, because the rocket that does the damage may be gone from the pool
    // when the loop ends.
    rocketFlew = rocketFlew || projectiles() > 0;
  }
  EXPECT_TRUE(rocketFlew);
  EXPECT_TRUE(log.contains(": fired rocket 1 at vehicle ")) << log.text();
  EXPECT_TRUE(log.contains("RocketLauncher: a rocket exploded")) << log.text();
  EXPECT_TRUE(hover.getHitPoints() < 60.0f || wheel.getHitPoints() < 80.0f);
  EXPECT_TRUE(log.contains(" hit for 12 damage, ")) << log.text();
  EXPECT_FALSE(host.effects.empty()) << "hits spawn the damage effect";
  // The game's host spawns it by that name with a lifetime of 0.
  ParticleSystemManager* particles = ParticleSystemManager::getInstance();
  const int systems = particles->getNumSystems();
  // PitHost merely noted the effect's name, so it is spawned here through the real particle code.
  // One more system shows that the name the script uses is a known effect.
  EXPECT_TRUE(SystemParticle::spawnEffect(host.effects.front(), wheelID, math::Position(), 0.0f));
  EXPECT_EQ(particles->getNumSystems(), systems + 1);
  EXPECT_NE(std::find(sounds.played.begin(), sounds.played.end(), "sounds/rocket_launch.wav"), sounds.played.end());
  EXPECT_NE(std::find(host.sounds.begin(), host.sounds.end(), "sounds/explosion.wav"), host.sounds.end());
  // Nothing but the vehicles' own reports: no error or warning line.
  for (const std::string& line : log.lines()) {
    bool known = false;
    for (const char* who : {"RadarScanner of vehicle ", "RocketLauncher", "HoverL of vehicle ", "WheelM of vehicle "}) {
      // rfind with position 0 can match at the start of the line alone, so this asks whether the
      // line begins with the prefix.
      known = known || line.rfind(who, 0) == 0;
    }
    EXPECT_TRUE(known) << line;
  }
}

TEST_F(ContentVehicles, TheBrawlIsABattleWithLimitsAndItsArenasRoomsAndPortals) {
  qvtest::TestMachine brawl;
  qvtest::LogCapture log("ew");
  // The scenario is loaded into a bare machine and not through World::loadArena, so its answers
  // are checked without building the arena.
  ASSERT_TRUE(brawl->loadVMF("Scenarios/s_Brawl.vmf", false, "ScenarioSystemObject")) << log.text();
  const std::string descriptor = qvtest::callMain<std::string>(brawl.get(), "getScenarioDescriptorString");
  EXPECT_EQ(descriptor, "Battle1 required");
  // The category is the leading word of the descriptor without its number: "Battle1 required"
  // gives "Battle".
  EXPECT_EQ(World::categoryOf(descriptor), "Battle");
  EXPECT_EQ(qvtest::callMain<std::string>(brawl.get(), "getTitle"), "The Brawl");
  EXPECT_GT(qvtest::callMain<int>(brawl.get(), "getPointLimit"), 0);
  EXPECT_GT(qvtest::callMain<int>(brawl.get(), "getWeightLimit"), 0);
  EXPECT_FALSE(qvtest::callMain<std::string>(brawl.get(), "getRoomSelectorString").empty());
  EXPECT_FALSE(qvtest::callMain<std::string>(brawl.get(), "getPortalSelectorString").empty());
  EXPECT_EQ(qvtest::callMain<std::string>(brawl.get(), "getStatus"), "The Brawl is on.");
  EXPECT_EQ(log.text(), "");
}

TEST_F(ContentVehicles, TheBrawlLoadsOneVehicleATeamAndTheLastTeamStandingWins) {
  qvtest::EventKeeper events;
  World* world = World::getInstance();
  ASSERT_NE(loadBrawl(), nullptr);
  Arena& brawl = *world->getArena();
  // The player's slot, left empty, and a teammate on team 1; the opponent
  // on team 2.
  EXPECT_EQ(slots.selections, (std::vector<std::string>{"VS 1U- 1R-BrawlHover.vmf 2R-BrawlWheel.vmf"}));
  qvtest::LogCapture log("ewz");
  ASSERT_TRUE(brawl.loadComponents()) << log.text();
  std::vector<ObjectID> vehicles;
  // The pool's moving objects can include more than vehicles, so others are filtered out. The
  // checks below pin the order, team 1 at index 0 and team 2 at index 1, and the choice of winner
  // and loser depends on it.
  for (ObjectID id : ObjectPool::movings().ids) {
    if (vehicleOf(id) != nullptr) vehicles.push_back(id);
  }
  ASSERT_EQ(vehicles.size(), 2u);
  EXPECT_EQ(brawl.getTeam(vehicles[0]), 1);
  EXPECT_EQ(brawl.getTeam(vehicles[1]), 2);
  EXPECT_EQ(vehicleOf(vehicles[0])->getVM()->getMainObject().getClassName(), "BrawlHover");
  EXPECT_EQ(vehicleOf(vehicles[1])->getVM()->getMainObject().getClassName(), "BrawlWheel");
  // The opponent is the weaker: its launcher reloads more slowly.
  EXPECT_GT(static_cast<float>(field(*vehicleOf(vehicles[1]), "launcher", "reloadTime")),
            static_cast<float>(field(*vehicleOf(vehicles[0]), "launcher", "reloadTime")));
  // On the team markers, facing the hall's centre.
  EXPECT_FLOAT_EQ(vehicleOf(vehicles[0])->getPositionRef().point().x, -22.0f);
  EXPECT_FLOAT_EQ(vehicleOf(vehicles[1])->getPositionRef().point().x, 22.0f);
  EXPECT_NEAR(heading(*vehicleOf(vehicles[0])), 0.0f, 0.5f);
  EXPECT_NEAR(std::fabs(heading(*vehicleOf(vehicles[1]))), 180.0f, 0.5f);
  // The camera looks over the hall from the arena's view point.
  EXPECT_FLOAT_EQ(world->getCamera().point().x, -28.0f);
  EXPECT_FLOAT_EQ(world->getCamera().point().z, 7.0f);

  world->unpause();
  auto decided = [&events] {
    for (const Event& e : events.events) {
      if (e.type == EvSetRootActiveState) return true;
    }
    return false;
  };
  // Stops at the event that brings up the end-game layout, or after 3200 frames, which are 100
  // seconds.
  for (int i = 0; i < 32 * 100 && !decided(); ++i) frame();
  ASSERT_TRUE(decided()) << log.text();
  // The checks below read the state one frame after the decision, among them the loser's absence
  // from the pool and the winner's radar dropping it.
  frame();
  const bool firstLives = ObjectPool::find(vehicles[0]) != nullptr;
  const bool secondLives = ObjectPool::find(vehicles[1]) != nullptr;
  // Fails both when the two are alive and when the two are gone; the winner is read from the
  // survivor, so exactly one must be left.
  ASSERT_NE(firstLives, secondLives) << "one vehicle left the arena\n" << log.text();
  const int winner = firstLives ? 1 : 2;
  const ObjectID loser = firstLives ? vehicles[1] : vehicles[0];
  const std::string result = "Team " + std::to_string(winner) + " wins the Brawl (last team with a live vehicle)";
  EXPECT_TRUE(log.contains("Scenario s_Brawl: The Brawl starts")) << log.text();
  EXPECT_TRUE(log.contains(" of vehicle " + std::to_string(loser) + ": destroyed")) << log.text();
  // 3 - winner is the other team: 2 when team 1 wins and 1 when team 2 wins.
  EXPECT_TRUE(log.contains("Scenario s_Brawl: team " + std::to_string(3 - winner) + " lost vehicle " +
                           std::to_string(loser)))
      << log.text();
  EXPECT_TRUE(log.contains("Scenario s_Brawl: result: " + result)) << log.text();
  // The end as the game hears it: the result, the end-game layout, then its
  // text and marker (targeted events reach only the screen on top, so the
  // layout must be up before them).
  std::vector<std::string> raised;
  for (const Event& e : events.events) {
    if (e.type == EvScenarioWon || e.type == EvScenarioLost) {
      // Won and lost are meant from the player's side, team 1, so a victory of team 2 is raised as
      // EvScenarioLost although its text names a winner.
      EXPECT_EQ(e.type, winner == 1 ? EvScenarioWon : EvScenarioLost);
      EXPECT_EQ(e.s, result);
      raised.push_back("result");
    } else if (e.type == EvDoAppendText) {
      EXPECT_EQ(e.target, "EndGameScenarioMessageText");
      // The screen says which team is the player's: the player's slot is on team 1.
      EXPECT_EQ(e.s, "\n" + result + "\n" +
                         (winner == 1 ? "Your team, team 1, won." : "Your team, team 1, lost."));
      raised.push_back("text");
    } else if (e.type == EvDoSetValue) {
      EXPECT_EQ(e.target, "EndGameWinLoseTieButton");
      EXPECT_FLOAT_EQ(e.f, winner == 1 ? 1.0f : -1.0f);
      raised.push_back("marker");
    } else if (e.type == EvSetRootActiveState) {
      EXPECT_EQ(e.s, "EndGameLayout");
      EXPECT_EQ(e.i, 1);
      raised.push_back("layout");
    }
  }
  // Comparing the whole list checks the order and also that each of the four was raised once.
  EXPECT_EQ(raised, (std::vector<std::string>{"result", "layout", "text", "marker"}));
  EXPECT_EQ(qvtest::callMain<std::string>(world->getArenaVM(), "getStatus"),
            "Team " + std::to_string(winner) + " won the Brawl.");
  // No error line (the door's animation trace is a warning of its own).
  for (const std::string& line : log.lines()) {
    // "rror" matches both "Error" and "error".
    EXPECT_TRUE(line.find("rror") == std::string::npos && line.find("not found") == std::string::npos) << line;
  }
  EXPECT_TRUE(log.contains("RadarScanner of vehicle " + std::to_string(winner == 1 ? vehicles[0] : vehicles[1]) +
                           ": lost vehicle " + std::to_string(loser)))
      << log.text();
}

TEST_F(ContentVehicles, TheBrawlLoadsSeveralVehiclesATeamWhenAskedAndKeepsThemApart) {
  World* world = World::getInstance();
  // The property has to be set before the Brawl is loaded, because the limits and the slots follow
  // from it. With three vehicles a team the limits are three times 200 points and three times 5000
  // weight.
  ASSERT_TRUE(world->setGlobalProperty("s_Brawl.vehiclesPerTeam", "3"));
  ASSERT_NE(loadBrawl(), nullptr);
  Arena& brawl = *world->getArena();
  EXPECT_EQ(qvtest::callMain<int>(world->getArenaVM(), "getPointLimit"), 600);
  EXPECT_EQ(qvtest::callMain<int>(world->getArenaVM(), "getWeightLimit"), 15000);
  qvtest::LogCapture log("e");
  const bool loaded = brawl.loadComponents();
  // The result is kept in a variable so that the property is overwritten before the ASSERT, which
  // leaves the test at once when it fails.
  world->setGlobalProperty("s_Brawl.vehiclesPerTeam", "");
  ASSERT_TRUE(loaded) << log.text();
  std::vector<Vehicle*> vehicles;
  // Indexed by team number, so entry 0 stays unused for teams 1 and 2.
  int perTeam[3] = {0, 0, 0};
  for (ObjectID id : ObjectPool::movings().ids) {
    if (Vehicle* vehicle = vehicleOf(id)) {
      vehicles.push_back(vehicle);
      ++perTeam[brawl.getTeam(id)];
    }
  }
  EXPECT_EQ(perTeam[1], 3);
  EXPECT_EQ(perTeam[2], 3);
  for (size_t i = 0; i < vehicles.size(); ++i) {
    // Starting at i + 1 takes each pair once: six vehicles make 15 pairs. The distance is measured
    // on the ground plane, without height.
    for (size_t j = i + 1; j < vehicles.size(); ++j) {
      const math::Point& a = vehicles[i]->getPositionRef().point();
      const math::Point& b = vehicles[j]->getPositionRef().point();
      EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 2.0f) << i << " and " << j;
    }
  }
  // The crowd plays to its end: radars drop the vehicles destroyed around
  // them without touching what is gone.
  qvtest::EventKeeper events;
  world->unpause();
  auto ended = [&events] {
    return std::any_of(events.events.begin(), events.events.end(),
                       [](const Event& e) { return e.type == EvSetRootActiveState; });
  };
  // 101 seconds, one more than the duel above is given, leaves room for a match that the time
  // limit decides.
  for (int i = 0; i < 32 * 101 && !ended(); ++i) frame();
  EXPECT_TRUE(ended());
  EXPECT_EQ(log.text(), "");
}

TEST_F(ContentVehicles, AtTheTimeLimitTheTeamWithMoreHitPointsWins) {
  qvtest::EventKeeper events;
  World* world = World::getInstance();
  ASSERT_NE(loadBrawl(), nullptr);
  ASSERT_TRUE(world->getArena()->loadComponents());
  std::vector<Vehicle*> vehicles;
  for (ObjectID id : ObjectPool::movings().ids) {
    if (Vehicle* vehicle = vehicleOf(id)) vehicles.push_back(vehicle);
  }
  ASSERT_EQ(vehicles.size(), 2u);
  // Out of each other's radar range: the hovercraft in the dock, the rover
  // in the far corner of the hall; neither is hit before the time is up.
  place(*vehicles[0], 60.0f, 10.0f, 0.0f);
  // The two stand about 90 units apart, 86 in x and 26 in y, and face away from each other.
  place(*vehicles[1], -26.0f, -16.0f, 180.0f);
  world->unpause();
  qvtest::LogCapture log("ez");
  auto ended = [&events] {
    return std::any_of(events.events.begin(), events.events.end(),
                       [](const Event& e) { return e.type == EvSetRootActiveState; });
  };
  int frames = 0;
  // The counter is declared outside the loop because its final value is checked: the end must come
  // between frame 3168, 99 seconds, and frame 3232, 101 seconds.
  for (; frames < 32 * 101 && !ended(); ++frames) frame();
  ASSERT_TRUE(ended()) << log.text();
  EXPECT_GE(frames, 32 * 99) << "not before the time limit";
  EXPECT_FALSE(log.contains("contact")) << log.text();
  // The hovercraft's 60 hit points against the weaker rover's 24.
  EXPECT_TRUE(log.contains("Scenario s_Brawl: result: Team 1 wins the Brawl (time limit)")) << log.text();
  EXPECT_NE(ObjectPool::find(vehicles[0]->getID()), nullptr) << "nobody is removed";
}
