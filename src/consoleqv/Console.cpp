/*
 * Runs console mode as one singleton between the event dispatcher, the toggler, the component tree
 * and the 3D model. An event goes to the toggler first; what it leaves goes to the model, may
 * switch a mode or run a key's command, and is then passed on. Setting a mode also queues the
 * events bound to its name, so one switch can set off others through the same handler.
 */
#include "consoleqv/Console.h"

#include "assets/AssetTree.h"
#include "consoleqv/ConsoleDebug.h"
#include "consoleqv/ConsoleModel.h"
#include "consoleqv/ConsoleToggler.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "gui/ComponentTree.h"
#include "gui/DragHelper.h"
#include "gui/EngineAccess.h"
#include "gui/GuiMode.h"
#include "gui/ScreenRegion.h"
#include "util/ConsoleCommand.h"
#include "util/ErrorLog.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"

#include <set>
#include <string>
#include <strings.h>

namespace {
Console* sConsole = nullptr;

const char* const kLayoutFolder = "layouts";
const char* const kLayoutExtension = "vmf";
const char* const kLayoutBase = "layouts/ConsoleLayout.vmf";
const char* const kLayoutSystemObject = "LayoutSystemObject";
const char* const kModule = "Console";

// The screens that build on a slot's vehicle, and the one the console
// shows in their place over a match.
const char* const kBuildingModes[] = {"ComponentMode", "WiringMode"};
const char* const kVehiclesMode = "VehicleMode";

// Opened over a match on a screen that changes the vehicle, the console
// shows the vehicles instead and says why.
void leaveBuildingScreens() {
  ComponentTree* tree = ComponentTree::getInstance();
  for (const char* mode : kBuildingModes) {
    if (!tree->isModeActive(mode)) continue;
    // Queued rather than switched here, so that the change passes through handleEvent and the
    // events bound to the vehicles mode follow it.
    EventDispatcher::addEvent(Event(EvSetConsoleMode, std::string(), std::string(), 0, 0, 0, 0, 0.0f, kVehiclesMode));
    ConsoleToggler::refuseVehicleChange();
    // One refusal is enough, even if both modes were active.
    return;
  }
}
}  // namespace

Console* Console::getInstance() {
  if (sConsole != nullptr) return sConsole;
  sConsole = new Console;
  // The layouts run with the console in place, so that their mode
  // bindings reach it and no second one is made.
  if (!loadFromBSLICE()) {
    ErrorLog::printError("Console::Console(): loadFromBSLICE failed...correct filename?\n");
    ErrorLog::suspend("Console", __LINE__, "false");
  }
  return sConsole;
}

// The dispatcher was given a bare pointer in the constructor, so it must let go before the delete.
// With the pointer null again, a later getInstance builds a new console and reruns the layouts.
void Console::destroyInstance() {
  if (sConsole == nullptr) return;
  EventDispatcher::removeHandler(sConsole);
  delete sConsole;
  sConsole = nullptr;
}

bool Console::exists() { return sConsole != nullptr; }

Console::Console() : mToggler(std::make_unique<ConsoleToggler>(kFadeTime, kPauseTime)) {
  ComponentTree::getInstance();
  EventDispatcher::addHandler(this, EventDispatcher::kPriorityScreens);
}

Console::~Console() { mModeEvents.clear(); }

void Console::addModeEvent(const std::string& modeName, const Event& event) {
  mModeEvents[modeName].push_back(event);
}

// Null when nothing was bound to the name. The pointer leads into the map, and addModeEvent can
// still change the list behind it.
const std::vector<Event>* Console::modeEvents(const std::string& modeName) const {
  auto found = mModeEvents.find(modeName);
  return found != mModeEvents.end() ? &found->second : nullptr;
}

bool Console::handleEvent(Event& event) {
  if (mToggler->handleEvent(event)) {
    if (event.type == EvOpenConsole && mToggler->isOverMatch()) leaveBuildingScreens();
    return true;
  }
  // The answer is ignored. If the model has not been used yet, this call also loads its file.
  ConsoleModel::getInstance()->handleEvent(event);
  switch (event.type) {
    case EvSetConsoleMode: {
      ComponentTree::getInstance()->setActiveMode(event.s);
      // A copy: a queued event may bind more under the same name.
      const std::vector<Event>* bound = modeEvents(event.s);
      if (bound != nullptr) {
        const std::vector<Event> events = *bound;
        for (const Event& queued : events) EventDispatcher::addEvent(queued);
      }
      break;
    }
    case EvSetConsoleModeInactive:
      ComponentTree::getInstance()->setInactiveMode(event.s);
      break;
    case EvKeyPress:
      ConsoleCommand::executeKeyBinding(static_cast<unsigned>(event.i));
      break;
    default:
      break;
  }
  return false;
}

bool Console::loadFromBSLICE() {
  std::set<std::string> paths;
  AssetTree::getInstance()->findMatchingFiles(kLayoutFolder, kLayoutExtension, paths);
  bool result = false;
  for (const std::string& path : paths) {
    // The search finds the base class too. Case is ignored, so "Layouts/consolelayout.VMF" would
    // be skipped as well.
    if (strcasecmp(path.c_str(), kLayoutBase) == 0) continue;
    TempVm temp;
    VirtualMachine* vm = temp.getVM();
    result = vm != nullptr && vm->loadVMF(path, false, kLayoutSystemObject);
    if (!result) ErrorLog::printErrorAndSuspend("Console::loadFromBSLICE(): Couldn't load layout from %s.\n", path.c_str());
  }
  // Turned on once, after the last layout has run, whether or not they all loaded.
  ComponentTree::getInstance()->enableModeNotifications();
  return result;
}

void Console::setOpenFraction(float fraction, bool consoleRootOnly) {
  mOpenFraction = fraction;
  ComponentTree* tree = ComponentTree::getInstance();
  // Without a root of that name, the narrow form fades no region; the fraction is still stored and
  // the debug tree still follows it.
  if (!consoleRootOnly) {
    tree->setAlpha(fraction);
  } else if (ScreenRegion* root = tree->regionWithName(ConsoleToggler::kLayoutRoot)) {
    root->setAlpha(fraction);
  }
  setHierarchyAlpha(fraction);
}

// draw() steps the toggler itself, so a frame that calls both would step it twice.
void Console::stepOverMatch() {
  if (mToggler->isOverMatch()) mToggler->update();
}

bool Console::isOverMatch() const { return mToggler->isOverMatch(); }

void Console::draw() {
  ++mFrames;
  mToggler->update();
  ConsoleModel::getInstance()->draw();
  // GL keeps an error until it is read, so checking after each step ties it to the step just
  // drawn.
  checkStep(__LINE__);
  ComponentTree::getInstance()->draw();
  checkStep(__LINE__);
  drawDragCursor();
  checkStep(__LINE__);
  drawConsoleHierarchy();
  checkStep(__LINE__);
}

Console::DragCursorDrawer Console::sDragCursorDrawer = nullptr;

Console::DragCursorDrawer Console::setDragCursorDrawer(DragCursorDrawer drawer) {
  const DragCursorDrawer replaced = sDragCursorDrawer;
  sDragCursorDrawer = drawer;
  return replaced;
}

void Console::drawDragCursor() {
  // Leaves before GUI mode is entered, so that entering and leaving stay paired.
  if (sDragCursorDrawer == nullptr || !DragHelper::getInstance()->isDragging()) return;
  enterGuiMode();
  sDragCursorDrawer();
  leaveGuiMode();
}

void Console::checkStep(int line) { gui::checkGLErrors(kModule + std::string(" line ") + std::to_string(line)); }
