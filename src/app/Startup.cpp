// Compiled alone: it anchors console commands that register through file-scope objects, which a batch would link into every program that uses any file of it.
#include "app/Startup.h"

#include "app/FatalErrorDisplay.h"
#include "app/FrameDrawing.h"
#include "app/FrameLoop.h"
#include "app/GameCommands.h"
#include "app/GameHandler.h"
#include "app/GLDisplayManager.h"
#include "app/GLErrors.h"
#include "app/GameState.h"
#include "app/HostInstall.h"
#include "app/InputDevices.h"
#include "app/KeyListener.h"
#include "app/QuitCommand.h"
#include "app/ShellCommands.h"
#include "app/ShellEvents.h"
#include "app/StartupValues.h"
#include "app/ViewerSetup.h"
#include "app/VmErrorReport.h"
#include "gui/MouseCursor.h"
#include "event/EventDispatcher.h"
#include "event/EventMap.h"
#include "graphics/Camera.h"
#include "graphics/CameraRailer.h"
#include "graphics/Screenshot.h"
#include "graphics/TextureManager.h"
#include "screens/ConsoleScreenManagers.h"
#include "sound/CDAudio.h"
#include "sound/CDManager.h"
#include "sound/OpenAL.h"
#include "sound/SoundInterface.h"
#include "system/SystemGeneral.h"
#include "system/SystemObject.h"
#include "util/ErrorLog.h"
#include "util/ErrorMark.h"
#include "util/NamedValueTable.h"
#include "util/RegistryMap.h"
#include "util/SlowableClock.h"
#include "util/linux/vesk_config.h"
#include "util/linux/vesk_init.h"
#include "util/linux/vesk_paths.h"
#include "vm/VirtualMachine.h"
#include "world/ResponseCurve.h"
#include "world/World.h"
#include "world/WorldCommands.h"

#include <SDL/SDL.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace {

const char* const kProductName = "quintaver";
const char* const kProductTitle = "Quintaver: The Tyvena Project";
const char* const kErrorLevelKey = "user/rodevedod/world/errorLevel";
const char* const kDebuggingKey = "user/rodevedod/world/debugging";
const char* const kUseGLScissorKey = "user/rodevedod/world/useGLScissor";
const char* const kSampleRateKey = "user/rodevedod/world/sampleRate";
const char* const kNumChannelsKey = "user/rodevedod/world/numChannels";
const char* const kCdAudioKey = "user/rodevedod/world/cdAudio";
const char* const kNoCdromKey = "user/rodevedod/world/nocdrom";
const char* const kViewAngleKey = "user/rodevedod/camera/viewangle";
// The world camera as the game starts.
constexpr int kDefaultViewAngle = 55;
constexpr float kStartAspect = 1.33f;
// The start clip distances serve the camera's constructor; buildWorldCamera replaces them with the
// world's pair, 0.1 and 100, before the camera is handed over.
constexpr float kStartNearClip = 10.0f;
constexpr float kStartFarClip = 1000.0f;
constexpr float kStartViewportWidth = 640.0f;
constexpr float kStartViewportHeight = 480.0f;
constexpr float kWorldNearClip = 0.1f;
constexpr float kWorldFarClip = 100.0f;
const char* const kDefaultErrorLevel = "e";
// Before every error line of the log file: an author greps for it.
const char* const kErrorMark = "Error: ";
const char* const kEventMapKey = "user/event/eventmap";
const char* const kDefaultEventMap = "text/eventmap1.map";
const char* const kDefaultScript = "exec text/default.cfg";
const char* const kSoundMap = "sounds/sounds.map";
const int kDefaultSampleRate = 22050;
const int kDefaultChannels = 16;
const int kArgumentOption = 1;
const char* const kVideoDriverVariable = "SDL_VIDEODRIVER";
const char* const kDummyVideoDriver = "dummy";
// Start-up's GL error checks, named as the log reports them.
const char* const kScreensBuiltCheck = "Quintaver start-up, console or viewer built";
const char* const kInputReadyCheck = "Quintaver start-up, input devices ready";

// The help text's part for the game's own options, which the utility
// library's parser does not know: they stand after "--", where its options
// end.
const char* const kGameUsage =
    "\n"
    "The game's own options come after \"--\", where the options above end:\n"
    "     [--view <model file>]   Show one model in the model viewer (also --viewer)\n"
    "     [--exec <script file>]  Run a console script once the game is running\n"
    "     [--verify]              Write the ICE system headers, then start the game\n"
    "     [--generate]            Write the ICE system headers and end\n"
    "     [--showerror]           Test the fatal error display with an error\n"
    "     [--fatalerror]          Test the fatal error display with a fatal error\n"
    "     [--assert]              Test the fatal error display with a failed assertion\n"
    "For example: quintaver -- --view models/vehicles/hoverl.cob\n"
    "             quintaver --windowed -- --exec text/myscript.cfg\n";

// One numbered error level: the text of the setting, the line logged when it is chosen and the
// filter letters it stands for.
struct Preset {
  const char* level;
  const char* line;
  const char* filter;
};

const Preset kPresets[] = {
    {"0", "Setting error level to no log output, careful!\n", ""},
    {"1", "Setting error level to log errors only (no warnings or informationals).\n", "e"},
    {"2", "Setting error level to log errors and warnings.\n", "ew"},
    {"3", "Setting error level to log errors, warnings and informationals.\n", "ewi"},
};

// A setting read as a float and truncated; the default for 0 or below.
int positiveSetting(const char* key, int fallback) {
  util::RegEntry& entry = util::RegistryMap::lookup(key);
  // Truncation comes before the range check, so 0.5 becomes 0 and gives the fallback, while
  // 22050.7 becomes 22050 and is used.
  int value = entry.exists() ? static_cast<int>(entry.getFloat()) : fallback;
  return value > 0 ? value : fallback;
}

// A flag setting read as an integer, non-zero meaning true.
bool flagSetting(const char* key, bool fallback) {
  util::RegEntry& entry = util::RegistryMap::lookup(key);
  return entry.exists() ? entry.getInt() != 0 : fallback;
}


}  // namespace

// Looks the setting up among the numbered presets and otherwise takes the text itself as the
// filter letters. So "2" gives the filter "ew" through its preset, and "ew" matches no preset but
// ends up as the same filter. The comparison is by whole text, so "2.0" is not level 2.
ErrorLevelPreset errorLevelPreset(const std::string& level) {
  for (const Preset& preset : kPresets) {
    if (level == preset.level) return {preset.line, preset.filter};
  }
  return {"Setting log-message filter to '" + level + "'", level};
}

// Sets up logging for the rest of the run. The log directory comes first so that the line
// announcing the level already has its place, and the line is printed before the new filter takes
// hold. The last three calls connect the suspend function, the error hook and the virtual
// machine's error report, so failures from here on reach the shell's own handlers.
void setErrorLevel() {
  ErrorLog::setLogDirectory(vesk_getprefsdir());
  std::string level = kDefaultErrorLevel;
  util::RegEntry& entry = util::RegistryMap::lookup(kErrorLevelKey);
  if (entry.exists()) level = entry.getString();
  ErrorLevelPreset preset = errorLevelPreset(level);
  ErrorLog::printString(preset.line);
  ErrorLog::setFilter(preset.filter);
  ErrorLog::setSuspendFunction(&displayAssert);
  ErrorLog::setErrorHook(&ignoreError);
  VirtualMachine::setErrorCallback(&reportVMError);
}

void queueConsoleScript() { ShellCommands::queue(kDefaultScript); }

namespace {

// "--view" must match exactly, while "--viewer" is accepted in any mix of upper and lower case.
bool isViewOption(const char* arg) { return std::strcmp(arg, "--view") == 0 || strcasecmp(arg, "--viewer") == 0; }

// The options that take the next argument as their value.
bool takesValue(const char* arg) { return isViewOption(arg) || std::strcmp(arg, "--exec") == 0; }

}  // namespace

// Looks ahead for --generate, because runGame must choose SDL's video driver before
// parseCommandLine acts on the option. It steps over option values just as that parser does: in
// "--exec --generate" the second word is a script name, so the answer is false. An option added to
// the parser with a value of its own must also be added to takesValue, or the two will disagree.
bool generatesHeadersOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--generate") == 0) return true;
    if (takesValue(argv[i]) && i + 1 < argc) ++i;
  }
  return false;
}

// Acts on each option as it is met, from left to right, so the effects of earlier options stand
// when a later one ends the program. Words it does not know are passed over without a message. An
// option that needs a value is ignored when it is the last argument.
void parseCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool hasNext = i + 1 < argc;
    if (std::strcmp(arg, "--verify") == 0) {
      GameState::setVerify(true);
    } else if (isViewOption(arg)) {
      if (hasNext) {
        GameState::setViewerMode(true);
        // The increment consumes the model name, so the loop does not examine it as an option.
        GameState::setViewerModelName(argv[++i]);
      }
    } else if (std::strcmp(arg, "--showerror") == 0) {
      ErrorLog::printErrorAndSuspend("Testing showError!  Hit a button to proceed...\n");
    } else if (std::strcmp(arg, "--fatalerror") == 0) {
      ErrorLog::fatalError("Testing fatalError!  Quitting...\n");
    } else if (std::strcmp(arg, "--assert") == 0) {
      ErrorLog::printError("Found /ASSERT option, testing ASSERT...");
      ErrorLog::suspend("init", 244, "0");
    } else if (std::strcmp(arg, "--generate") == 0) {
      // Writes the ICE system headers and ends; the build relies on the
      // exit code to know that all of them were written.
      ErrorLog::printError("Generating system source...\n");
      const bool written = SystemObject::getInstance().generateAllHeaders();
      SystemObject::getInstance().clearHeaderState();
      // std::exit does not return to runGame, so shutDown is not reached on this path and the log
      // is flushed here.
      ErrorLog::flush();
      std::exit(written ? 0 : kGenerateFailed);
    } else if (std::strcmp(arg, "--exec") == 0) {
      if (hasNext) {
        // Processing is paused before the script is queued, so the line waits until processing is
        // resumed. runGame has queued the default script by then, which puts this one after it.
        ShellCommands::pause();
        ShellCommands::queue(std::string("exec ") + argv[++i]);
      }
    }
  }
}

// Picks the event map's file name, the registry's entry winning over the default, and shares the
// loaded map with the game state and the dispatcher.
void loadEventMap() {
  std::string name = kDefaultEventMap;
  util::RegEntry& entry = util::RegistryMap::lookup(kEventMapKey);
  if (entry.exists()) {
    name = entry.getString();
    ErrorLog::printInfo("Found EventMap name: %s\n", name.c_str());
  }
  {
    event::EventMap map(name);
    GameState::setEventMap(map);
  }
  // The dispatcher gets the game state's map, not the local one, whose life ended with the block
  // above.
  EventDispatcher::setEventMap(GameState::getEventMap());
}

// Creates the camera at the origin and gives it to the world. The view angle comes from the
// registry when it is set there and is used without a range check; otherwise it is 55.
void buildWorldCamera() {
  int viewAngle = kDefaultViewAngle;
  util::RegEntry& entry = util::RegistryMap::lookup(kViewAngleKey);
  if (entry.exists()) viewAngle = entry.getInt();
  const math::Position origin(math::Point(0, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
  Camera camera(origin, math::Vector(0, 0, 1), static_cast<float>(viewAngle), kStartAspect, kStartNearClip,
                kStartFarClip, kStartViewportWidth, kStartViewportHeight);
  camera.setNearClip(kWorldNearClip);
  camera.setFarClip(kWorldFarClip);
  World::getInstance()->setCamera(camera);
}

// Prepares what must exist before the window opens: random seed, system headers, debug flags, key
// handling, clocks, textures, world camera and event map. runGame calls it after the command line
// is parsed, since the verify and viewer flags read here are set there.
bool initGame() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  if (GameState::isVerify()) SystemObject::getInstance().generateAllHeaders();
  // Must stay after the generation above, which is done with the header state by then; it runs in
  // a normal start as well.
  SystemObject::getInstance().clearHeaderState();
  registerDebugFlags();
  // The global keys come after the sound effects and before the GUI.
  EventDispatcher::addHandler(KeyListener::getInstance(), EventDispatcher::kPriorityInput);
  SlowableClock::getInstance()->resetClocks();
  TextureManager::init();
  buildWorldCamera();
  programStartHook();
  // An absent registry entry leaves the debugger flag off and the scissor flag on; a stored 0
  // turns either one off.
  namedFlags().set("isDebuggerPresent", flagSetting(kDebuggingKey, false));
  namedFlags().set("useGLScissor", flagSetting(kUseGLScissorKey, true));
  // The model viewer runs without the game's event map.
  if (!GameState::isViewerMode()) loadEventMap();
  return true;
}

bool openWindow() { return GLDisplayManager::getInstance()->initWindow(); }

int audioSampleRate() { return positiveSetting(kSampleRateKey, kDefaultSampleRate); }
int audioChannelCount() { return positiveSetting(kNumChannelsKey, kDefaultChannels); }

std::string soundOffMessage(const std::string& reason) {
  std::string line = "Sound is off: no audio device could be opened";
  if (!reason.empty()) line += " (" + reason + ")";
  return line + ".";
}

// Opens the sound back end and then starts the music, two steps that do not depend on each other:
// when the sound device fails, the music part below is still reached. runGame skips the whole
// function in viewer mode.
void initAudio() {
  SoundInterface* sound = SoundInterface::getInstance();
  if (sound->init(audioChannelCount(), audioSampleRate())) {
    GameState::setSoundEnabled(true);
    GameState::createSoundFX(kSoundMap);
  } else {
    // A machine without sound is not an error of the game: one line says
    // so, and the silent back end plays the rest of the run.
    const OpenAL* openal = dynamic_cast<const OpenAL*>(sound);
    // The reason is read before the silent back end takes over, while the failed one is still at
    // hand. A back end other than OpenAL makes the cast null, and the message then names no
    // reason.
    const std::string reason = openal != nullptr ? openal->getInitFailure() : std::string();
    // Written whatever the log letters, and without the error mark.
    ErrorLog::printString(soundOffMessage(reason) + "\n");
    SoundInterface::useSilentBackEnd();
  }
  float volume = 1.0f;
  util::RegEntry& cdAudio = util::RegistryMap::lookup(kCdAudioKey);
  if (cdAudio.exists()) volume = cdAudio.getFloat();
  util::RegEntry& noCdrom = util::RegistryMap::lookup(kNoCdromKey);
  // The nocdrom setting is checked last so that it overrides the stored volume: with cdAudio at
  // 0.7 and nocdrom at 1, the volume becomes 0. Only exactly 1 counts.
  if (noCdrom.exists() && noCdrom.getFloat() == 1.0f) volume = 0.0f;
  GameState::setCDAudioVolume(volume);
  // At volume 0 the music player is not even initialised; the volume has already been stored in
  // the game state.
  if (volume == 0.0f) return;
  CDAudio* music = CDAudio::getInstance();
  music->init(0);
  if (!music->isAvailable()) ErrorLog::printError("CD not found in the audio drive; no music will be played.\n");
  CDManager::getInstance()->playOpeningTrack();
}

// Runs the whole program, from registering options to shutting down, and returns its exit code.
// The order matters: options are registered before vesk_init gets the arguments, hosts are
// installed before anything draws, and the window is open before the splash screens, textures and
// input devices need it. A renderer or window that cannot be set up ends the run early with
// kStartupStopped.
int runGame(int argc, char** argv) {
  // These calls make the linker keep the units whose file-scope objects register console commands;
  // without them the commands could be missing from the program.
  anchorQuitCommand();
  anchorGameCommands();
  anchorScreenshotCommands();
  anchorCameraRailerCommands();
  anchorWorldCommands();
  vesk_setproduct(kProductName, QV_VERSION_TEXT, kProductTitle);
  vesk_registerdefaultoptions();
  vesk_registeroption("gllibrary", 'g', "Select 3D rendering library", kArgumentOption);
  vesk_init(argc, argv, kGameUsage);
  vesk_setcleanup(&SDL_Quit);
  setErrorLevel();
  errorlog::setErrorMark(kErrorMark);
  storeVersionString();
  const std::string version = namedTexts().get("version");
  if (ErrorLog::isEnabled('e')) ErrorLog::printString("Quintaver Version " + version + "\n");

  installHosts();
  // Writing the system headers needs no window: SDL's dummy video driver
  // opens none and needs no X display.
  if (generatesHeadersOnly(argc, argv)) setenv(kVideoDriverVariable, kDummyVideoDriver, 0);
  GLDisplayManager* display = GLDisplayManager::getInstance();
  display->readSettings();
  // Called for its effect alone: the first call creates the handler, and the result is not needed
  // here.
  GameHandler::getInstance();
  SystemGeneral::installHudCleanup();
  // Queued before the command line is parsed, so a script given with --exec comes behind the
  // default one and can override its settings.
  queueConsoleScript();
  parseCommandLine(argc, argv);
  if (!display->setupRenderer()) {
    ErrorLog::printError("GLDisplayManager::setupRenderer(): Unable to load GL library\n");
    return kStartupStopped;
  }
  ShellCommands::loadMessages();
  if (!initGame()) return 0;
  if (!openWindow()) return kStartupStopped;

  // The second argument grows from 0.2 to 1.0 over the following steps, so a step added between
  // them should keep the values rising.
  showSplashScreens(version, 0.2f);
  if (!GameState::isViewerMode()) initAudio();
  showSplashScreens(version, 0.4f);
  if (GameState::isViewerMode()) {
    BuildViewer();
  } else {
    ConsoleScreenManagers::openConsole();
    // The cursor object is fetched here, with the console already built, so that it exists before
    // the frame loop starts.
    MouseCursor::getInstance();
  }
  showSplashScreens(version, 0.6f);
  World* world = World::getInstance();
  world->resetClocks();
  // The viewer has no console to begin in, so its world starts running at once; the game starts in
  // console mode instead.
  if (GameState::isViewerMode()) {
    world->unpause();
  } else {
    GameState::setMode(GameState::kInConsole);
  }
  printGLErrors(kScreensBuiltCheck);
  TextureManager::cacheAll();
  showSplashScreens(version, 0.8f);
  InputDevices::init();
  InputDevices::setRelativeMouse();
  showSplashScreens(version, 0.9f);
  printGLErrors(kInputReadyCheck);
  // A second reset, because caching textures and preparing input take time that should not count
  // as world time in the first frame.
  world->resetClocks();
  showSplashScreens(version, 1.0f);

  // Returns when the game ends, and only then does the orderly shutdown run; the early returns
  // above do not pass through it.
  runFrameLoop();
  shutDown();
  return 0;
}
