#include "support/run/MatchDriver.h"

#include "app/Countdown.h"
#include "app/FrameLoop.h"
#include "app/GLDisplayManager.h"
#include "app/GameFrameDrawer.h"
#include "app/GLFunctions.h"
#include "app/GameState.h"
#include "app/ShellCommands.h"
#include "app/Startup.h"
#include "consoleqv/Console.h"
#include "consoleqv/ConsoleToggler.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "graphics/BatchGeometry.h"
#include "graphics/Camera.h"
#include "graphics/EngineClock.h"
#include "graphics/GLCallCounting.h"
#include "graphics/GLCalls.h"
#include "graphics/Screenshot.h"
#include "gui/ComponentTree.h"
#include "gui/CommandConsole.h"
#include "gui/ConsoleComponent.h"
#include "match/MatchMaker.h"
#include "util/Box.h"
#include "util/NamedValueTable.h"
#include "util/SlowableClock.h"
#include "world/Arena.h"
#include "world/ObjectPool.h"
#include "world/SlowProjectile.h"
#include "world/Vehicle.h"
#include "world/UnaryObjectFunctorBase.h"
#include "world/World.h"
#include "support/TestHome.h"
#include "support/run/FrameTimes.h"
#include "support/run/GameRun.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace match {

namespace {

// The processor time of the calling thread.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}


// One frame is one physics step: 1/20 s at the clock's default rate.
constexpr uint32_t kFrameMilliseconds = 50;
// Passes for start-up's deferred console opening and the first commands.
constexpr int kSettlePasses = 8;
// Frames a fired round flies before it is photographed.
constexpr int kShotDelay = 3;
// Where the camera stands to photograph the first hit, from the vehicle hit.
constexpr float kBlastViewBack = 4.0f;
constexpr float kBlastViewUp = 3.0f;
// Passes the console gets after the match before the run quits.
constexpr int kClosingPasses = 4;
// A match that never reaches its end still stops.
constexpr int kSafetyPasses = 200;

const char* const kMessageLog = "match-messages.txt";

enum class Phase { kBoot, kLoading, kClosing, kCountdown, kRunning, kResults, kAfter, kDone };

struct Run {
  MatchPlan plan;
  std::string reportPath;
  uint32_t ticks = 0;
  Phase phase = Phase::kBoot;
  int pass = 0;
  int phasePass = 0;
  int roundsSeenFor = 0;
  bool shotTaken = false;
  std::map<ObjectID, float> hitPoints;
  bool blastTaken = false;
  Camera blastCamera;
  bool startTaken = false;
  bool countdownShown = false;
  bool consoleShot = false;
  bool countdownShot = false;
  int measured = 0;
  std::chrono::steady_clock::time_point lastPass;
  double frameSeconds = 0;
  std::vector<double> passSeconds;  // each measured pass
  // The process's processor time (every thread, the renderer's too) at the
  // first measured pass.
  double cpuAtStart = 0;
  double overdrawSum = 0;
  int overdrawFrames = 0;
  Camera startCamera;
  std::vector<std::string> report;
};

Run* sRun = nullptr;

void note(const std::string& line) { sRun->report.push_back(line); }

double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void writeReport() {
  std::ofstream out(sRun->reportPath, std::ios::trunc);
  for (const std::string& line : sRun->report) out << line << "\n";
}

class RoundCounter : public UnaryObjectFunctorBase {
public:
  void operator()(ObjectID, AbstractWorldObject* object) override {
    if (dynamic_cast<SlowProjectile*>(object) != nullptr) ++rounds;
  }
  int rounds = 0;
};

// Where the vehicles are, for the report.
class VehicleLister : public UnaryObjectFunctorBase {
public:
  void operator()(ObjectID id, AbstractWorldObject* object) override {
    auto* vehicle = dynamic_cast<Vehicle*>(object);
    if (vehicle == nullptr) return;
    const math::Point at = vehicle->getPosition().point();
    std::ostringstream text;
    text << "vehicle " << id << " at (" << at.x << ", " << at.y << ", " << at.z << ")";
    lines.push_back(text.str());
  }
  std::vector<std::string> lines;
};

// Every vehicle's hit points and place.
class HitPointReader : public UnaryObjectFunctorBase {
public:
  void operator()(ObjectID id, AbstractWorldObject* object) override {
    auto* vehicle = dynamic_cast<Vehicle*>(object);
    if (vehicle == nullptr) return;
    hitPoints[id] = vehicle->getHitPoints();
    places[id] = vehicle->getPosition().point();
  }
  std::map<ObjectID, float> hitPoints;
  std::map<ObjectID, math::Point> places;
};

int roundsInFlight() {
  RoundCounter counter;
  ObjectPool::forEachVisible(counter);
  return counter.rounds;
}

bool rootShown(const char* root) {
  bool active = false;
  return ComponentTree::getInstance()->getRootActiveState(root, active) && active;
}

// Where a GUI component lies on the GUI's screen (8000 by 6000 units, y
// down from the top), for the report: "NAME at x y width height".
void noteComponentBox(const char* name) {
  ConsoleComponent* component = ComponentTree::getInstance()->findComponent(name);
  if (component == nullptr) {
    note(std::string("no component ") + name);
    return;
  }
  std::ostringstream text;
  const math::Point at = component->getPosition().point();
  text << name << " at " << at.x << " " << at.z << " " << component->getWidth() << " " << component->getHeight();
  note(text.str());
}

// The frame just drawn, then the same frame without the layout root: the
// two photographs differ where the layout shows.
void photographLayout(const char* root, const char* shown, const char* hidden) {
  takeScreenshot(shown);
  ComponentTree* tree = ComponentTree::getInstance();
  const bool counting = std::string(root) == Countdown::kLayoutName;
  // The count would show its layout again while it draws.
  if (counting) Countdown::getInstance()->pause();
  tree->setRootActiveState(root, false);
  qvtest::photographWorldFrom(World::getInstance()->getCamera(), hidden);
  tree->setRootActiveState(root, true);
  if (counting) Countdown::getInstance()->resume();
}

void enter(Phase phase) {
  sRun->phase = phase;
  sRun->phasePass = 0;
}

// The camera at one special of the arena, looking at another.
void watchFromSpecials(const std::string& from, const std::string& towards, float fovY) {
  const Arena* arena = World::getInstance()->getArena();
  math::Box eye;
  math::Box target;
  if (arena == nullptr || !arena->findSpecial(from, eye) || !arena->findSpecial(towards, target)) {
    note("no specials " + from + " and " + towards + " to watch from");
    return;
  }
  math::Vector forward = target.center - eye.center;
  forward.normalize();
  Camera& camera = World::getInstance()->getCamera();
  math::Position position = camera;
  position.setPoint(eye.center);
  position.setForward(forward);
  position.setUp(math::Vector(0, 0, 1));
  camera.setPosition(position);
  if (fovY > 0) camera.setFovY(fovY);
  note("watching from " + from);
}

float simTime() { return graphics::engineClock().getPhysicsTime(); }

std::string at() {
  std::ostringstream text;
  text << " at pass " << sRun->pass << ", " << simTime() << " s";
  return text.str();
}

// The arena as the match left it, without vehicles, from the camera of the
// first match frame and from that of the first hit. The screens the end of
// the match shows (the results and the console coming back, with the
// pointer) are left out of these pictures.
void photographEmptyArena() {
  const std::vector<std::string> screens = {"EndGameLayout", "ConsoleLayout"};
  qvtest::photographWorldFrom(sRun->startCamera, "match_empty", screens);
  if (sRun->blastTaken) {
    qvtest::photographWorldFrom(sRun->blastCamera, "match_calm", screens);
    note("calm view photographed" + at());
  }
}

// The first hit photographed from close by while its particles fly; the
// same view is photographed again once the arena is empty.
void watchFirstHit() {
  Run& run = *sRun;
  if (run.blastTaken) return;
  HitPointReader now;
  ObjectPool::forEachVisible(now);
  for (const auto& [id, points] : now.hitPoints) {
    const auto before = run.hitPoints.find(id);
    if (before == run.hitPoints.end() || !(points < before->second)) continue;
    const math::Point target = now.places[id];
    Camera view = World::getInstance()->getCamera();
    math::Position position = view;
    const math::Point eye(target.x - kBlastViewBack, target.y - kBlastViewBack, target.z + kBlastViewUp);
    math::Vector forward = target - eye;
    forward.normalize();
    position.setPoint(eye);
    position.setForward(forward);
    position.setUp(math::Vector(0, 0, 1));
    view.setPosition(position);
    run.blastCamera = view;
    run.blastTaken = true;
    qvtest::photographWorldFrom(view, "match_blast");
    note("first hit photographed" + at());
    return;
  }
  run.hitPoints = now.hitPoints;
}

void watchRunning() {
  Run& run = *sRun;
  if (!run.startTaken) {
    run.startTaken = true;
    run.startCamera = World::getInstance()->getCamera();
    takeScreenshot("match_start");
    note("match started" + at());
    VehicleLister vehicles;
    ObjectPool::forEachVisible(vehicles);
    for (const std::string& line : vehicles.lines) note(line);
  }
  const int rounds = roundsInFlight();
  if (rounds > 0 && !run.shotTaken) {
    if (++run.roundsSeenFor >= kShotDelay) {
      run.shotTaken = true;
      takeScreenshot("match_shot");
      note("round in flight photographed" + at());
    }
  } else if (rounds == 0) {
    run.roundsSeenFor = 0;
  }
  watchFirstHit();
}

// The benchmark's measure: passes first (the time between two calls of the
// hook is one pass), then the world step alone; then the game exits.
void measure() {
  Run& run = *sRun;
  // The first frame measured and the last, photographed outside the
  // measure, so that two builds' frames can be held side by side.
  if (run.measured == 0) takeScreenshot("bench_first");
  const auto now = std::chrono::steady_clock::now();
  if (run.measured > 0) {
    const double seconds = std::chrono::duration<double>(now - run.lastPass).count();
    run.frameSeconds += seconds;
    run.passSeconds.push_back(seconds);
    const float overdraw = namedNumbers().get("overdraw");
    if (run.plan.countOverdraw && overdraw >= 0) {
      run.overdrawSum += overdraw;
      ++run.overdrawFrames;
    }
  }
  run.lastPass = now;
  if (run.measured == 0) {
    VehicleLister vehicles;
    ObjectPool::forEachVisible(vehicles);
    note("vehicles " + std::to_string(vehicles.lines.size()));
    for (const std::string& line : vehicles.lines) note(line);
    qvgl::setCallCounting(true);
    graphics::resetGLCallCounts();
    run.cpuAtStart = processCpuSeconds();
    if (run.plan.countOverdraw) namedFlags().set("computeOverdraw", true);
  }
  if (run.measured++ < run.plan.measureFrames) return;
  const double frameCpuSeconds = processCpuSeconds() - run.cpuAtStart;
  qvgl::setCallCounting(false);
  namedFlags().set("computeOverdraw", false);
  takeScreenshot("bench_last");
  if (run.overdrawFrames > 0) {
    std::ostringstream overdraw;
    overdraw << "overdraw " << run.overdrawSum / run.overdrawFrames;
    note(overdraw.str());
  }
  const long long glCalls = graphics::glCallCount();
  std::ostringstream calls;
  calls << "gl calls " << glCalls / run.plan.measureFrames;
  note(calls.str());
  for (const graphics::GLCallTally& tally : graphics::glCallTallies()) {
    calls.str("");
    calls << "gl call " << tally.name << " " << tally.calls / run.plan.measureFrames;
    note(calls.str());
  }
  double stepSeconds = 0;
  std::vector<double> steps;
  // The steps' processor time as well: on a loaded machine the wall clock
  // also counts the time the step waited for a processor.
  const double cpuBegin = threadSeconds();
  for (int i = 0; i < run.plan.measureFrames; ++i) {
    run.ticks += kFrameMilliseconds;
    const auto begin = std::chrono::steady_clock::now();
    updateGameFrame();
    steps.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    stepSeconds += steps.back();
  }
  const double stepCpuSeconds = threadSeconds() - cpuBegin;
  std::ostringstream figures;
  figures << "frame ms " << 1000.0 * run.frameSeconds / run.plan.measureFrames;
  note(figures.str());
  // The least and the middle pass: on a shared machine the mean also
  // counts the passes another program's work stretched.
  figures.str("");
  figures << "frame ms min " << 1000.0 * qvtest::lowest(run.passSeconds);
  note(figures.str());
  figures.str("");
  figures << "frame ms median " << 1000.0 * qvtest::middle(run.passSeconds);
  note(figures.str());
  figures.str("");
  figures << "step ms median " << 1000.0 * qvtest::middle(steps);
  note(figures.str());
  // Less sensitive to a shared machine than the wall clock: the processor
  // time of all the process's threads, the renderer's included.
  figures.str("");
  figures << "frame cpu ms " << 1000.0 * frameCpuSeconds / run.plan.measureFrames;
  note(figures.str());
  figures.str("");
  figures << "step ms " << 1000.0 * stepSeconds / run.plan.measureFrames;
  note(figures.str());
  figures.str("");
  figures << "step cpu ms " << 1000.0 * stepCpuSeconds / run.plan.measureFrames;
  note(figures.str());
  writeReport();
  EventDispatcher::addEvent(Event(EvExitGame));
  enter(Phase::kDone);
}

void step() {
  Run& run = *sRun;
  ++run.pass;
  ++run.phasePass;
  run.ticks += kFrameMilliseconds;
  const int mode = GameState::getMode();
  switch (run.phase) {
    case Phase::kBoot:
      // The console as a player first sees it open.
      if (!run.consoleShot && Console::exists() &&
          Console::getInstance()->getToggler().getFadeState() == ConsoleToggler::Shown) {
        run.consoleShot = true;
        takeScreenshot("console_shown");
        note("open console photographed" + at());
      }
      if (mode == GameState::kInConsole && run.phasePass >= kSettlePasses && run.consoleShot) {
        std::ostringstream timeout;
        timeout << "setscenariotimeout " << run.plan.timeLimit;
        ShellCommands::queue("setconsolelog " + std::string(kMessageLog));
        ShellCommands::queue(timeout.str());
        // The command takes the scenario's file, as the scenario screen
        // names it.
        ShellCommands::queue("loadscenario Scenarios/" + run.plan.scenario + ".vmf");
        enter(Phase::kLoading);
      }
      break;
    case Phase::kLoading:
      if (World::getInstance()->getArena() != nullptr && run.phasePass >= kSettlePasses) {
        note("scenario loaded: " + World::getInstance()->getScenarioTitle());
        World* world = World::getInstance();
        world->setRandomSeed(run.plan.seed);
        world->setUseRandomSeed(false);
        // As the go button does: the match maker hands the world the
        // match, the console closes, then the run starts.
        MatchMaker::getInstance()->handOverLineup();
        EventDispatcher::addEvent(Event(EvCloseConsole));
        enter(Phase::kClosing);
      } else if (run.phasePass > kSafetyPasses) {
        note("no arena after loadscenario");
        ShellCommands::queue("quit");
        enter(Phase::kDone);
      }
      break;
    case Phase::kClosing:
      if (mode == GameState::kInGame) {
        note("scenario start accepted");
        if (!run.plan.watchFrom.empty()) watchFromSpecials(run.plan.watchFrom, run.plan.watchTowards, run.plan.watchFovY);
        enter(Phase::kCountdown);
      } else if (run.phasePass > kSafetyPasses) {
        note("scenario start refused");
        // The console as it tells the player why, and its line.
        takeScreenshot("start_refused");
        const auto* console = dynamic_cast<CommandConsole*>(ComponentTree::getInstance()->findComponent("CommandConsole"));
        note("console line: " + (console != nullptr ? console->lastLine() : std::string("<no console>")));
        ShellCommands::queue("quit");
        enter(Phase::kDone);
      }
      break;
    case Phase::kCountdown:
      if (rootShown(Countdown::kLayoutName)) {
        if (!run.countdownShot) {
          run.countdownShot = true;
          takeScreenshot("countdown");
          note("countdown photographed" + at());
        }
        // After the plain shot: this one draws a frame with the layout hidden.
        if (!run.countdownShown) {
          photographLayout(Countdown::kLayoutName, "match_countdown", "match_countdown_hidden");
          noteComponentBox(Countdown::kButtonName);
        }
        run.countdownShown = true;
      }
      if (mode != GameState::kInGame) {
        note("game mode left during the countdown" + at());
        enter(Phase::kAfter);
      } else if (run.phasePass > 1 && !Countdown::getInstance()->isCounting()) {
        if (run.countdownShown) note("countdown shown");
        note("countdown ended" + at());
        enter(Phase::kRunning);
      }
      break;
    case Phase::kRunning:
      if (mode != GameState::kInGame) {
        note("match ended, back in the console" + at());
        enter(Phase::kAfter);
      } else if (rootShown("EndGameLayout")) {
        note("end-game layout shown" + at());
        photographLayout("EndGameLayout", "match_end", "match_end_hidden");
        for (const char* button :
             {"EndGameLayoutReplayButton", "EndGameLayoutRestartButton", "EndGameLayoutBackToScenarioButton"}) {
          noteComponentBox(button);
        }
        // What the console's return key posts: back to the console.
        EventDispatcher::addEvent(Event(EvScenarioReturnToConsoleEnd));
        enter(Phase::kResults);
      } else if (run.plan.measureFrames > 0) {
        measure();
      } else {
        watchRunning();
      }
      break;
    case Phase::kResults:
      if (mode != GameState::kInGame) {
        note("back in the console" + at());
        enter(Phase::kAfter);
      } else if (run.phasePass > kSafetyPasses) {
        note("the results never closed");
        enter(Phase::kAfter);
      }
      break;
    case Phase::kAfter:
      if (run.phasePass == kClosingPasses) {
        if (run.startTaken) photographEmptyArena();
        writeReport();
        ShellCommands::queue("quit");
        enter(Phase::kDone);
      }
      break;
    case Phase::kDone:
      break;
  }
  const float limit = run.plan.timeLimit + 30.0f;
  if (run.phase != Phase::kDone && run.phase != Phase::kAfter && simTime() > limit) {
    note("the match outlived its time limit");
    enter(Phase::kAfter);
  }
}

}  // namespace

int runMatch(const MatchPlan& plan, const std::string& gameDir, const std::string& homeDir) {
  static Run run;
  sRun = &run;
  run.plan = plan;
  run.reportPath = homeDir + "/.vesk/quintaver/match-report.txt";
  graphics::setPerFaceDrawing(plan.perFaceDrawing);
  const int code = qvtest::startGame(gameDir, homeDir, {}, [] { return sRun->ticks; }, &step);
  writeReport();
  return code;
}

}  // namespace match
