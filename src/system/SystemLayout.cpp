#include "system/SystemLayout.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "system/LayoutHost.h"
#include "system/StackOpsX.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "vm/ICEfunc.h"
#include "vm/VirtualMachine.h"
#include "vm/VmData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The host, or null with the built-in's line when none is installed.
LayoutHost* hostFor(const char* handler) {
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

LayoutHost::Box popBox(StackOpsX& ops) {
  LayoutHost::Box box;
  box.x = static_cast<float>(ops.popInt());
  box.z = static_cast<float>(ops.popInt());
  box.width = static_cast<float>(ops.popInt());
  box.height = static_cast<float>(ops.popInt());
  return box;
}

void internalCreateRoot(VirtualMachine& vm, bool mouseRoot) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  LayoutHost* host = hostFor("internalCreateRoot");
  if (host != nullptr && !host->createRoot(name, mouseRoot)) {
    ErrorLog::printErrorAndSuspend("SystemLayout::internalCreateRoot(): Root with name %s already exists!\n",
                                   name.c_str());
  }
}

void reportNoMode(const char* handler, const std::string& name) {
  ErrorLog::printError("SystemLayout::%s(%s): no region mode is current.\n", handler, name.c_str());
}

// Calls the binding's get function; a failed call leaves the default and
// clears ok.
template <class T>
T read(VirtualMachine& vm, const VmData& binding, const char* method, bool& ok) {
  ICEfunc<T> call(&vm, &binding, method);
  if (!call.succeeded()) ok = false;
  return call.getResult();
}

}  // namespace

void SystemLayout::sys_createRoot(VirtualMachine& vm) { internalCreateRoot(vm, true); }
void SystemLayout::sys_createNonMouseRoot(VirtualMachine& vm) { internalCreateRoot(vm, false); }

void SystemLayout::sys_finalizeRoot(VirtualMachine& vm) {
  enter(vm);
  if (LayoutHost* host = hostFor("sys_finalizeRoot")) host->finalizeRoot();
}

void SystemLayout::sys_setRootActiveState(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  const bool active = ops.popBool();
  LayoutHost* host = hostFor("sys_setRootActiveState");
  ops.pushBool(host != nullptr && host->setRootActiveState(name, active));
}

void SystemLayout::sys_setRegionMode(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  LayoutHost* host = hostFor("sys_setRegionMode");
  if (host != nullptr && !host->setRegionMode(name)) {
    ErrorLog::printError("SystemLayout::sys_setRegionMode(%s): no region is current.\n", name.c_str());
  }
}

void SystemLayout::sys_createButton(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  const LayoutHost::Box box = popBox(ops);
  const std::string text = ops.popString();
  const int alignment = ops.popInt();
  const int red = ops.popInt();
  const int green = ops.popInt();
  const int blue = ops.popInt();
  LayoutHost* host = hostFor("sys_createButton");
  if (host != nullptr && !host->createButton(name, box, text, alignment, red, green, blue)) {
    reportNoMode("sys_createButton", name);
  }
}

void SystemLayout::sys_createVCButton(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  const LayoutHost::Box box = popBox(ops);
  const bool wraps = ops.popBool();
  const int minVal = ops.popInt();
  const int maxVal = ops.popInt();
  const int startVal = ops.popInt();
  const int incVal = ops.popInt();
  const std::string textureNames = ops.popString();
  const int red = ops.popInt();
  const int green = ops.popInt();
  const int blue = ops.popInt();
  std::vector<std::string> textures;
  tokenize(textureNames, ",", textures);
  // One picture per state; the count is checked in 64 bits so that a range
  // as wide as the integers cannot wrap.
  if (static_cast<int64_t>(textures.size()) != static_cast<int64_t>(maxVal) - minVal + 1) {
    ErrorLog::fatalError("Sorry, one of your vcButtons has either too many or too few textures specified.\n");
  }
  LayoutHost* host = hostFor("sys_createVCButton");
  if (host != nullptr &&
      !host->createVCButton(name, box, wraps, minVal, maxVal, startVal, incVal, textureNames, red, green, blue)) {
    reportNoMode("sys_createVCButton", name);
  }
}

void SystemLayout::sys_createTextBox(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string name = ops.popString();
  const LayoutHost::Box box = popBox(ops);
  const int columns = ops.popInt();
  const int rows = ops.popInt();
  const std::string text = ops.popString();
  const bool editable = ops.popBool();
  const bool wordWrap = ops.popBool();
  LayoutHost* host = hostFor("sys_createTextBox");
  if (host != nullptr && !host->createTextBox(name, box, columns, rows, text, editable, wordWrap)) {
    reportNoMode("sys_createTextBox", name);
  }
}

int SystemLayout::bindEvent(VirtualMachine& vm, const VmData& binding, Event& event) {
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
  return eventTypeFromName(sourceEventName);
}
