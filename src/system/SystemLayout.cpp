// Compiled alone: its enter() has the name of the other handler files' helper here.
#include "system/SystemLayout.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "system/BuiltinRegistration.h"
#include "system/LayoutHost.h"
#include "system/StackOpsX.h"
#include "util/Color.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/TraceBack.h"
#include "vm/ICEfunc.h"
#include "vm/VirtualMachine.h"
#include "vm/VmData.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The angles a range may span, in degrees.
constexpr float kRangeLimit = 360.0f;

// The host, or null with the built-in's line when none is installed.
LayoutHost* hostFor(const char* handler) {
  // Asked for on each call and not kept, so a host installed later is found. The built-ins call
  // this after popping their arguments, so they can return on null without leaving any on the
  // stack.
  LayoutHost* host = LayoutHost::installed();
  if (host == nullptr) ErrorLog::printError("SystemLayout::%s(): no GUI is installed.\n", handler);
  return host;
}

// The receiver goes first, as in every built-in.
StackOpsX enter(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  return ops;
}

// The order is x, z, width, height, and the script's call has to supply them that way. They arrive
// as ints although the box holds floats.
LayoutHost::Box popBox(StackOpsX& ops) {
  LayoutHost::Box box;
  box.x = static_cast<float>(ops.popInt());
  box.z = static_cast<float>(ops.popInt());
  box.width = static_cast<float>(ops.popInt());
  box.height = static_cast<float>(ops.popInt());
  return box;
}

// Each channel is popped into a variable of its own because C++ doesn't fix the order in which
// call arguments are evaluated: with the pops inside the Color call, red and blue could change
// places.
Color popColor(StackOpsX& ops) {
  const int red = ops.popInt();
  const int green = ops.popInt();
  const int blue = ops.popInt();
  return Color(red, green, blue);
}

// Takes four ints where popColor() takes three. Using the wrong one of the two in a built-in
// shifts each argument popped after the colour.
Color popColorWithAlpha(StackOpsX& ops) {
  const int red = ops.popInt();
  const int green = ops.popInt();
  const int blue = ops.popInt();
  const int alpha = ops.popInt();
  return Color(red, green, blue, alpha);
}

// Five floats, in the order minimum, maximum, start, increment, snap. Nothing is checked here;
// sys_createVCRange tests the limits itself.
LayoutHost::ValueRange popRange(StackOpsX& ops) {
  LayoutHost::ValueRange range;
  range.minVal = ops.popFloat();
  range.maxVal = ops.popFloat();
  range.startVal = ops.popFloat();
  range.incVal = ops.popFloat();
  range.snapValue = ops.popFloat();
  return range;
}

// The name and box every plain create built-in starts with.
struct Placed {
  std::string name;
  // The ornamentation built-ins read the same four numbers as two points, with width and height
  // holding the second x and z.
  LayoutHost::Box box;
};

Placed popPlaced(StackOpsX& ops) {
  Placed placed;
  placed.name = ops.popString();
  placed.box = popBox(ops);
  return placed;
}

void internalCreateRoot(VirtualMachine& vm, bool mouseRoot) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  LayoutHost* host = hostFor("internalCreateRoot");
  if (host == nullptr) return;
  // Asked before createRoot(), since afterwards a name that was taken before could no longer be
  // told from one that was just made.
  const bool taken = host->hasRoot(name);
  if (taken) {
    ErrorLog::printErrorAndSuspend("SystemLayout::internalCreateRoot(): Root with name %s already exists!\n",
                                   name.c_str());
  }
  // The cursor moves to the tree's current root either way.
  const bool made = host->createRoot(name, mouseRoot);
  // A free name the tree would not take is not a taken one.
  if (!taken && !made) ErrorLog::suspend("SystemLayout", __LINE__, "success");
}

// Names the widget being built on the trace stack, so that a report raised
// while it is made says which one it was.
class GenericStringTrace : public TraceBack {
public:
  // The text is put together at once and owned by the object, so print() doesn't depend on the two
  // arguments still being alive. Builtin "a" and name "b" print as a(b).
  GenericStringTrace(const char* builtin, const std::string& name) : mText(std::string(builtin) + "(" + name + ")") {}
  std::ostream& print(std::ostream& out) const override { return out << mText; }

private:
  std::string mText;
};

// A slot's team or number: its leading decimal digits, 0 when there are
// none; a number too large for an int stops at the largest one.
int readSlotNumber(const std::string& text) {
  // Reading stops at the first character that is not a digit: "12b" gives 12, while "b12" and "-3"
  // give 0.
  long long value = 0;
  for (char c : text) {
    // The cast is needed because isdigit is undefined for negative values, and a char outside
    // ASCII can be negative.
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    // Cut off at each digit and not just at the end: value is at most INT32_MAX before the step,
    // so ten times that plus 9 fits a long long however long the text is.
    value = std::min<long long>(value * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int>(value);
}

// Calls the binding's get function; a failed call leaves the default and
// clears ok.
template <class T>
T read(VirtualMachine& vm, const VmData& binding, const char* method, bool& ok) {
  // The flag is cleared on failure but not set on success, so a row of reads can share one and a
  // single failure is still seen at the end.
  ICEfunc<T> call(&vm, &binding, method);
  if (!call.succeeded()) ok = false;
  return call.getResult();
}

// bindPreEvent and bindPostEvent: the component must exist before the
// binding is read.
void bindComponentEvent(VirtualMachine& vm, const char* handler,
                        void (LayoutHost::*bind)(const std::string&, int, const Event&)) {
  // Pushes one answer on each path: false without a GUI or without the component, true once the
  // bind function has been called.
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  const VmData binding = ops.pop();
  LayoutHost* host = hostFor(handler);
  if (host == nullptr) {
    ops.pushBool(false);
    return;
  }
  if (!host->hasComponent(name)) {
    ErrorLog::printError("SystemLayout::%s(): Source component %s not found!\n", handler, name.c_str());
    ops.pushBool(false);
    return;
  }
  // The 0 is a placeholder that bindEvent() overwrites with the type it looks up.
  Event event(0);
  // Two event types are in play: trigger comes from the binding's source event name, while event
  // carries the type and data of the event to be sent.
  const int trigger = SystemLayout::bindEvent(vm, binding, event);
  (host->*bind)(name, trigger, event);
  ops.pushBool(true);
}

// The name the built-in is registered under.
const char* registeredName(SystemFunctionHandler handler) {
  // Finds the entry by comparing function pointers, so messages can name a built-in without each
  // one repeating its own name. A handler not in the list gives an empty string and not null, so
  // the result can go straight into a format or a string.
  const BuiltinRegistration* list = BuiltinRegistration::list();
  for (std::size_t i = 0; i < BuiltinRegistration::kCount; ++i) {
    if (list[i].handler == handler) return list[i].name;
  }
  return "";
}

}  // namespace

// The type of the target picks the overload and with it the number of stack entries taken: one for
// a string, int, bool or float, four for a box, three for a colour, five for a value range. None
// of them drops the receiver, so dropReceiver() has to come first.
void SystemLayout::pop(VirtualMachine& vm, std::string& value) { value = vm.getStackOps().popString(); }
void SystemLayout::pop(VirtualMachine& vm, int& value) { value = vm.getStackOps().popInt(); }
void SystemLayout::pop(VirtualMachine& vm, bool& value) { value = vm.getStackOps().popBool(); }
void SystemLayout::pop(VirtualMachine& vm, float& value) { value = vm.getStackOps().popFloat(); }

void SystemLayout::pop(VirtualMachine& vm, LayoutHost::Box& value) {
  StackOpsX ops(vm.getStackOps());
  value = popBox(ops);
}

// Reads red, green and blue only; an alpha value would stay on the stack.
void SystemLayout::pop(VirtualMachine& vm, Color& value) {
  StackOpsX ops(vm.getStackOps());
  value = popColor(ops);
}

void SystemLayout::pop(VirtualMachine& vm, LayoutHost::ValueRange& value) {
  StackOpsX ops(vm.getStackOps());
  value = popRange(ops);
}

// Called for its effect on the stack alone; the view that enter() returns is not needed.
void SystemLayout::dropReceiver(VirtualMachine& vm) { enter(vm); }

// Does the work of hostFor() for a caller that knows its handler but not its name: the name is
// looked up, and only when there is an error to print.
LayoutHost* SystemLayout::layoutHost(SystemFunctionHandler self) {
  LayoutHost* host = LayoutHost::installed();
  if (host == nullptr) ErrorLog::printError("SystemLayout::sys_%s(): no GUI is installed.\n", registeredName(self));
  return host;
}

void SystemLayout::callTraced(SystemFunctionHandler self, const std::string& widget,
                              const std::function<void()>& call) {
  // Has to be a named local, so that it lives until call() has returned or thrown. An unnamed
  // temporary would be destroyed before call() ran.
  const GenericStringTrace trace(registeredName(self), widget);
  call();
}

void SystemLayout::sys_createRoot(VirtualMachine& vm) { internalCreateRoot(vm, true); }
void SystemLayout::sys_createNonMouseRoot(VirtualMachine& vm) { internalCreateRoot(vm, false); }

void SystemLayout::sys_setRootActiveState(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  const bool active = ops.popBool();
  LayoutHost* host = hostFor("sys_setRootActiveState");
  const bool found = host != nullptr && host->setRootActiveState(name, active);
  // Tests the host again so that a missing GUI, which hostFor() has already reported, isn't
  // reported a second time as a missing root.
  if (host != nullptr && !found) {
    ErrorLog::printError("SystemLayout::sys_setRootActiveState(): Couldn't find root with name %s.\n", name.c_str());
  }
  ops.pushBool(found);
}

void SystemLayout::sys_createVCRange(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const Placed at = popPlaced(ops);
  const LayoutHost::ValueRange range = popRange(ops);
  const float minVal = range.minVal;
  const float maxVal = range.maxVal;
  // The whole condition is negated, so a NaN, for which every one of these comparisons is false,
  // fails as well. 0 to 360 passes; 90 to 90 fails because the span is empty, and -90 to 90
  // because it starts below 0.
  if (!(minVal >= 0 && minVal <= kRangeLimit && maxVal >= 0 && maxVal <= kRangeLimit && maxVal > minVal)) {
    ErrorLog::suspend("SystemLayout", __LINE__,
                      "minVal >= 0 && minVal <= 360 && maxVal >= 0 && maxVal <= 360 && maxVal > minVal");
  }
  if (LayoutHost* host = hostFor("sys_createVCRange")) host->createVCRange(at.name, at.box, range);
}

void SystemLayout::sys_createVCButton(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const Placed at = popPlaced(ops);
  const bool wraps = ops.popBool();
  const int minVal = ops.popInt();
  const int maxVal = ops.popInt();
  const int startVal = ops.popInt();
  const int incVal = ops.popInt();
  const std::string textureNames = ops.popString();
  const Color color = popColor(ops);
  std::vector<std::string> textures;
  // The textures come as one string split at commas. A button from 0 to 2 has three states and
  // needs three names, such as "off,low,high".
  tokenize(textureNames, ",", textures);
  // One picture per state; the count is checked in 64 bits so that a range
  // as wide as the integers cannot wrap. A wrong count is the layout's
  // fault: the button is left out and the layout goes on.
  if (static_cast<int64_t>(textures.size()) != static_cast<int64_t>(maxVal) - minVal + 1) {
    ErrorLog::printError("Sorry, one of your vcButtons has either too many or too few textures specified.\n");
    return;
  }
  if (LayoutHost* host = hostFor("sys_createVCButton")) {
    host->createVCButton(at.name, at.box, wraps, minVal, maxVal, startVal, incVal, textures, color);
  }
}

void SystemLayout::sys_createHolobox(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const Placed at = popPlaced(ops);
  const int mode = ops.popInt();
  // Also the value for an invalid mode: the default branch below reports it and leaves kind as it
  // is.
  LayoutHost::HoloBoxKind kind = LayoutHost::HoloBoxKind::Vehicle;
  switch (mode) {
    case 1: kind = LayoutHost::HoloBoxKind::Logical; break;
    case 2: kind = LayoutHost::HoloBoxKind::Physical; break;
    case 3: kind = LayoutHost::HoloBoxKind::Vehicle; break;
    default:
      ErrorLog::printErrorAndSuspend("SystemLayout::sys_createHolobox(): Invalid holobox mode %d, must be 1, 2 or 3.\n",
                                     mode);
      break;
  }
  if (LayoutHost* host = hostFor("sys_createHolobox")) host->createHolobox(at.name, at.box, kind);
}

void SystemLayout::sys_createVehicleSlot(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  const int x = ops.popInt();
  const int z = ops.popInt();
  std::vector<std::string> parts;
  // The name carries the slot's whole description. "Tank_Slot_2_3" splits into four parts: the
  // first goes on as the type, the third and fourth become team 2 and slot 3. The number of parts
  // is what is tested; a team or slot without leading digits reads as 0.
  if (tokenize(name, "_", parts) != 4) {
    ErrorLog::printError("SystemLayout::sys_createVehicleSlot(): Vehicle slot '%s' must be of form "
                         "\"<type>_Slot_<team>_<slot>\".  Slot couldn't be created.\n",
                         name.c_str());
    return;
  }
  if (LayoutHost* host = hostFor("sys_createVehicleSlot")) {
    host->createVehicleSlot(name, parts[0], readSlotNumber(parts[2]), readSlotNumber(parts[3]), static_cast<float>(x),
                            static_cast<float>(z));
  }
}

void SystemLayout::sys_createLoadingIndicator(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const Placed at = popPlaced(ops);
  // Each colour takes four ints, so twelve leave the stack here: background first, then bright,
  // then dark.
  const Color background = popColorWithAlpha(ops);
  const Color bright = popColorWithAlpha(ops);
  const Color dark = popColorWithAlpha(ops);
  if (LayoutHost* host = hostFor("sys_createLoadingIndicator")) {
    host->createLoadingIndicator(at.name, at.box, background, bright, dark);
  }
}

void SystemLayout::sys_addLineToOrnamentation(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const Placed at = popPlaced(ops);  // the line's two ends
  const float width = ops.popFloat();
  const Color color = popColor(ops);
  if (LayoutHost* host = hostFor("sys_addLineToOrnamentation")) {
    // Width and height are not sizes here but the second end: the numbers 10, 20, 50, 20 give a
    // line from (10, 20) to (50, 20).
    host->addLineToOrnamentation(at.name, at.box.x, at.box.z, at.box.width, at.box.height, width, color);
  }
}

void SystemLayout::sys_addRectToOrnamentation(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const Placed at = popPlaced(ops);  // the rectangle's two corners
  // The rectangle's colour has an alpha value, unlike the line's, and is followed by the texture
  // name and two scales.
  const Color color = popColorWithAlpha(ops);
  const std::string texture = ops.popString();
  const float scaleX = ops.popFloat();
  const float scaleZ = ops.popFloat();
  if (LayoutHost* host = hostFor("sys_addRectToOrnamentation")) {
    host->addRectToOrnamentation(at.name, at.box.x, at.box.z, at.box.width, at.box.height, color, texture, scaleX,
                                 scaleZ);
  }
}

// Differs from sys_bindPostEvent only in the host function it passes on and the name used in error
// lines.
void SystemLayout::sys_bindPreEvent(VirtualMachine& vm) {
  bindComponentEvent(vm, "sys_bindPreEvent", &LayoutHost::bindPreEvent);
}

void SystemLayout::sys_bindPostEvent(VirtualMachine& vm) {
  bindComponentEvent(vm, "sys_bindPostEvent", &LayoutHost::bindPostEvent);
}

void SystemLayout::sys_bindModeEvent(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string mode = ops.popString();
  const VmData binding = ops.pop();
  LayoutHost* host = hostFor("sys_bindModeEvent");
  if (host == nullptr) return;
  Event event(0);
  // The trigger type that bindEvent() returns is not used, since the mode name decides when the
  // event applies. No answer is pushed, unlike for the pre and post events.
  bindEvent(vm, binding, event);
  host->bindModeEvent(mode, event);
}

void SystemLayout::sys_bindWatchEvent(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  const std::string sourceEventName = ops.popString();
  const VmData binding = ops.pop();
  LayoutHost* host = hostFor("sys_bindWatchEvent");
  if (host == nullptr || !host->hasComponent(name)) return;
  Event event(0);
  // The source event is the name the script passed as an argument, handed to the host as text, so
  // the trigger type read from the binding is dropped.
  bindEvent(vm, binding, event);
  host->bindWatchEvent(name, sourceEventName, event);
}

void SystemLayout::sys_bindHelp(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  const std::string help = ops.popString();
  LayoutHost* host = hostFor("sys_bindHelp");
  // The host is tested first, so bindHelp() isn't called on null. False stands for both a missing
  // GUI and a host that did not bind the text.
  ops.pushBool(host != nullptr && host->bindHelp(name, help));
}

// Calls nine get functions on the binding, fills event with what is to be sent, and returns the
// type of the event that sets it off.
int SystemLayout::bindEvent(VirtualMachine& vm, const VmData& binding, Event& event) {
  // One flag covers all nine reads, so failures give a single error line. The event is still
  // built, with the default result in place of each value that could not be read.
  bool ok = true;
  const std::string sourceEventName = read<std::string>(vm, binding, "getSourceEventName", ok);
  const std::string eventName = read<std::string>(vm, binding, "getEventName", ok);
  const std::string senderName = read<std::string>(vm, binding, "getSenderName", ok);
  const std::string targetName = read<std::string>(vm, binding, "getTargetName", ok);
  const std::string sData = read<std::string>(vm, binding, "getSData", ok);
  const int iData = read<int>(vm, binding, "getIData", ok);
  const float fData = read<float>(vm, binding, "getFData", ok);
  const int x = read<int>(vm, binding, "getX", ok);
  const int y = read<int>(vm, binding, "getY", ok);
  if (!ok) {
    ErrorLog::printError(
        "SystemLayout::bindEvent(): One or more ICE calls failed in trying to get the event data in buildEvent\n");
  }

  // An unknown name gives type 0. That is logged only when the letter e is enabled, and the
  // remaining fields are filled in all the same.
  event.type = eventTypeFromName(eventName);
  if (event.type == 0 && ErrorLog::isEnabled('e')) {
    ErrorLog::printString("SystemLayout::bindEvent(): There is no event named " + eventName);
  }
  event.sender = senderName;
  event.target = targetName;
  event.s = sData;
  event.i = iData;
  event.f = fData;
  event.x = x;
  event.y = y;
  // Not checked here: the caller gets 0 when the source event name is unknown.
  return eventTypeFromName(sourceEventName);
}
