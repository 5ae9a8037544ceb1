/*
 * Plays a scripted session of the real game in a child process and gathers what it left behind. A
 * test sets up a GameRun and calls run(), which prepares the game folder, home and profile, then
 * starts the child. There the game calls framePass() through a hook: it moves the clock, feeds
 * queued input and works through the steps one by one. Facts and screenshot names are appended to
 * files in the preferences directory, which run() reads back into the GameRunResult. Input goes in
 * as SDL events or, after throughXServer(), through the X server.
 */
#include "support/run/GameRun.h"

#include "app/FrameLoop.h"
#include "app/GLDisplayManager.h"
#include "app/GameFrameDrawer.h"
#include "app/GameState.h"
#include "app/LoadingScreen.h"
#include "app/Startup.h"
#include "consoleqv/Console.h"
#include "consoleqv/ConsoleToggler.h"
#include "event/SDLMouse.h"
#include "graphics/Camera.h"
#include "graphics/EngineClock.h"
#include "graphics/Screenshot.h"
#include "gui/ComponentTree.h"
#include "gui/ConsoleComponent.h"
#include "gui/GuiMode.h"
#include "support/TestHome.h"
#include "support/XInput.h"
#include "util/SlowableClock.h"
#include "world/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <SDL_syswm.h>
#include <X11/keysym.h>

namespace qvtest {

namespace {

namespace fs = std::filesystem;

const char* const kReportName = "game-run-report.txt";
const char* const kLogNames[] = {"quintav.log", "assets.log"};

// The clock and the frame hook are plain function pointers that carry no object, so they find the
// run through this pointer. childMain() sets it before the game starts.
GameRun* sRun = nullptr;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An empty QV_RUN_OUTPUT counts as unset; the results then go to "runs" under the current
// directory.
std::string outputRoot() {
  const char* chosen = std::getenv("QV_RUN_OUTPUT");
  return chosen != nullptr && *chosen != '\0' ? chosen : (fs::current_path() / "runs").string();
}

// Puts the step number in front so that files sort in step order: 3 and "menu" give "03_menu".
std::string numbered(size_t index, const std::string& name) {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%02zu_", index);
  return prefix + name;
}

void pushKey(int sym, int unicode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.type = event.type;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = static_cast<SDLKey>(sym);
  // Only the press carries the character, as SDL's own key events do; a release has 0.
  event.key.keysym.unicode = down ? static_cast<Uint16>(unicode) : 0;
  SDL_PushEvent(&event);
}

void pushButton(bool down, int button, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.type = event.type;
  event.button.button = static_cast<Uint8>(button);
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = static_cast<Uint16>(x);
  event.button.y = static_cast<Uint16>(y);
  SDL_PushEvent(&event);
}

// The X keysym of a key the run presses by its SDL symbol and character:
// a printable character is its own keysym (capitals take the shift).
unsigned long serverKeysym(int sym, int unicode) {
  if (unicode >= 0x20 && unicode < 0x7f) return static_cast<unsigned long>(unicode);
  // Control characters get here: Return comes with character 13, below the printable range, and is
  // told by its symbol.
  switch (sym) {
    case SDLK_RETURN: return XK_Return;
    case SDLK_BACKSPACE: return XK_BackSpace;
    case SDLK_TAB: return XK_Tab;
    case SDLK_ESCAPE: return XK_Escape;
    case SDLK_DELETE: return XK_Delete;
    case SDLK_UP: return XK_Up;
    case SDLK_DOWN: return XK_Down;
    case SDLK_LEFT: return XK_Left;
    case SDLK_RIGHT: return XK_Right;
    case SDLK_HOME: return XK_Home;
    case SDLK_END: return XK_End;
    default: break;
  }
  // Both sets number the function keys in a row, so the distance from F1 carries over: SDLK_F5 is
  // 4 past SDLK_F1 and gives XK_F1 + 4, which is XK_F5.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return XK_F1 + static_cast<unsigned long>(sym - SDLK_F1);
  if (sym >= 0x20 && sym < 0x7f) return static_cast<unsigned long>(sym);
  return 0;
}

// Motions a pointer move is made of, as a hand's path to its target.
constexpr int kGlideSteps = 4;

}  // namespace

// Compares only the start of each line, so "step menu done" finds "step menu done at pass 40"
// without knowing the pass.
bool GameRunResult::reported(const std::string& fact) const {
  for (const std::string& line : report) {
    if (line.compare(0, fact.size(), fact) == 0) return true;
  }
  return false;
}

// The name goes without its step number. An unknown name gives a static empty picture, so the
// returned reference stays valid either way.
const ScreenshotPixels& GameRunResult::shot(const std::string& name) const {
  static const ScreenshotPixels kNone;
  auto found = shots.find(name);
  return found != shots.end() ? found->second : kNone;
}

size_t GameRunResult::logPosition(const std::string& text) const { return log.find(text); }

std::string GameRunResult::describe() const {
  std::ostringstream text;
  text << "report:\n";
  for (const std::string& line : report) text << "  " << line << "\n";
  // Only the last 3000 characters of the error output are shown: of 5000, those from position 2000
  // on.
  text << "exit " << child.status << " signal " << child.signal << " (screenshots in " << outputDir
       << ")\nstderr tail: " << child.err.substr(child.err.size() > 3000 ? child.err.size() - 3000 : 0);
  return text.str();
}

GameRun::GameRun(std::string name) : mName(std::move(name)) {}

GameRun::~GameRun() = default;

GameRun& GameRun::throughXServer() {
  mThroughX = true;
  return *this;
}

GameRun& GameRun::arguments(std::vector<std::string> args) {
  mArguments = std::move(args);
  return *this;
}

GameRun& GameRun::gameFile(const std::string& relativePath, const std::string& contents) {
  mGameFiles.emplace_back(relativePath, contents);
  return *this;
}

// Makes run() use the earlier run's directories in place of new ones. Those come from
// makeTempDir(), so the earlier run has to belong to the same test.
GameRun& GameRun::again(const GameRunResult& earlier) {
  mHome = earlier.home;
  mGameFolder = earlier.gameFolder;
  return *this;
}

GameRun& GameRun::profileLine(const std::string& line) {
  // Only the part before the first '=' is checked, so a value may hold slashes. A refused line
  // fails the test and is left out of the profile.
  const std::string name = line.substr(0, line.find('='));
  if (name.find_first_of("/\\") != std::string::npos) {
    ADD_FAILURE() << "profile line \"" << line << "\" names a key path; the profile names a setting by the last part "
                  << "of its key only, so it would set nothing";
    return *this;
  }
  mProfile.push_back(line);
  return *this;
}

GameRun& GameRun::watch(Action action) {
  mWatches.push_back(std::move(action));
  return *this;
}

GameRun& GameRun::step(const std::string& name, Action action, Condition until, int limit) {
  mSteps.push_back(Step{name, std::move(action), std::move(until), limit});
  return *this;
}

// Runs the game once; further calls return the same result. The order matters: game files and
// profile must be in place before the child starts, and the report, logs and screenshots are read
// after it ends. A home or game folder from again() is reused, otherwise new ones are made.
const GameRunResult& GameRun::run() {
  if (mRan) return mResult;
  mRan = true;
  const std::string game = mGameFolder.empty() ? gameFolderCopy(gameDir()) : mGameFolder;
  for (const auto& [path, contents] : mGameFiles) {
    fs::create_directories((fs::path(game) / path).parent_path());
    writeFile((fs::path(game) / path).string(), contents);
  }
  const std::string home = mHome.empty() ? makeTempDir("game-run-home") : mHome;
  const std::string prefs = home + "/.vesk/quintaver";
  fs::create_directories(prefs);
  std::string profile;
  if (!mHome.empty()) {
    // What an earlier run left for its own result goes; the game's files stay.
    for (const std::string& line : linesOf(readFile(prefs + "/shots.txt"))) fs::remove(prefs + "/" + line + "00.tga");
    // The report and the shot list are opened for appending, so leftovers would pass for facts and
    // screenshots of this run.
    for (const char* name : {kReportName, "shots.txt"}) fs::remove(prefs + "/" + name);
    profile = readFile(prefs + "/userprofile.txt");
    // The new lines are put after the earlier profile; without this line break the first of them
    // would join an unfinished last line.
    if (!profile.empty() && profile.back() != '\n') profile += "\n";
  }
  for (const std::string& line : mProfile) profile += line + "\n";
  writeFile(prefs + "/userprofile.txt", profile);
  mResult.home = home;
  mResult.gameFolder = game;
  mResult.child = runInChild([&] { return childMain(game, home); });

  // The logs are joined in this order, so comparing two positions from logPosition() tells which
  // text came first only when both are from the same log.
  for (const char* name : kLogNames) {
    if (fileExists(prefs + "/" + name)) mResult.log += readFile(prefs + "/" + name);
  }
  mResult.report = linesOf(readFile(prefs + "/" + kReportName));
  mResult.profile = readFile(prefs + "/userprofile.txt");
  mResult.outputDir = (fs::path(outputRoot()) / mName).string();
  // Results of an earlier run with the same name are deleted, so runs whose output should be kept
  // side by side need different names.
  fs::remove_all(mResult.outputDir);
  fs::create_directories(mResult.outputDir);
  for (const std::string& line : linesOf(readFile(prefs + "/shots.txt"))) {
    ScreenshotPixels pixels = ScreenshotPixels::read(prefs + "/" + line + "00.tga");
    pixels.writePng((fs::path(mResult.outputDir) / (line + ".png")).string());
    // Steps are looked up without their number.
    const size_t underscore = line.find('_');
    // Cuts at the first underscore only: "03_main_menu" is stored as "main_menu". A name without
    // one is kept whole, and a later picture under the same name replaces the earlier.
    mResult.shots[underscore == std::string::npos ? line : line.substr(underscore + 1)] = pixels;
  }
  writeFile(mResult.outputDir + "/report.txt", readFile(prefs + "/" + kReportName));
  writeFile(mResult.outputDir + "/log.txt", mResult.log);
  writeFile(mResult.outputDir + "/stderr.txt", mResult.child.err);
  return mResult;
}

// Runs inside the child. The run pointer and the report path must be set before startGame(),
// because the clock and the frame hook use them from then on.
int GameRun::childMain(const std::string& gameDir, const std::string& homeDir) {
  sRun = this;
  mReportPath = homeDir + "/.vesk/quintaver/" + kReportName;
  unsetenv("LOGNAME");
  return startGame(gameDir, homeDir, mArguments, [] { return sRun->mTicks; }, &GameRun::onFramePass);
}

void GameRun::onFramePass() { sRun->framePass(); }

void GameRun::fact(const std::string& line) {
  // Opened and closed for each line, so the facts up to a crash are already in the file when the
  // parent reads it.
  std::ofstream out(mReportPath, std::ios::app);
  out << line << "\n";
}

void GameRun::shot(const std::string& name) {
  takeScreenshot(name);
  std::ofstream out(fs::path(mReportPath).parent_path() / "shots.txt", std::ios::app);
  out << name << "\n";
}

void GameRun::worldShot(const std::string& name, const Camera& camera, const std::vector<std::string>& hiddenRoots) {
  // Takes the number of the step being worked on, the same one that step's closing screenshot
  // gets. In the first step mStep is 0 and "map" becomes "01_map". A name equal to the step's own
  // would therefore clash with it.
  const std::string file = numbered(mStep + 1, name);
  photographWorldFrom(camera, file, hiddenRoots);
  std::ofstream out(fs::path(mReportPath).parent_path() / "shots.txt", std::ios::app);
  out << file << "\n";
}

// Draws one extra frame from the given camera with the listed interface roots hidden, takes the
// picture, then puts the camera and the roots back. The game's next frame is meant to see no
// difference.
void photographWorldFrom(const Camera& view, const std::string& name, const std::vector<std::string>& hiddenRoots) {
  ComponentTree* tree = ComponentTree::getInstance();
  std::vector<bool> shown(hiddenRoots.size(), false);
  for (size_t i = 0; i < hiddenRoots.size(); ++i) {
    bool active = false;
    tree->getRootActiveState(hiddenRoots[i], active);
    shown[i] = active;
    tree->setRootActiveState(hiddenRoots[i], false);
  }
  World* world = World::getInstance();
  const Camera kept = world->getCamera();
  world->setCamera(view);
  GameFrameDrawer().draw();
  GLDisplayManager::getInstance()->swapBuffers();
  takeScreenshot(name);
  world->setCamera(kept);
  // Backwards, so that a root listed twice gets its true state back: its second entry noted it as
  // already hidden, and the first entry, restored last, has the state from before.
  for (size_t i = hiddenRoots.size(); i-- > 0;) tree->setRootActiveState(hiddenRoots[i], shown[i]);
}

GameRun& GameRun::passLimit(int passes) {
  mRunLimit = passes;
  return *this;
}

// The script's engine, called once per pass. A step first runs its action, then waits in later
// passes until its input is used up and its condition holds; a step without a condition waits for
// the input alone. Reaching the end of the list, by finishing, by a timeout or by the limit of the
// whole run, makes the game quit.
void GameRun::framePass() {
  ++mPass;
  // Game time moves by a fixed amount per pass, so what happens at which pass doesn't hang on the
  // machine's speed.
  mTicks += kFrameMilliseconds;
  // The first pass comes before the first frame is drawn.
  if (mPass == 1 || mDone) return;
  for (Action& watching : mWatches) watching(*this);
  feedInput();
  if (mPass > mRunLimit && mStep < mSteps.size()) {
    fact("the run outlived " + std::to_string(mRunLimit) + " passes in step " + mSteps[mStep].name);
    // Skipping to the end of the steps makes the test just below quit the game in this same pass.
    mStep = mSteps.size();
  }
  if (mStep >= mSteps.size()) {
    // The command line would wait while the console moves or a match runs.
    mDone = true;
    GameState::setQuitting(true);
    return;
  }
  Step& current = mSteps[mStep];
  if (!mActed) {
    mActed = true;
    mStepPasses = 0;
    if (current.action) current.action(*this);
    return;  // its input and its effects need a pass
  }
  ++mStepPasses;
  // The condition isn't asked while input is still waiting, though those passes count towards the
  // limit. With a limit of 3, a condition that holds on the fourth pass still finishes the step;
  // if it fails then, the step has timed out.
  if (inputDone() && (!current.until || current.until(*this))) {
    shot(numbered(mStep + 1, current.name));
    fact("step " + current.name + " done at pass " + std::to_string(mPass));
    ++mStep;
    mActed = false;
  } else if (mStepPasses > current.limit) {
    fact("step " + current.name + " timed out at pass " + std::to_string(mPass));
    shot(numbered(mStep + 1, current.name));
    // The steps after a timeout are dropped, since they build on this one; the next pass quits.
    mStep = mSteps.size();
  }
}

// Handles at most the first entry of the queue in a pass, so the game sees each input before the
// next is made. A pointer move stays at the front until the game's mouse reports the wanted
// position, so a press queued behind it lands in the right place.
void GameRun::feedInput() {
  if (mInput.empty()) return;
  if (mThroughX) {
    feedThroughXServer();
    return;
  }
  Input& next = mInput.front();
  switch (next.kind) {
    case Input::kKey:
      pushKey(next.a, next.b, true);
      pushKey(next.a, next.b, false);
      break;
    case Input::kPoint: {
      // The centre is written into the entry itself and looked up again in each pass, so a
      // component that is still moving is followed. If it can't be found, the move is dropped, but
      // presses queued behind it still go out at the pointer's present position.
      if (!next.component.empty() && !componentCentre(next.component, next.a, next.b)) {
        fact("no component " + next.component + " to point at");
        break;
      }
      const SDLMouse* mouse = SDLMouse::getInstance();
      if (mouse->getAbsoluteX() != next.a || mouse->getAbsoluteY() != next.b) {
        SDL_WarpMouse(static_cast<Uint16>(next.a), static_cast<Uint16>(next.b));
        return;  // read as motion by the next pass
      }
      break;
    }
    case Input::kNudge: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      // Held at 0 before the cast, because a negative position would wrap: 3 moved by -10 would
      // become 65529 in a Uint16.
      SDL_WarpMouse(static_cast<Uint16>(std::max(0, x + next.a)), static_cast<Uint16>(std::max(0, y + next.b)));
      break;
    }
    case Input::kButtonDown:
    case Input::kButtonUp:
      // Buttons are queued under the X server's numbers and translated to SDL's here. On this path
      // each button other than the right one acts as the left.
      pushButton(next.kind == Input::kButtonDown, next.a == XInput::kRight ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT,
                 SDLMouse::getInstance()->getAbsoluteX(), SDLMouse::getInstance()->getAbsoluteY());
      break;
  }
  mInput.erase(mInput.begin());
}

// Connects at the first use and keeps the connection for the rest of the run. After a failure
// nothing is kept, so each further call tries again and reports the fact again.
XInput* GameRun::server() {
  if (mServer == nullptr) {
    mServer = std::make_unique<XInput>();
    SDL_SysWMinfo info;
    // SDL_GetWMInfo() needs the version filled in beforehand to know which layout the caller
    // expects.
    SDL_VERSION(&info.version);
    if (!mServer->usable() || SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) {
      fact("no X server with XTest to give the input to");
      mServer.reset();
      return nullptr;
    }
    // The keys go where the pointer is (the server's focus follows it), and
    // the pointer stays in the window.
    mServer->setWindow(info.info.x11.window);
  }
  return mServer.get();
}

// The counterpart of feedInput()'s own switch, with the server as the source of the events.
// Without a usable server the whole queue is dropped, as none of it could be sent.
void GameRun::feedThroughXServer() {
  XInput* x = server();
  if (x == nullptr) {
    mInput.clear();
    return;
  }
  Input& next = mInput.front();
  switch (next.kind) {
    case Input::kKey:
      if (!x->typeKey(serverKeysym(next.a, next.b))) fact("no X key for symbol " + std::to_string(next.a));
      break;
    case Input::kPoint: {
      if (!next.component.empty() && !componentCentre(next.component, next.a, next.b)) {
        fact("no component " + next.component + " to point at");
        break;
      }
      int atX = -1, atY = -1;
      x->pointer(atX, atY);
      if (atX != next.a || atY != next.b) {
        x->glideTo(next.a, next.b, kGlideSteps);
        // A press right after the move goes in with it, in the same frame.
        if (mInput.size() > 1 && mInput[1].kind == Input::kButtonDown) {
          x->button(mInput[1].a, true);
          mInput.erase(mInput.begin(), mInput.begin() + 2);
        }
        x->flush();
        return;
      }
      const SDLMouse* mouse = SDLMouse::getInstance();
      // The server's pointer has arrived, but the game learns of it through its event queue. The
      // entry stays until both agree.
      if (mouse->getAbsoluteX() != next.a || mouse->getAbsoluteY() != next.b) return;  // not read yet
      break;
    }
    case Input::kNudge:
      x->moveBy(next.a, next.b);
      break;
    case Input::kButtonDown:
    case Input::kButtonUp:
      x->button(next.a, next.kind == Input::kButtonDown);
      break;
  }
  x->flush();
  mInput.erase(mInput.begin());
}

void GameRun::nudge(int dx, int dy) { mInput.push_back(Input{Input::kNudge, dx, dy, {}}); }

void GameRun::press(int button) { mInput.push_back(Input{Input::kButtonDown, button, 0, {}}); }

void GameRun::release(int button) { mInput.push_back(Input{Input::kButtonUp, button, 0, {}}); }

void GameRun::notePointers(const std::string& when) {
  XInput* x = server();
  // The values stay at -1 when there is no server to ask, which keeps the fact's layout the same
  // in both cases.
  int serverX = -1, serverY = -1;
  if (x != nullptr) x->pointer(serverX, serverY);
  const SDLMouse* mouse = SDLMouse::getInstance();
  fact("pointers " + when + " game " + std::to_string(mouse->getAbsoluteX()) + " " +
       std::to_string(mouse->getAbsoluteY()) + " server " + std::to_string(serverX) + " " + std::to_string(serverY));
}

void GameRun::pressKey(int sym, int unicode) { mInput.push_back(Input{Input::kKey, sym, unicode, {}}); }

void GameRun::typeLine(const std::string& text) {
  // One entry per character and one for Return, so "abc" takes four passes. The casts keep
  // characters above 127 from turning negative.
  for (char c : text) pressKey(static_cast<unsigned char>(c), static_cast<unsigned char>(c));
  pressKey(SDLK_RETURN, '\r');
}

// Stores only the name; the centre is found when the entry's turn comes, so the component may
// appear after this call.
void GameRun::pointAt(const std::string& component) { mInput.push_back(Input{Input::kPoint, 0, 0, component}); }

void GameRun::pointAtPixel(int x, int y) {
  // A pixel past the window's edge (a park position meant for a larger
  // window) is its nearest pixel inside: the pointer can go no further.
  const GLDisplayManager* display = GLDisplayManager::getInstance();
  // Left alone while the display has no size, where the upper bound of -1 would lie below the
  // lower. In a window 800 wide, 1023 becomes 799.
  if (display->getWidth() > 0) x = std::clamp(x, 0, display->getWidth() - 1);
  if (display->getHeight() > 0) y = std::clamp(y, 0, display->getHeight() - 1);
  mInput.push_back(Input{Input::kPoint, x, y, {}});
}

// Queues three entries and returns before any of them happens, so a step has to look for the
// click's effect in its condition, not in its action.
void GameRun::click(const std::string& component) {
  pointAt(component);
  press();
  release();
}

void GameRun::clickPixel(int x, int y) {
  pointAtPixel(x, y);
  press();
  release();
}

bool GameRun::rootActive(const std::string& root) {
  bool active = false;
  return ComponentTree::getInstance()->getRootActiveState(root, active) && active;
}

bool GameRun::componentCentre(const std::string& name, int& x, int& y) {
  ConsoleComponent* component = ComponentTree::getInstance()->findComponent(name);
  if (component == nullptr) return false;
  const math::Point at = component->getPosition().point();
  // The position is taken as a corner and z as the vertical direction: x 100 with width 50 gives
  // 125. guiUnitsToPixels() changes both values in place, and the casts then cut off fractions.
  float cx = at.x + component->getWidth() / 2;
  float cy = at.z + component->getHeight() / 2;
  guiUnitsToPixels(cx, cy);
  x = static_cast<int>(cx);
  y = static_cast<int>(cy);
  return true;
}

int GameRun::fadeState() {
  return Console::exists() ? Console::getInstance()->getToggler().getFadeState() : -1;
}

bool GameRun::consoleShown(GameRun&) { return fadeState() == ConsoleToggler::Shown; }

// Gives a run its own game folder, which it may change without touching the assembled one.
// Overlays are copied in order, so a later one replaces files of an earlier one; empty and missing
// paths are skipped. The copy is deleted at the end of the test.
std::string gameFolderCopy(const std::string& gameDir, const std::vector<std::string>& overlays) {
  const std::string copy = makeTempDir("game");
  const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  fs::copy(gameDir, copy, options);
  for (const std::string& overlay : overlays) {
    if (!overlay.empty() && fs::exists(overlay)) fs::copy(overlay, copy, options);
  }
  return copy;
}

// The opening logo's wait runs on a clock of its own that each pause
// moves on, so a run never sits out the seconds a player gets to look.
namespace {
uint32_t sLogoTicks = 0;
uint32_t logoTicks() { return sLogoTicks; }
// Returns at once: a delay of 100 only adds 100 to the logo's clock.
void logoDelay(uint32_t milliseconds) { sLogoTicks += milliseconds; }
int pollEvent(SDL_Event* event) { return SDL_PollEvent(event); }
const SplashWaitOps kLogoWaitOps = {&logoTicks, &logoDelay, &pollEvent};
}  // namespace

// Sets up the surroundings and hands over to runGame(), whose result it returns. The environment,
// the working directory, the clock and the hook must all be set before that call. It returns 126
// if the game folder can't be entered.
int startGame(const std::string& gameDir, const std::string& homeDir, const std::vector<std::string>& arguments,
              uint32_t (*ticks)(), void (*framePassHook)()) {
  setSplashWaitOps(&kLogoWaitOps);
  setenv("HOME", homeDir.c_str(), 1);
  setenv("QUINTAVER_DATA", gameDir.c_str(), 1);
  if (chdir(gameDir.c_str()) != 0) return 126;
  // Static because the engine is given a bare pointer to it, which has to stay valid after this
  // function returns.
  static std::unique_ptr<SlowableClock> clock;
  clock = std::make_unique<SlowableClock>(ticks);
  graphics::setEngineClock(clock.get());
  setFramePassHook(framePassHook);
  std::vector<std::string> args = {"quintaver"};
  if (!arguments.empty()) {
    // The caller's arguments go behind a "--"; with none, the game gets its program name alone.
    args.push_back("--");
    args.insert(args.end(), arguments.begin(), arguments.end());
  }
  ArgumentVector argv(args);
  return runGame(argv.argc(), argv.argv());
}

}  // namespace qvtest
