#ifndef QV_TESTS_SUPPORT_RUN_GAMERUN_H
#define QV_TESTS_SUPPORT_RUN_GAMERUN_H

// The game run: the real program's start-up and frame loop in a forked
// child, against a copy of the built game folder (the working directory,
// so the program directory is "."), with a fresh HOME, on the display of
// scripts/with-xvfb (800 x 600) and OpenAL Soft's null driver. The engine's clock
// is the run's own: every frame pass is 1/20 s, so no test waits on the
// wall clock.
//
// A test writes a script of steps. Between two frame passes the current
// step runs its action once, then waits (one pass at a time) until its
// injected input has all gone in and its condition holds; then the frame
// is photographed and the next step begins. Input goes in as SDL delivers
// it from a player: keys and mouse buttons with SDL_PushEvent, the pointer
// with SDL_WarpMouse, one warp a pass. A run made throughXServer() gives
// it to the X server instead (XInput): pointer motion along a path, button
// presses in the same pass as the move before them, key strokes, as a
// person's mouse and keyboard make them. Targets are components found by
// name in the GUI tree, never hard-coded pixels. After the last step the
// run quits.
//
//   qvtest::GameRun run("help");
//   run.step("console_open", nullptr, qvtest::GameRun::consoleShown);
//   run.step("help_open", [](qvtest::GameRun& r) { r.click("NavHelp"); },
//            [](qvtest::GameRun&) { return qvtest::GameRun::rootActive("HelpLayout"); });
//   run.step("typed", [](qvtest::GameRun& r) { r.typeLine("debugmsg one Hello"); });
//   const qvtest::GameRunResult& result = run.run();
//   result.shot("help_open").at(400, 300) ...   // pixels of the step's frame
//   result.reported("...")                      // facts the steps noted
//
// Actions and conditions run inside the child (on the game's main thread),
// so they may read and change the game's state; what they note with fact()
// comes back in the result's report. Every step's screenshot is kept as
// "<NN>_<step>.png" in "runs/<run name>/" under the test's working
// directory (or under QV_RUN_OUTPUT), beside the run's log and report.

#include "support/ChildProcess.h"
#include "support/ScreenshotPixels.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Camera;

namespace qvtest {

class XInput;

// What a run left behind, read in the parent.
struct GameRunResult {
  ChildResult child;
  std::string outputDir;
  std::string log;                  // the game's log files, joined
  std::vector<std::string> report;  // the facts the steps noted, in order
  std::map<std::string, ScreenshotPixels> shots;  // by step (or shot) name
  std::string profile;              // "userprofile.txt" as the game left it
  std::string home;                 // the home and the game folder the run played in
  std::string gameFolder;           // (see GameRun::again)

  bool reported(const std::string& fact) const;  // a report line begins with it
  const ScreenshotPixels& shot(const std::string& name) const;  // empty when not taken
  // Position of the first log line that holds the text, npos when none.
  size_t logPosition(const std::string& text) const;
  // The report and the end of the child's standard error, for messages.
  std::string describe() const;
};

class GameRun {
public:
  using Action = std::function<void(GameRun&)>;
  using Condition = std::function<bool(GameRun&)>;

  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  static constexpr uint32_t kFrameMilliseconds = 50;
  // Passes a step waits for its condition before the run gives up.
  static constexpr int kStepLimit = 300;
  // Passes a whole run may take, unless the run sets its own.
  static constexpr int kRunLimit = 1500;

  explicit GameRun(std::string name);
  ~GameRun();

  // The program's arguments after "--" (for example "--exec", a script).
  GameRun& arguments(std::vector<std::string> args);
  // A file written into the run's copy of the game folder (a script, a
  // layout) before the game starts.
  GameRun& gameFile(const std::string& relativePath, const std::string& contents);
  // A line of the fresh home's "userprofile.txt", "name=value". The profile
  // names a setting by the last part of its key ("clearColorR", never
  // "user/rodevedod/world/clearColorR", which sets nothing): a name with a
  // key separator fails the test and is not written.
  GameRun& profileLine(const std::string& line);
  // Plays in the home and the copy of the game folder an earlier run left
  // instead of fresh ones: the same player starting the game again. What
  // the game keeps there stays (the user files, the player's vehicles in
  // the game folder); profile lines, if any, are added to the profile the
  // game left, and game files are written over. The earlier run's report
  // and screenshots are cleared first.
  GameRun& again(const GameRunResult& earlier);
  // Input through the X server (XTest) rather than into SDL's queue.
  GameRun& throughXServer();
  GameRun& step(const std::string& name, Action action, Condition until = nullptr, int limit = kStepLimit);
  // The passes the whole run may take (a run that plays matches needs more).
  GameRun& passLimit(int passes);
  // Runs before every frame pass from the first drawn frame on, whatever
  // the step (to note when something happens).
  GameRun& watch(Action action);

  // Runs the game and the steps in a child; the result stays with the run.
  const GameRunResult& run();

  // --- Inside the game: for actions and conditions.
  // A key press and its release (with its character, if any), one a pass.
  void pressKey(int sym, int unicode = 0);
  // Every character as a key press, then Return.
  void typeLine(const std::string& text);
  // The pointer to the centre of the named component, one warp a pass,
  // until the game's mouse is there.
  void pointAt(const std::string& component);
  // A pixel outside the window is taken as the nearest one inside it.
  void pointAtPixel(int x, int y);
  // Points at the component, then presses and releases the left button.
  void click(const std::string& component);
  void clickPixel(int x, int y);
  // A motion by (dx, dy) from wherever the pointer is, one a pass, waiting
  // for nothing: a hand moving on while the game puts the pointer back.
  void nudge(int dx, int dy);
  // A press or a release of a button (1 left, 3 right) where the pointer is.
  void press(int button = 1);
  void release(int button = 1);
  // Notes "pointers <when> game <x> <y> server <x> <y>": the game's pointer
  // and the X server's, in window pixels.
  void notePointers(const std::string& when);
  // Whether all the injected input has gone in.
  bool inputDone() const { return mInput.empty(); }
  // A report line.
  void fact(const std::string& line);
  // A screenshot of the frame last drawn, under the name.
  void shot(const std::string& name);
  // The world drawn again from the camera with the named GUI roots hidden,
  // kept beside the current step's screenshot as "<NN>_<name>".
  void worldShot(const std::string& name, const Camera& camera, const std::vector<std::string>& hiddenRoots);
  int pass() const { return mPass; }
  // Passes since the current step's action ran.
  int passesInStep() const { return mStepPasses; }

  // Conditions and lookups the screens' runs share.
  static bool rootActive(const std::string& root);
  // The pixel centre of a component in the window; false when no component
  // of that name exists.
  static bool componentCentre(const std::string& name, int& x, int& y);
  // The console's toggler reports it open and shown.
  static bool consoleShown(GameRun& run);
  static int fadeState();

private:
  struct Step {
    std::string name;
    Action action;
    Condition until;
    int limit;
  };
  struct Input {
    enum Kind { kKey, kPoint, kNudge, kButtonDown, kButtonUp } kind;
    int a = 0;  // key symbol, x, or button
    int b = 0;  // unicode, or y
    std::string component;
  };

  static void onFramePass();
  void framePass();
  void feedInput();
  void feedThroughXServer();
  XInput* server();
  int childMain(const std::string& gameDir, const std::string& homeDir);

  std::string mName;
  std::vector<std::string> mArguments;
  std::vector<std::pair<std::string, std::string>> mGameFiles;
  std::vector<std::string> mProfile;
  std::string mHome;
  std::string mGameFolder;
  std::vector<Step> mSteps;
  std::vector<Action> mWatches;
  GameRunResult mResult;
  bool mRan = false;

  // In the child.
  std::vector<Input> mInput;
  bool mThroughX = false;
  std::unique_ptr<XInput> mServer;
  std::vector<std::string> mShotNames;
  std::string mReportPath;
  uint32_t mTicks = 0;
  int mPass = 0;
  int mRunLimit = kRunLimit;
  size_t mStep = 0;
  int mStepPasses = 0;
  bool mActed = false;
  bool mDone = false;
};

// In the game: the world drawn by the game's own frame drawer from the
// camera, with the named GUI roots hidden meanwhile, and photographed as
// the screenshot file of that name; the world keeps its own camera.
void photographWorldFrom(const Camera& view, const std::string& name, const std::vector<std::string>& hiddenRoots = {});

// A copy of the game folder with the folders of extra classes laid over it,
// in a temporary folder of the current test; a run then changes nothing of
// the build. Empty names and missing folders are left out.
std::string gameFolderCopy(const std::string& gameDir, const std::vector<std::string>& overlays = {});

// In a child process: starts the real program from the game folder with the
// home as its home and the engine's clock on the given tick source, calling
// the hook before every frame pass; answers the program's exit code.
int startGame(const std::string& gameDir, const std::string& homeDir, const std::vector<std::string>& arguments,
              uint32_t (*ticks)(), void (*framePassHook)());

}  // namespace qvtest

#endif
