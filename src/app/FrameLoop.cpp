/*
 * Runs the program's main loop and takes the program down at its end. Each pass first handles
 * system events, then the shell's own events or one queued command, and only then, if the program
 * is active and not quitting, updates lights, input and the world and draws the frame. The steps
 * talk through GameState: event handling sets the quit flag there, and the pass and the loop test
 * it. In-game mode runs the full world step, while other modes run only motion, the physics tick
 * and the sound listener.
 */
#include "app/FrameLoop.h"

#include "app/Activation.h"
#include "app/FrameDrawing.h"
#include "app/GLDisplayManager.h"
#include "app/GLFunctions.h"
#include "app/GameHandler.h"
#include "app/GameState.h"
#include "app/InputDevices.h"
#include "app/MouseLook.h"
#include "app/ShellCommands.h"
#include "app/ShellEvents.h"
#include "graphics/CameraRailer.h"
#include "graphics/GraphicsTick.h"
#include "graphics/CollisionHelper.h"
#include "graphics/LightManager.h"
#include "graphics/TextureManager.h"
#include "screens/ConsoleScreenManagers.h"
#include "sound/CDAudio.h"
#include "sound/SoundInterface.h"
#include "sound/WorldSoundFunctor.h"
#include "util/ErrorLog.h"
#include "util/GLUTFileOutputter.h"
#include "util/HandlerRegistry.h"
#include "util/NamedValueTable.h"
#include "util/Profiler.h"
#include "match/UserRecord.h"
#include "util/SlowableClock.h"
#include "util/Singleton.h"
#include "util/SingletonBase.h"
#include "vm/VmCodeManager.h"
#include "world/ProjectileManager.h"
#include "world/World.h"

#include <SDL/SDL.h>

#include <vector>

namespace {

ConsoleOpenCountdown sConsoleOpen;
PumpCounter sPumpCounter;
FramePassHook sFramePassHook = nullptr;

// Key and mouse button events are left out of the mask, so pumpSystemEvents leaves them in SDL's
// queue instead of taking them off and dropping them.
const uint32_t kPumpedEvents = SDL_ALLEVENTS & ~(SDL_EVENTMASK(SDL_KEYDOWN) | SDL_EVENTMASK(SDL_KEYUP) |
                                                 SDL_EVENTMASK(SDL_MOUSEBUTTONDOWN) |
                                                 SDL_EVENTMASK(SDL_MOUSEBUTTONUP));

void postDeferredConsoleOpen() {
  if (sConsoleOpen.tick()) ShellEvents::post(ShellEvents::kOpenConsole);
}

void updateConsoleFrame() {
  World* world = World::getInstance();
  world->projectMotion();
  world->physicsTick();
  updateSoundListener();
}

// The free look turns the camera with this frame's mouse motion before the
// keyboard is read.
void updateInput() {
  InputDevices::updateMouse();
  applyMouseSettings();
  InputDevices::updateKeyboard();
}

void updateFrame() {
  if (GameState::getMode() == GameState::kInGame) {
    updateGameFrame();
  } else {
    updateConsoleFrame();
  }
}

void beginOverdrawMeasure() {
  qvgl::glEnable(GL_STENCIL_TEST);
  qvgl::glClearStencil(0);
  qvgl::glClear(GL_STENCIL_BUFFER_BIT);
  qvgl::glStencilFunc(GL_ALWAYS, 0, 0);
  // Fragments count whether they pass the depth test or fail it, so hidden surfaces add to the
  // overdraw too. GL_INCR stops at the buffer's largest value instead of wrapping to 0.
  qvgl::glStencilOp(GL_KEEP, GL_INCR, GL_INCR);
}

void endOverdrawMeasure() {
  GLDisplayManager* display = GLDisplayManager::getInstance();
  const int w = display->getWidth();
  const int h = display->getHeight();
  if (w > 0 && h > 0) {
    std::vector<unsigned char> stencil(static_cast<size_t>(w) * static_cast<size_t>(h));
    qvgl::glReadPixels(0, 0, w, h, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    uint32_t sum = 0;
    for (unsigned char count : stencil) sum += count;
    // The mean count per pixel: a sum of 768000 over 640 by 480 pixels gives 2.5. The size check
    // above keeps the divisor from being 0.
    namedNumbers().set("overdraw", static_cast<float>(sum) / static_cast<float>(stencil.size()));
  }
  qvgl::glDisable(GL_STENCIL_TEST);
}

}  // namespace

void updateGameFrame() {
  World* world = World::getInstance();
  // A paused world skips the whole step, but the sound listener below still follows the camera.
  // Within the step, dead projectiles and objects are removed after the collisions and before
  // finalizeKinematics and outputVisibles.
  if (!world->isPaused()) {
    GLUTFileOutputter::getInstance()->newFrame();
    ErrorLog::printWarning("Updating game frame...\n");
    nextMatrixFrame();
    world->updateVMs();
    world->projectMotion();
    world->genVisibleMatrices();
    if (!GameState::isViewerMode()) world->genVisibleBoxes();
    world->collideObjects();
    ProjectileManager::getInstance()->flushDeadProjectiles();
    world->deleteDeadObjects();
    world->finalizeKinematics();
    world->outputVisibles();
    world->physicsTick();
    world->checkScenarioTimeout();
  }
  updateSoundListener();
}

void updateSoundListener() {
  SoundInterface* sound = SoundInterface::getInstance();
  WorldSoundFunctor objectPositions;
  sound->setPositionFunctor(objectPositions);
  sound->updateListener(World::getInstance()->getCamera());
}

// A count of -1 means idle, and 0 fires once and goes idle. Set to 2, the count makes two calls
// return false and the third return true.
bool ConsoleOpenCountdown::tick() {
  if (mPassesLeft == 0) {
    mPassesLeft = -1;
    return true;
  }
  if (mPassesLeft > 0) --mPassesLeft;
  return false;
}

bool PumpCounter::countCall() {
  const bool poll = mCalls % kPollInterval == 0;
  ++mCalls;
  return poll;
}

void pumpSystemEvents() {
  if (sPumpCounter.countCall()) CDAudio::getInstance()->update();
  // SDL_PeepEvents does not gather new events itself, so without this call the loop would see only
  // what is already queued.
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, kPumpedEvents) > 0) {
    if (event.type == SDL_ACTIVEEVENT) {
      if (event.active.state & SDL_APPACTIVE) {
        if (event.active.gain) {
          Activate();
        } else {
          Deactivate();
        }
      }
      if ((event.active.state & SDL_APPMOUSEFOCUS) && event.active.gain) {
        int x = 0;
        int y = 0;
        // The pointer may have moved while outside the window, so the stored position is set to
        // where it is now.
        SDL_GetMouseState(&x, &y);
        InputDevices::setMousePosition(x, y);
      }
    } else if (event.type == SDL_QUIT) {
      GameState::setQuitting(true);
    }
  }
}

// Events go first and hold the commands paused. With none waiting, and outside in-game mode, one
// command runs per pass, and its reply is posted as an event for a later pass to show.
void processQueuedEvents() {
  if (ShellEvents::hasEvents()) {
    ShellCommands::pause();
    while (ShellEvents::readyCount() >= 1) ShellEvents::processNext();
  } else if (GameState::getMode() != GameState::kInGame) {
    ShellCommands::resume();
    std::string reply = ShellCommands::processOne();
    if (!reply.empty()) ShellEvents::post(ShellEvents::kDoDisplayConsoleString, reply);
  }
}

void runFramePass() {
  int32_t& snapshotFrames = namedCounts().get("MemSnapshotFrames");
  if (snapshotFrames != 0) --snapshotFrames;
  if (ErrorLog::isEnabled('k')) ErrorLog::printString("Start of tick.");
  GameHandler::getInstance()->endPendingScenario();
  postDeferredConsoleOpen();
  pumpSystemEvents();
  GLDisplayManager* display = GLDisplayManager::getInstance();
  if (display->needsWindowReinit()) {
    pumpSystemEvents();
    display->initWindow();
  }
  processQueuedEvents();
  // Tested after the events, which can change both states. An inactive program returns here each
  // pass, so it neither updates nor draws, and the tick handlers do not run.
  if (!GameState::isActive() || GameState::isQuitting()) return;
  LightManager::updateAll();
  LightManager::assignLightsToRooms();
  updateInput();
  updateFrame();
  // Decided once, so that begin and end stay paired even if the flag changes while the frame is
  // drawn.
  const bool measure = namedFlags().get("computeOverdraw") && display->getStencilBits() != 0;
  if (measure) beginOverdrawMeasure();
  DrawFrame();
  if (measure) endOverdrawMeasure();
  GraphicsTick::getInstance()->runHandlers();
  VmCodeManager::getInstance().endTick();
}

void runFrameLoop() {
  while (!GameState::isQuitting()) {
    if (sFramePassHook != nullptr) sFramePassHook();
    // The hook may itself ask to quit, and then no further pass runs.
    if (GameState::isQuitting()) break;
    runFramePass();
  }
}

FramePassHook setFramePassHook(FramePassHook hook) {
  FramePassHook previous = sFramePassHook;
  sFramePassHook = hook;
  return previous;
}

void WinClose() {
  // The logged-in user's records are saved before anything else goes.
  UserRecord::destroyInstance();
  World::Free();
  ConsoleScreenManagers::closeConsole();
  if (GameState::getCDAudioVolume() != 0.0f) CDAudio::getInstance()->shutdown();
  // Whatever the music volume, so that the sound library's mixing thread
  // does not run on through exit.
  SoundInterface::getInstance()->shutdown();
  if (ErrorLog::isEnabled('V')) ErrorLog::printString("WinClose: calling GLD::destroyWindow(true)");
  GLDisplayManager::getInstance()->destroyWindow(true);
}

void shutDown() {
  // Textures are dropped while the window still exists, since WinClose destroys it.
  TextureManager::uncacheAll();
  // The railer is no registered single instance: its rail file closes here.
  CameraRailer::getInstance()->closeRailFile();
  VmCodeManager::getInstance().printStatistics();
  WinClose();
  SingletonBase::destroyAll();
  Profiler::getInstance()->report();
  SlowableClock::getInstance()->setPaused(true);
}
