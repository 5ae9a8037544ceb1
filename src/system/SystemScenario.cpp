// Compiled alone: its enter() has the name of the other handler files' helper here.
#include "system/SystemScenario.h"

#include "system/MatchHost.h"
#include "system/ShellHost.h"
#include "system/StackOpsX.h"
#include "system/SysReturnValue.h"
#include "system/SystemGeneral.h"
#include "system/SystemLayout.h"
#include "system/SystemSound.h"
#include "system/WorldLookup.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "graphics/Camera.h"
#include "graphics/Portal.h"
#include "util/Angles.h"
#include "util/Assert.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/Position.h"
#include "util/XMsg.h"
#include "vm/ICEsub.h"
#include "vm/VirtualMachine.h"
#include "wiring/MatchFacts.h"
#include "world/Arena.h"
#include "world/ComponentHolder.h"
#include "world/Door.h"
#include "world/ObjectPool.h"
#include "world/Thinking.h"
#include "world/VehicleRefusal.h"
#include "world/Visible.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

// Carries out the calls that scenario programs make through the machine's stack: a handler drops
// the receiver, pops its arguments in a fixed order, acts on the world and pushes its answer if it
// has one. Nothing is kept here between calls; the arena, the camera, the match setup and the
// named tables are looked up anew each time. Refused or failed calls still push a plain answer
// such as false, 0 or an empty value where a result is due, so the stack stays balanced and the
// program goes on. Handlers that need the calling object's ID read it before they touch the stack.
// File names from a program are checked before the arena sees them.
constexpr int kLargestTeam = 65535;
constexpr const char* kComponentSystemObjects = "PhysicalComponentSystemObject LogicalComponentSystemObject";

// Has to run before the first pop, because the value on top at entry is the receiver and would
// otherwise be taken for the first argument. The wrapper it returns works on the machine's own
// stack, so the handler's pops and its final push go through it.
StackOpsX enter(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  return ops;
}

// Can be null, so callers test the result before they use it.
Arena* currentArena() { return World::getInstance()->getArena(); }

// The match setup, or null with the built-in's line when none is installed.
MatchHost* matchFor(const char* handler) {
  MatchHost* host = MatchHost::installed();
  if (host == nullptr) ErrorLog::printError("SystemScenario::%s(): no match setup is installed.\n", handler);
  return host;
}

// A file name from a scenario; false with the built-in's line when it leads
// outside the game folder.
bool insideGameFolder(const std::string& line, const std::string& fileName) {
  if (SystemSound::isInsideGameFolder(fileName)) return true;
  ErrorLog::printError("%s: the file name %s leads outside the game folder.\n", line.c_str(), fileName.c_str());
  return false;
}

// openDoor and closeDoor: the door of the name in the current arena, or
// null after the built-in's lines.
Door* findDoor(const char* handler, const char* shortName, const std::string& name) {
  Arena* arena = currentArena();
  Door* door = nullptr;
  if (arena == nullptr) {
    ErrorLog::printError("SystemScenario::%s(): Failed to get Arena.\n", handler);
  } else {
    // Without an arena the search is skipped and door stays null, so a missing arena gives two
    // lines in the log: one for the arena, one for the door.
    door = arena->findDoor(name);
  }
  if (door == nullptr) {
    ErrorLog::printError("SystemScenario::%s: Door not found with identifier: %s\n", shortName, name.c_str());
  }
  return door;
}

// Plays the door's animation; true when one of its primitives took it.
bool playDoorAnimation(Door& door, const char* shortName, const char* animation) {
  if (door.playAnimation(animation)) return true;
  ErrorLog::printWarning("SystemScenario::%s: Animation not found.\n", shortName);
  return false;
}

}  // namespace

// True says only that the arena was asked to load the room; false means that the name was refused
// or that there is no arena.
void SystemScenario::sys_loadRoom(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string model = ops.popString();
  if (!insideGameFolder("SystemScenario::sys_loadRoom(" + model + ")", model)) {
    ops.pushBool(false);
    return;
  }
  Arena* arena = currentArena();
  if (arena == nullptr) {
    ErrorLog::printError("SystemScenario::sys_loadRoom(%s): Arena is NULL.\n", model.c_str());
    ops.pushBool(false);
    return;
  }
  ShellHost* shell = ShellHost::installed();
  // Without a shell to translate it, the model name itself serves as the room's code.
  const std::string code = shell != nullptr ? shell->getRoomLetterCode(model) : model;
  // The arena reports a room it cannot load itself; the scenario goes on.
  arena->loadRoom(model, code);
  ops.pushBool(true);
}

void SystemScenario::sys_loadScenarioVehicle(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string file = ops.popString();
  // The team comes off the stack before the slot, and both are popped before any check, so a
  // refusal leaves no argument behind.
  const int team = ops.popInt();
  const int slot = ops.popInt();
  // Only a hint in the log when that kind of line is enabled: the load goes on with team 0.
  if (team == 0 && ErrorLog::isEnabled('e')) {
    ErrorLog::printString("SystemScenario::sys_loadScenarioVehicle(" + file + ", 0, " + std::to_string(slot) +
                          "): specifying team 0 may be a mistake, since any team-local data will be looked up in the "
                          "scenario-global NamedData pool.");
  }
  // The search finds ".ice" anywhere in the name, not just at its end, so "a.ice.vmf" is refused
  // as well.
  if (file.find(".ice") != std::string::npos) {
    ErrorLog::printError(
        "SystemScenario::sys_loadScenarioVehicle(%s, %d, %d): Uh-oh!  Looks like you are trying to load an .ice "
        "file, not a .vmf.  You must fix this.\n",
        file.c_str(), team, slot);
    ops.pushInt(0);
    return;
  }
  // Built once with all three arguments, as insideGameFolder puts this text in front of its own
  // message.
  const std::string call =
      "SystemScenario::sys_loadScenarioVehicle(" + file + ", " + std::to_string(team) + ", " + std::to_string(slot) + ")";
  if (!insideGameFolder(call, file)) {
    ops.pushInt(0);
    return;
  }
  Arena* arena = currentArena();
  if (arena == nullptr) {
    ErrorLog::printError("SystemScenario::loadScenarioVehicle(%s, %d, %d): Arena is NULL.\n", file.c_str(), team,
                         slot);
    ops.pushInt(0);
    return;
  }
  // The arena's answer goes to the program unchanged; the refusals above push 0 in its place.
  ops.pushInt(arena->loadVehicle(file, team, slot));
}

void SystemScenario::sys_loadSlottedVehicle(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  // The registration names them slotNum and teamNum, but scenarios pass the
  // team first.
  const int team = ops.popInt();
  const int slot = ops.popInt();
  // Carries the answer for all the returns below, none of which pushes anything itself. It starts
  // at 0, so an empty slot or a missing arena answers 0.
  SysReturnValue<int> result(vm, 0);
  // The slots' files as the match maker handed them over at the start.
  const std::string file = World::getInstance()->getMatchLineup().slotFile(team, slot);
  // A slot without a file is an ordinary case: it answers 0 without a line in the log and without
  // the end game layout.
  if (file.empty()) return;
  ErrorLog::printInfo("SystemScenario::sys_loadSlottedVehicle(): team %d, slot %d holds vehicle %s.\n", team, slot,
                      file.c_str());
  Arena* arena = currentArena();
  if (arena == nullptr) {
    ErrorLog::printError("SystemScenario::loadSlottedVehicle(%s, %d, %d): Arena is NULL.\n", file.c_str(), team,
                         slot);
    return;
  }
  result.value = arena->loadVehicle(file, team, slot);
  // Anything but 0 counts as a loaded vehicle; the rest of the handler deals with a refusal only.
  if (result.value != 0) return;
  // Read straight after the failed load, since the call takes no argument that would say which
  // load it is asked about.
  const std::string& reason = lastVehicleRefusal();
  // The two messages differ in their key as well as their arguments: the longer one is used only
  // when there is a reason to fill in.
  const XMsg message = reason.empty() ? XMsg("CANT_LOAD_VEHICLE", xarg("name", file))
                                      : XMsg("CANT_LOAD_VEHICLE_BECAUSE", xarg("name", file), xarg("reason", reason));
  // Unlike sys_loadScenarioVehicle, which leaves a failed load to the program, a failure here also
  // brings up the end game layout with the message.
  World::getInstance()->showEndGameLayout(message.str());
}

void SystemScenario::sys_placeScenarioComponent(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  // All four arguments are popped before the component is checked, so the refusal below pushes its
  // false onto a stack already cleared of them.
  const VmData component = ops.pop();
  const float x = ops.popFloat();
  const float y = ops.popFloat();
  const float worldAngle = ops.popFloat();
  if (!component.isObject()) {
    ErrorLog::printError(
        "SystemScenario::placePositionalComponent: Couldn't find class in VM, or class isn't a "
        "PositionalComponent.\n");
    ops.pushBool(false);
    return;
  }
  // Starts as a level unit vector that setAzimuth then turns. The program gives degrees and
  // setAzimuth takes radians, so 90 goes in as about 1.5708.
  math::Vector forward(1.0f, 0.0f, 0.0f);
  forward.setAzimuth(math::degToRad(worldAngle));
  // The mount is level and at height 0: the program chooses only x, y and the angle.
  const math::Position mounted(math::Point(x, y, 0.0f), forward, math::Vector(0.0f, 0.0f, 1.0f));
  ICEsub tell(&vm, &component);
  // The position has to be on the stack before the call, as it is the argument of
  // gotMountedPosition. If it cannot be pushed the call is left out, yet the handler still answers
  // true: the answer covers only the check that component is an object.
  if (StackOpsX(tell.getStackOps()).pushPosition(mounted)) tell.call("gotMountedPosition");
  ops.pushBool(true);
}

void SystemScenario::sys_setupVehicleSelectionScreen(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string selection = ops.popString();
  MatchHost* match = matchFor("sys_setupVehicleSelectionScreen");
  if (match == nullptr) {
    ops.pushBool(false);
    return;
  }
  // The outcome is held back until the labels are updated, which happens even when the selection
  // string was not accepted.
  const bool made = match->initSlotsFromString(selection);
  MatchFacts::current().updateSlotLabels();
  ops.pushBool(made);
}

void SystemScenario::sys_authorizeComponents(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string legal = ops.popString();
  const std::string illegal = ops.popString();
  // Both lists are already off the stack here, so a missing match setup costs only its log line.
  // The handler has no result to push in either case.
  if (MatchHost* match = matchFor("sys_authorizeComponents")) {
    match->setAllowedComponents(legal);
    match->setExcludedComponents(illegal);
  }
}

void SystemScenario::sys_getScenarioComponent(VirtualMachine& vm) {
  // Taken before enter() drops the receiver, while the stack is still as the call left it.
  const ObjectID parent = SystemGeneral::callerID(vm);
  StackOpsX ops = enter(vm);
  const std::string className = ops.popString();
  // On success this leaves the new object on top of the stack. On failure an empty value is pushed
  // instead, so the program finds exactly one result either way.
  if (!vm.initWithAnySystemObject(className, kComponentSystemObjects)) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("SystemScenario::sys_getScenarioComponent(" + className + "): Couldn't allocate object");
    }
    ops.push(VmData());
    return;
  }
  // The new object stays on the stack as the result.
  const VmData component = *vm.getStackOps().top();
  ICEsub tell(&vm, &component);
  // The parent's ID is pushed first because it is the argument of the setParentObjectID call that
  // follows.
  StackOpsX(tell.getStackOps()).pushInt(parent);
  tell.call("setParentObjectID");
}

void SystemScenario::sys_sendEvent(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const VmData binding = ops.pop();
  // Starts out blank and is filled from the program's binding by bindEvent, so the binding must
  // come before the dispatch. The event is a local, so nothing may hold on to its address once
  // processSingleEvent has returned.
  Event event(0);
  SystemLayout::bindEvent(vm, binding, event);
  EventDispatcher::processSingleEvent(&event);
}

void SystemScenario::sys_getTeam(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID vehicle = ops.popInt();
  Arena* arena = currentArena();
  // The null test in the next statement answers 0 should the assertion let a missing arena pass.
  QV_ASSERT(arena);
  ops.pushInt(arena != nullptr ? arena->getTeam(vehicle) : 0);
}

void SystemScenario::sys_getTeamNamedData(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string className = ops.popString();
  const std::string objectName = ops.popString();
  const int team = ops.popInt();
  // The data comes from the arena's machine, not from the one that runs the calling program.
  VirtualMachine* pool = World::getInstance()->getArenaVM();
  if (pool == nullptr) {
    ErrorLog::printError("SystemScenario::sys_getTeamNamedData(%s, %s, %d): there is no arena machine.\n",
                         className.c_str(), objectName.c_str(), team);
    ops.push(VmData());
    return;
  }
  // Each team has a pool of its own; a number past the pools' range would
  // land in another team's pool (or the scenario's) instead.
  if (team < 0 || team > kLargestTeam) {
    ErrorLog::printError("SystemScenario::sys_getTeamNamedData(%s, %s, %d): team number outside 0 to %d.\n",
                         className.c_str(), objectName.c_str(), team, kLargestTeam);
    ops.push(VmData());
    return;
  }
  // The range check above makes this cast lossless. Without it 65536 would turn into 0 and 65537
  // into 1.
  ops.push(pool->getNamedData(static_cast<uint16_t>(team), className, objectName));
}

void SystemScenario::sys_getVehicleNamedData(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string className = ops.popString();
  const std::string objectName = ops.popString();
  const ObjectID id = ops.popInt();
  // ID 0 gets an empty value without a log line; other IDs that lead to no machine are reported
  // below.
  if (id == 0) {
    ops.push(VmData());
    return;
  }
  Thinking* thinking = findObject<Thinking>(id);
  // An unknown ID and an object without a machine both end up as a null pool and share one error
  // path.
  VirtualMachine* pool = thinking != nullptr ? thinking->getVM() : nullptr;
  if (pool == nullptr) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("SystemScenario::sys_getVehicleNamedData(" + className + ", " + objectName + ", " +
                            std::to_string(id) + "): vehicleID isn't a Thinking");
    }
    ops.push(VmData());
    return;
  }
  // Pool 0 of the vehicle's own machine, whereas sys_getTeamNamedData picks a pool of the arena's
  // machine by team number.
  ops.push(pool->getNamedData(0, className, objectName));
}

void SystemScenario::sys_openDoor(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  Door* door = findDoor("sys_openDoor", "openDoor", name);
  if (door == nullptr) {
    ops.pushBool(false);
    return;
  }
  // The room behind is drawn from now on, whether or not the door moves.
  if (Portal* portal = door->getPortal()) {
    portal->setOpen(true);
  } else {
    // A missing portal is only reported. The animation is still tried, so the answer tells whether
    // the door moved, not whether the next room can be drawn.
    ErrorLog::printError(
        "SystemScenario::sys_openDoor: No valid portal %s found for door, not able to draw next room.\n",
        name.c_str());
  }
  ops.pushBool(playDoorAnimation(*door, "openDoor", Door::kOpenAnimation));
}

void SystemScenario::sys_closeDoor(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  // The portal stays open: the door hides the room behind it once its
  // animation has finished.
  Door* door = findDoor("sys_closeDoor", "closeDoor", name);
  // The null test must stay first: it keeps a door that was not found from being dereferenced, and
  // makes the answer false.
  ops.pushBool(door != nullptr && playDoorAnimation(*door, "closeDoor", Door::kCloseAnimation));
}

void SystemScenario::sys_grantNewChassis(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string chassis = ops.popString();
  MatchHost* match = MatchHost::installed();
  if (match == nullptr) {
    ErrorLog::printError("SystemScenario::sys_grantNewChassis(): no match setup is installed.\n");
    ops.pushBool(false);
    return;
  }
  // False can thus mean a refused chassis as well as a missing match setup; only the latter is
  // logged here.
  ops.pushBool(match->grantNewChassis(chassis));
}

void SystemScenario::sys_getComponentPosition(VirtualMachine& vm) {
  // The caller has to be identified before discard() takes the receiver off the stack.
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  const VmData component = ops.pop();
  // Both error paths leave this as constructed, and it is pushed regardless, so the program gets a
  // position even when the caller cannot supply one.
  math::Position position;
  Thinking* thinking = findObject<Thinking>(id);
  if (thinking == nullptr) {
    ErrorLog::printError(
        "SystemScenario::sys_getComponentPosition(): Couldn't get component position, invalid thinking id (%d).\n", id);
  } else if (auto* holder = dynamic_cast<ComponentHolder*>(thinking)) {
    position = holder->getComponentPosition(component);
  } else {
    ErrorLog::printError("SystemScenario::sys_getComponentPosition(): Calling object must be a ComponentHolder.\n");
  }
  ops.pushPosition(position);
}

namespace {

constexpr float kTwoPi = 6.2831855f;
// Forward vectors with a shorter horizontal part count as pointing straight up or down, where a
// heading has no meaning and dividing by the length would magnify noise.
constexpr float kLevelForward = 0.0001f;
// Compared with the sum of the x and y distances between eye and lookat, not with an angle.
constexpr float kVerticalLook = 0.001f;
// Excluded itself: half of 180 degrees is 90, where the tangent that sys_getCameraFovX needs has
// no finite value.
constexpr float kFovLimit = 180.0f;
constexpr const char* kOverlayText = "drawOverlayText";
constexpr const char* kFreeLookFlag = "allowFreeLook";

// The visible object of the ID, or null after the built-in's line (none
// for ID 0, which programs use for no object).
Visible* visibleFor(ObjectID id, const char* name) {
  Visible* visible = findObject<Visible>(id);
  if (visible == nullptr && id != 0) {
    ErrorLog::printError("SystemScenario::%s(): ObjectID %d not a valid object.\n", name, id);
  }
  return visible;
}

bool finite(const math::XyzSet& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Only an exact zero vector is turned down for its length; a very short one still has a direction.
bool usableDirection(const math::Vector& v) { return finite(v) && (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f); }

// The one place where the camera is moved; apply() comes second so that it works with the new
// position.
void aimCamera(const math::Position& position) {
  Camera& camera = World::getInstance()->getCamera();
  camera.setPosition(position);
  camera.apply();
}

}  // namespace

float SystemScenario::headingDegrees(const math::Vector& forward) {
  // Just the horizontal part counts, so the pitch of the vector does not change its heading.
  const float h = std::sqrt(forward.x * forward.x + forward.y * forward.y);
  float angle = 0.0f;
  if (h >= kLevelForward) {
    const float c = forward.x / h;
    // The root is the sine without its sign, which gives an angle from 0 to pi. The max() guards
    // against rounding: c may come out slightly above 1, and the root of a negative number would
    // be NaN.
    angle = std::atan2(std::sqrt(std::max(0.0f, 1.0f - c * c)), c);
  }
  // Brings back the half turn lost with the sine's sign. For (0, -1, 0) c is 0 and the angle pi/2,
  // and 2 pi minus pi/2 gives 270 degrees; (0, 1, 0) stays at 90.
  if (forward.y < 0.0f) angle = kTwoPi - angle;
  return math::radToDeg(angle);
}

void SystemScenario::sys_getObjectPosition(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  Visible* visible = visibleFor(id, "sys_getObjectPosition");
  // A missing object answers the origin, which a program cannot tell from an object that really
  // stands there.
  ops.pushPoint(visible != nullptr ? visible->getPosition().point() : math::Point(0.0f, 0.0f, 0.0f));
}

void SystemScenario::sys_getObjectPositionAsIcePosition(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  Visible* visible = visibleFor(id, "sys_getObjectPositionAsIcePosition");
  ops.pushPosition(visible != nullptr ? visible->getPosition() : math::Position());
}

void SystemScenario::sys_setObjectPosition(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const math::Point point = ops.popPoint();
  // Answers without a log line, as 0 stands for no object.
  if (id == 0) {
    ops.pushBool(false);
    return;
  }
  Visible* visible = visibleFor(id, "sys_setObjectPosition");
  if (visible == nullptr) {
    ops.pushBool(false);
    return;
  }
  // Works on a copy of the whole position and replaces its point alone, so the object keeps its
  // orientation. Nothing moves until setPosition hands the copy back.
  math::Position position = visible->getPosition();
  position.setPoint(point);
  visible->setPosition(position);
  ops.pushBool(true);
}

void SystemScenario::sys_getObjectOrientation(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  Visible* visible = visibleFor(id, "sys_getObjectOrientation");
  // The 0 for a missing object is also the heading of one that faces along +X.
  ops.pushFloat(visible != nullptr ? headingDegrees(visible->getPosition().forward()) : 0.0f);
}

void SystemScenario::sys_setObjectOrientation(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const float degrees = ops.popFloat();
  Visible* visible = visibleFor(id, "sys_setObjectOrientation");
  if (visible == nullptr) {
    ops.pushBool(false);
    return;
  }
  math::Position position = visible->getPosition();
  // Turns a copy, as sys_setObjectPosition does, so the object stays where it is.
  position.setAzimuth(math::degToRad(degrees));
  visible->setPosition(position);
  ops.pushBool(true);
}

void SystemScenario::sys_deleteObject(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  if (id != 0) {
    if (Visible* visible = findObject<Visible>(id)) {
      // The object is only marked here, not destroyed.
      visible->markDead();
    } else {
      ErrorLog::printError("SystemScenario::sys_deleteObject(): Couldn't find object.\n");
    }
  }
  ops.pushBool(false);
}

void SystemScenario::sys_getCameraEye(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushPoint(World::getInstance()->getCamera().point());
}

void SystemScenario::sys_getCameraCenter(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushPoint(World::getInstance()->getCamera().getLookAtPoint());
}

void SystemScenario::sys_setCameraFovY(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const float fov = ops.popFloat();
  // NaN needs the isfinite() test, because both comparisons are false for it and would let it
  // through. The ends of the range, 0 and 180, are refused too.
  if (!std::isfinite(fov) || fov <= 0.0f || fov >= kFovLimit) {
    ErrorLog::printError("SystemScenario::sys_setCameraFovY(): field of view %f refused, the camera is unchanged.\n",
                         fov);
    return;
  }
  World::getInstance()->getCamera().setFovY(fov);
}

void SystemScenario::sys_getCameraFovY(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushFloat(World::getInstance()->getCamera().getFovY());
}

void SystemScenario::sys_getCameraFovX(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const Camera& camera = World::getInstance()->getCamera();
  const float halfY = math::degToRad(camera.getFovY()) / 2.0f;
  // The aspect ratio scales the tangent of the half angle, not the angle itself. With 90 degrees
  // vertically and a ratio of 1.5, tan(45) is 1, atan(1.5) is about 56.3 and the result about
  // 112.6 degrees.
  ops.pushFloat(math::radToDeg(2.0f * std::atan(std::tan(halfY) * camera.getAspectRatio())));
}

void SystemScenario::sys_getCameraAspect(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushFloat(World::getInstance()->getCamera().getAspectRatio());
}

void SystemScenario::sys_setCameraPosition(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const math::Point eye = ops.popPoint();
  const math::Point lookat = ops.popPoint();
  const math::Vector forward = lookat - eye;
  // A lookat that is not finite is caught through forward, as the subtraction carries infinity and
  // NaN over. An eye equal to lookat gives the zero vector and is refused as well.
  if (!finite(eye) || !usableDirection(forward)) {
    ErrorLog::printError(
        "SystemScenario::sys_setCameraPosition(): eye (%f,%f,%f) and lookat (%f,%f,%f) give no direction, the camera "
        "is unchanged.\n",
        eye.x, eye.y, eye.z, lookat.x, lookat.y, lookat.z);
    return;
  }
  math::Vector up(0.0f, 0.0f, 1.0f);
  // Looking along Z, the usual up vector would be parallel to the view and fix no roll, so +X
  // takes its place. An eye at (5, 5, 10) with lookat (5, 5, 0) gives a sum of 0 and comes here.
  // The camera is still moved.
  if (std::fabs(eye.x - lookat.x) + std::fabs(eye.y - lookat.y) < kVerticalLook) {
    up = math::Vector(1.0f, 0.0f, 0.0f);
    ErrorLog::printError(
        "ICE set a camera to look vertically... this can cause discontinuities... camera was at (%f,%f,%f) looking "
        "at (%f,%f,%f).\n",
        eye.x, eye.y, eye.z, lookat.x, lookat.y, lookat.z);
  }
  math::Position position = World::getInstance()->getCamera();
  position.setPoint(eye);
  position.setForward(forward);
  position.setUp(up);
  aimCamera(position);
}

void SystemScenario::sys_setupCamera(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const math::Position position = ops.popPosition();
  // The whole position comes from the program, so each part is tested before the camera changes;
  // one bad part refuses them all.
  if (!finite(position.point()) || !usableDirection(position.forward()) || !usableDirection(position.up())) {
    ErrorLog::printError(
        "SystemScenario::sys_setupCamera(): the position's point, forward or up vector is unusable, the camera is "
        "unchanged.\n");
    return;
  }
  aimCamera(position);
}

void SystemScenario::sys_showStatus(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  // Popped though unused, so that the argument does not stay on the stack.
  ops.popString();
  ErrorLog::printError("SystemScenario:::sys_showStatus() not implemented.\n");
}

void SystemScenario::sys_endScenario(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.popInt();
  ErrorLog::printError(
      "SystemScenario::sys_endScenario(): This function is no longer supported.  Use ScenarioEnd instead.\n");
}

void SystemScenario::sys_displayText(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  // Only stores the text under its key; a later call replaces it.
  namedTexts().set(kOverlayText, ops.popString());
}

void SystemScenario::sys_setFreeLook(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  namedFlags().set(kFreeLookFlag, ops.popBool());
}
