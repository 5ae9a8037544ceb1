#include "system/SystemLayout.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "vm/ICEfunc.h"
#include "vm/VirtualMachine.h"
#include "vm/VmData.h"

#include <string>

namespace {

// Calls the binding's get function; a failed call leaves the default and
// clears ok.
template <class T>
T read(VirtualMachine& vm, const VmData& binding, const char* method, bool& ok) {
  ICEfunc<T> call(&vm, &binding, method);
  if (!call.succeeded()) ok = false;
  return call.getResult();
}

}  // namespace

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
