#include "system/SystemScenario.h"

#include "system/StackOpsX.h"
#include "system/SystemGeneral.h"
#include "system/WorldLookup.h"
#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"
#include "world/ComponentHolder.h"
#include "world/ObjectPool.h"
#include "world/Thinking.h"

void SystemScenario::sys_getComponentPosition(VirtualMachine& vm) {
  const ObjectID id = SystemGeneral::callerID(vm);
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  const VmData component = ops.pop();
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
