/*
 * Gives scripts their way into the engine: the sys_ functions pop arguments from the calling
 * machine's stack, do one job on the world, the log, the timers or the HUD, and push an answer
 * where they have one. The receiver of the call lies above the arguments, so enter() drops it
 * first; a function that needs the calling object or its machine must read them from the receiver
 * before that. Register and unregister built-ins share one helper with a flag. HUD messages are
 * the state kept here, in a table from script IDs to host lines that a handler in the world's
 * registry empties.
 */
#include "system/SystemGeneral.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "system/ShellHost.h"
#include "system/StackOpsX.h"
#include "system/WorldLookup.h"
#include "util/Assert.h"
#include "util/Color.h"
#include "util/ErrorLog.h"
#include "util/HandlerRegistry.h"
#include "util/Profanity.h"
#include "util/StringUtil.h"
#include "vm/VirtualMachine.h"
#include "vm/VmData.h"
#include "world/Arena.h"
#include "world/Collision1Map.h"
#include "world/Collision2Map.h"
#include "world/MachineOwner.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/Thinking.h"
#include "world/TimerHandlerList.h"
#include "world/Visible.h"
#include "world/World.h"

#include <map>
#include <sstream>

namespace {

// The log letter of the scripts' own lines.
constexpr char kScriptLetter = 'z';
// Playback modes of the keyframe player; any other asks for the first.
constexpr int kPlayOnce = 0;
constexpr int kLoop = 1;
constexpr int kPingPong = 2;
// The colour that deletes a HUD message.
constexpr int kDeleteColor = -1;
// displayString's answers besides a new ID.
constexpr int kUnknownMessage = -1;
// Answers a successful change or delete. A create that got no HUD line answers 0 as well, so a
// script tells the two apart by the ID it passed in.
constexpr int kDone = 0;

// The HUD messages a script made, by the ID it was given. A deleted
// message leaves the table at once, so that its ID never reaches a removed
// line again.
class HudMessageTable {
public:
  // The new message's ID, or 0 when the HUD has no free line.
  int add(const std::string& text, const Color& color) {
    // Without a host the line stays 0, which counts as no free line, so nothing enters the table
    // that the HUD did not take.
    ShellHost* host = ShellHost::installed();
    const ShellHost::HudLine line = host != nullptr ? host->addHudLine(text, color) : 0;
    if (line == 0) return 0;
    // IDs count up from 1 and go on counting after clear(), which leaves mLastID alone: once
    // messages 1 and 2 are cleared, the next one is 3. An ID a script kept from before the
    // clearing therefore misses the table instead of hitting a newer message.
    const int id = ++mLastID;
    mLines[id] = line;
    return id;
  }
  // The answer says whether the ID is known, not whether something was drawn: with no host
  // installed a known ID still gives true.
  bool change(int id, const std::string& text, const Color& color) {
    auto found = mLines.find(id);
    if (found == mLines.end()) return false;
    if (ShellHost* host = ShellHost::installed()) host->changeHudLine(found->second, text, color);
    return true;
  }
  bool remove(int id) {
    auto found = mLines.find(id);
    if (found == mLines.end()) return false;
    // The line is read through the iterator, so the host call has to come before the erase, which
    // makes the iterator invalid.
    if (ShellHost* host = ShellHost::installed()) host->removeHudLine(found->second);
    mLines.erase(found);
    return true;
  }
  void clear() {
    ShellHost* host = ShellHost::installed();
    for (const auto& entry : mLines) {
      if (host != nullptr) host->removeHudLine(entry.second);
    }
    // Emptied with or without a host, so that no old ID stays valid.
    mLines.clear();
  }
  int size() const { return static_cast<int>(mLines.size()); }

private:
  // Script ID to the host's line. A stored line is never 0, because add() returns before storing
  // one.
  std::map<int, ShellHost::HudLine> mLines;
  int mLastID = 0;
};

// Built on the first call, so the table is ready for use whatever the order in which static
// objects of other files are set up.
HudMessageTable& hudMessages() {
  static HudMessageTable table;
  return table;
}

// Empties the HUD message table at the start and end of every scenario run.
class CleanupHudMessages : public HandlerRegistry::Handler {
public:
  void run() override { hudMessages().clear(); }
};

// The registry is given only this object's address, so the object has to be a lasting one and not
// a local of installHudCleanup().
CleanupHudMessages gCleanupHudMessages;

// Drops the receiver and returns the view from which the arguments are popped in order. Afterwards
// the first argument is on top, so callerID() and top()->getVM() would look at the wrong entry;
// call them before this.
StackOpsX enter(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  return ops;
}

// Both number built-ins end here. The number travels as a double, which holds each 32-bit int
// exactly, so the way back to an integer loses nothing.
void printNumberToLog(const std::string& text, double number, bool isInteger) {
  if (!ErrorLog::isEnabled(kScriptLetter)) return;
  std::ostringstream line;
  line << text << ": ";
  if (isInteger) {
    // Printed as a double, a large integer would be cut to the stream's six digits: 1234567 would
    // read 1.23457e+06.
    line << static_cast<long long>(number);
  } else {
    line << number;
  }
  line << "\n";
  ErrorLog::printString(line.str());
}

// A named handler type's list, or null for a type without one.
HandlerList* namedList(Visible& visible, const std::string& type) {
  // The comparison is exact, so the caller has to pass the type in lower case, as namedHandler()
  // does.
  if (type == "damage") return &visible.getDamageHandlers();
  if (type == "death") return &visible.getDeathHandlers();
  if (type == "radar") return &visible.getRadarHandlers();
  return nullptr;
}

// Serves registering and unregistering. The type is matched in any case, so "Damage" reaches the
// damage list; an ID of 0 or an unknown type ends the call without a report.
void namedHandler(VirtualMachine& vm, bool registering) {
  StackOpsX ops = enter(vm);
  const std::string type = ops.popString();
  const ObjectID parentID = ops.popInt();
  // All three arguments come off before the first return, so that no early way out leaves one
  // behind on the stack.
  const VmData handler = ops.pop();
  if (parentID == 0) return;
  std::string lower = type;
  toLowerCase(lower);
  const char* builtin = registering ? "sys_registerNamedHandler" : "sys_unregisterNamedHandler";
  const bool update = lower == "update";
  if (!update && lower != "damage" && lower != "death" && lower != "radar") return;
  Visible* visible = SystemGeneral::getVisible(parentID, std::string("SystemGeneral::") + builtin + "(" + lower + ")");
  if (update) {
    ErrorLog::printError("SystemGeneral::%s(update): Function not implemented.\n", builtin);
    return;
  }
  if (visible == nullptr) return;
  // This can't be null: a type that namedList() doesn't know has returned above.
  HandlerList* list = namedList(*visible, lower);
  if (registering) {
    list->addHandler(handler);
  } else {
    list->removeHandler(handler);
  }
}

// Works on the calling object, so the script passes just the handler. The object has to be a
// Thinking; for another one the handler is dropped with an error line, and the script gets no
// answer.
void updateHandler(VirtualMachine& vm, bool registering) {
  // Has to be read while the receiver is still on top of the stack.
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops = enter(vm);
  const VmData handler = ops.pop();
  if (Thinking* thinking = findObject<Thinking>(id)) {
    if (registering) {
      thinking->addUpdateHandler(handler);
    } else {
      thinking->removeUpdateHandler(handler);
    }
  } else {
    if (registering) {
      ErrorLog::printError(
          "SystemGeneral::sys_registerUpdateHandler: GetThinking(%d) failed.  Couldn't add update handler.\n", id);
    } else {
      ErrorLog::printError(
          "SystemGeneral::sys_unregisterUpdateHandler: GetThinking(%d) failed.  Couldn't remove update handler.\n",
          id);
    }
  }
}

// The ID goes to the map as it was popped: unlike the named handlers, this neither looks the
// object up nor turns away 0.
void collisionHandler(VirtualMachine& vm, bool registering) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const VmData handler = ops.pop();
  if (registering) {
    Collision1Map::getInstance()->registerHandler(id, handler);
  } else {
    Collision1Map::getInstance()->unregisterHandler(id, handler);
  }
}

void collision2Handler(VirtualMachine& vm, bool registering) {
  StackOpsX ops = enter(vm);
  const ObjectID first = ops.popInt();
  const ObjectID second = ops.popInt();
  const VmData handler = ops.pop();
  // A pair needs two IDs. The handler has been popped by now, so leaving here keeps the stack in
  // order.
  if (first == 0 || second == 0) return;
  if (registering) {
    Collision2Map::getInstance()->registerHandler(first, second, handler);
  } else {
    Collision2Map::getInstance()->unregisterHandler(first, second, handler);
  }
}

// The calling object as a moving one, or null with the built-in's line.
Moving* callingMoving(ObjectID id, const char* builtin) {
  // The built-ins that call this push a zero vector when it returns null, so the script finds a
  // value on the stack either way.
  Moving* moving = findObject<Moving>(id);
  if (moving == nullptr) ErrorLog::printError("SystemGeneral::%s(): ObjectID %d not a valid object.\n", builtin, id);
  return moving;
}

}  // namespace

ObjectID SystemGeneral::callerID(VirtualMachine& vm) {
  // Looks at the receiver without popping it, which is why this works only before enter().
  VirtualMachine* owner = vm.getStackOps().top()->getVM();
  return owner != nullptr ? MachineOwner::idOf(*owner) : 0;
}

Visible* SystemGeneral::getVisible(ObjectID id, const std::string& caller) {
  Visible* visible = findObject<Visible>(id);
  if (visible == nullptr) ErrorLog::printError("SystemGeneral::getVisible(): Invalid objectID: %s", caller.c_str());
  return visible;
}

void SystemGeneral::installHudCleanup() { World::getInstance()->getHandlerRegistry().addHandler(&gCleanupHudMessages); }

int SystemGeneral::hudMessageCount() { return hudMessages().size(); }

void SystemGeneral::sys_display(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string text = ops.popString();
  const int colorIndex = ops.popInt();
  const Event shown(EvDoDisplayConsoleString, "", "", 0, 0, 0, colorIndex, 0.0f, text, 0, Event::kNoTime);
  EventDispatcher::addEvent(shown);
  // The console's results go to the log as well, under the scripts' own
  // letter: an author reads a headless run's results there. The match's
  // message log gets them too.
  if (ErrorLog::isEnabled(kScriptLetter)) ErrorLog::printString("results: " + text + "\n");
  if (ShellHost* host = ShellHost::installed()) host->logMessage("results: " + text);
}

void SystemGeneral::sys_printToLog(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string text = ops.popString();
  if (ErrorLog::isEnabled(kScriptLetter)) ErrorLog::printString(text + "\n");
}

void SystemGeneral::sys_printFloatToLog(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string text = ops.popString();
  const float number = ops.popFloat();
  printNumberToLog(text, static_cast<double>(number), false);
}

void SystemGeneral::sys_printIntToLog(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string text = ops.popString();
  const int number = ops.popInt();
  printNumberToLog(text, number, true);
}

void SystemGeneral::sys_getAllocatedHeapSize(VirtualMachine& vm) {
  // Taken from the receiver before enter() drops it: the size reported is that of the machine that
  // owns the receiver, or 0 when it has none.
  VirtualMachine* caller = vm.getStackOps().top()->getVM();
  StackOpsX ops = enter(vm);
  ops.pushInt(caller != nullptr ? caller->getHeap().getAllocatedSize() : 0);
}

void SystemGeneral::sys_getAllocatedPoolSize(VirtualMachine& vm) {
  VirtualMachine* caller = vm.getStackOps().top()->getVM();
  StackOpsX ops = enter(vm);
  ops.pushInt(caller != nullptr ? caller->getHeap().getPoolSize() : 0);
}

void SystemGeneral::sys_registerUpdateHandler(VirtualMachine& vm) { updateHandler(vm, true); }

void SystemGeneral::sys_unregisterUpdateHandler(VirtualMachine& vm) { updateHandler(vm, false); }

// Pops the handler, the time and the repeat flag, in that order. The number pushed is the timer ID
// that sys_pauseTimer and sys_unregisterTimerHandler expect.
void SystemGeneral::sys_registerTimerHandler(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const VmData handler = ops.pop();
  const float deltaT = ops.popFloat();
  const bool repeat = ops.popBool();
  ops.pushInt(TimerHandlerList::getInstance()->addHandler(handler, deltaT, repeat));
}

void SystemGeneral::sys_pauseTimer(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int timerID = ops.popInt();
  const bool pause = ops.popBool();
  ops.pushBool(TimerHandlerList::getInstance()->pauseTimer(timerID, pause));
}

void SystemGeneral::sys_unregisterTimerHandler(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int timerID = ops.popInt();
  ops.pushBool(TimerHandlerList::getInstance()->removeHandler(timerID));
}

void SystemGeneral::sys_registerCollisionHandler(VirtualMachine& vm) { collisionHandler(vm, true); }

void SystemGeneral::sys_unregisterCollisionHandler(VirtualMachine& vm) { collisionHandler(vm, false); }

void SystemGeneral::sys_registerNamedHandler(VirtualMachine& vm) { namedHandler(vm, true); }

void SystemGeneral::sys_unregisterNamedHandler(VirtualMachine& vm) { namedHandler(vm, false); }

void SystemGeneral::sys_registerCollision2Handler(VirtualMachine& vm) { collision2Handler(vm, true); }

void SystemGeneral::sys_unregisterCollision2Handler(VirtualMachine& vm) { collision2Handler(vm, false); }

// One built-in for three jobs, chosen by ID and colour. ID 0 makes a message and answers its new
// ID, a known ID with colour -1 deletes the message, and a known ID with another colour rewrites
// it. If a new message got ID 1, a call with 1 and -1 answers 0; the same call again answers -1,
// because the entry is gone.
void SystemGeneral::sys_displayString(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int id = ops.popInt();
  // Filtered before the job is chosen, so new and changed texts both go through the filter. The
  // text must be popped even for a delete, since the colour lies beneath it.
  const std::string message = Profanity::getInstance()->filter(ops.popString());
  const int color = ops.popInt();
  int result = kUnknownMessage;
  // The ID is tested before the colour, so the delete colour has its special meaning only together
  // with an ID other than 0.
  if (id == 0) {
    result = hudMessages().add(message, Color(color));
  } else if (color == kDeleteColor) {
    if (hudMessages().remove(id)) result = kDone;
  } else if (hudMessages().change(id, message, Color(color))) {
    result = kDone;
  }
  ops.pushInt(result);
}

void SystemGeneral::sys_getObjectAbsolutePosition(VirtualMachine& vm) {
  const ObjectID id = callerID(vm);
  StackOpsX ops = enter(vm);
  // Pushed as constructed when the caller has no visible object, so the script gets a position in
  // either case.
  math::Position position;
  if (Visible* visible = findObject<Visible>(id)) {
    position = visible->getAbsolutePosition();
  } else {
    ErrorLog::printError("SystemGeneral::sys_getObjectAbsolutePosition(): ObjectID %d not a valid object.\n", id);
  }
  ops.pushPosition(position);
}

void SystemGeneral::sys_getObjectLinearVelocity(VirtualMachine& vm) {
  const ObjectID id = callerID(vm);
  StackOpsX ops = enter(vm);
  Moving* moving = callingMoving(id, "sys_getObjectLinearVelocity");
  ops.pushVector(moving != nullptr ? moving->getVelocity() : math::Vector(0.0f, 0.0f, 0.0f));
}

// Unlike the velocity getters, this takes the object's ID as an argument, so a script can set the
// velocity of an object other than its own.
void SystemGeneral::sys_setObjectLinearVelocity(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const math::Vector velocity = ops.popVector();
  if (Moving* moving = findObject<Moving>(id)) {
    moving->setVelocity(velocity);
    ops.pushBool(true);
  } else {
    ErrorLog::printError("SystemGeneral::sys_setObjectLinearVelocity(): Couldn't find moving with id.\n");
    ops.pushBool(false);
  }
}

void SystemGeneral::sys_getObjectLinearVelocityAt(VirtualMachine& vm) {
  const ObjectID id = callerID(vm);
  StackOpsX ops = enter(vm);
  const math::Point point = ops.popPoint();
  Moving* moving = callingMoving(id, "sys_getObjectLinearVelocityAt");
  ops.pushVector(moving != nullptr ? moving->getPointVelocity(point) : math::Vector(0.0f, 0.0f, 0.0f));
}

void SystemGeneral::sys_highlightObject(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const int color = ops.popInt();
  if (id != 0) {
    // Drawn at once, for this frame only: primitives, collision area and
    // the outline box of the debug view.
    if (Visible* visible = findObject<Visible>(id)) {
      visible->debugDraw();
    } else if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("SystemGeneral::sys_highlightObject(" + std::to_string(id) + ", " +
                            std::to_string(color) + "): couldn't find object\n");
    }
  }
  ops.pushBool(false);
}

void SystemGeneral::sys_getGlobalProperty(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  std::string value;
  World::getInstance()->getGlobalProperty(name, value);
  ops.pushString(value);
}

void SystemGeneral::sys_setGlobalProperty(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  const std::string value = ops.popString();
  World::getInstance()->setGlobalProperty(name, value);
}

// The scope picks the machine and the key. Above 0 it is the caller's own machine with key 0, at 0
// the arena's machine with key 0, and below 0 the arena's machine with the calling object's team
// as the key. For an object on team 2, scope -1 reads key 2 in the arena's machine, scope 1 reads
// key 0 in its own.
void SystemGeneral::sys_getNamedData(VirtualMachine& vm) {
  const ObjectID id = callerID(vm);
  VirtualMachine* caller = vm.getStackOps().top()->getVM();
  StackOpsX ops = enter(vm);
  const std::string className = ops.popString();
  const std::string objectName = ops.popString();
  const int scope = ops.popInt();
  World* world = World::getInstance();
  VirtualMachine* pool = caller;
  uint16_t key = 0;
  if (scope <= 0) {
    // The arena's machine holds the shared pools and its team table gives
    // the key; without an arena nothing is read through it.
    Arena* arena = world->getArena();
    QV_ASSERT(arena);
    pool = arena != nullptr ? world->getArenaVM() : nullptr;
    if (arena != nullptr && scope < 0) key = static_cast<uint16_t>(arena->getTeam(id));
  }
  // Without a machine a default value is pushed, so each path leaves exactly one entry for the
  // script.
  ops.push(pool != nullptr ? pool->getNamedData(key, className, objectName) : VmData());
}

void SystemGeneral::sys_playAnimation(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const std::string name = ops.popString();
  const int requested = ops.popInt();
  bool result = false;
  if (Visible* visible = findObject<Visible>(id)) {
    // Set before playAnimation(), so that the mode is in place when the animation starts. A
    // request of 7, for example, falls back to kPlayOnce.
    visible->setAnimationMode(requested == kLoop || requested == kPingPong ? requested : kPlayOnce);
    result = visible->playAnimation(name);
    if (!result) ErrorLog::printError("SystemGeneral::sys_playAnimation(%s): Couldn't play animation.\n", name.c_str());
  } else {
    ErrorLog::printError("SystemGeneral::sys_playAnimation(%s): No Visible associated with this VM.\n", name.c_str());
  }
  ops.pushBool(result);
}

// False means either that there is no such object or that the animation did not just finish; only
// the first case leaves an error line.
void SystemGeneral::sys_animationJustFinished(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const std::string name = ops.popString();
  bool result = false;
  if (Visible* visible = findObject<Visible>(id)) {
    result = visible->animationJustFinished(name);
  } else {
    ErrorLog::printError("SystemGeneral::animationJustFinished(): Couldn't get visible.\n");
  }
  ops.pushBool(result);
}
