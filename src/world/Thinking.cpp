/*
 * Ties a world object to its one virtual machine by ID rather than by pointer. Loading, resetting
 * and calling methods look the machine up through machineFor, so one that has gone gives an error
 * line and null instead of a stale pointer. LoadVm replaces the machine through the virtual newVm,
 * while the frame update goes through the handler list.
 */
#include "world/Thinking.h"

#include "util/ErrorLog.h"
#include "vm/ExitState.h"
#include "vm/VirtualMachine.h"
#include "vm/VmData.h"

// Virtual calls made during construction stay in this class, so newVm makes a plain machine here
// even for a derived object; an overriding newVm takes effect from the next LoadVm.
Thinking::Thinking() { Thinking::LoadVm(kPlaceholderClass, ""); }

Thinking::Thinking(const Thinking&) : AbstractWorldObject() {
  ErrorLog::printError("Warning: Thinking copy constructor doing nothing.\n");
}

Thinking::~Thinking() { destroyVm(); }

void Thinking::destroyVm() {
  // The ID is cleared before the machine goes, so script code run by the teardown that reaches
  // this object finds no machine, and a nested destroyVm does nothing.
  const int16_t id = vmID;
  vmID = 0;
  if (id != 0) VirtualMachine::destroyByID(id);
}

VirtualMachine* Thinking::machineFor(const char* operation) const {
  if (vmID == 0) {
    ErrorLog::printError("Thinking::%s: vmID != 0\n", operation);
    return nullptr;
  }
  VirtualMachine* vm = VirtualMachine::findByID(vmID);
  if (vm == nullptr) ErrorLog::printError("Thinking::%s: found != mContainer.end()\n", operation);
  return vm;
}

bool Thinking::LoadVm(const char* filename, const std::string& systemObjectName) {
  if (filename == nullptr) {
    ErrorLog::printError("Thinking::LoadVm: filename\n");
    return false;
  }
  destroyVm();
  newVm();
  VirtualMachine* vm = machineFor("LoadVm");
  if (vm == nullptr) return false;
  if (!vm->loadVMF(filename, false, systemObjectName)) {
    ErrorLog::printError("Thinking::LoadVm(%s, %s): can't load .vmf!\n", filename, systemObjectName.c_str());
    return false;
  }
  return true;
}

void Thinking::resetVm() {
  if (VirtualMachine* vm = machineFor("resetVm")) vm->reset();
}

void Thinking::think(float) {
  if (vmID == 0) {
    ErrorLog::printError("Thinking::think: vmID != 0\n");
    return;
  }
  mUpdateHandlers.invokeHandlers();
}

void Thinking::addUpdateHandler(const VmData& handler) { mUpdateHandlers.addHandler(handler); }
void Thinking::removeUpdateHandler(const VmData& handler) { mUpdateHandlers.removeHandler(handler); }

bool Thinking::callMethod(const std::string& name) {
  VirtualMachine* vm = machineFor("callMethod");
  if (vm == nullptr) return false;
  return isSuccessfulExit(vm->callMethod(name, 0, nullptr));
}

void Thinking::newVm() { vmID = VirtualMachine::create(); }

VirtualMachine* Thinking::getVM() const { return machineFor("getVM"); }
