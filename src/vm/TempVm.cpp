#include "vm/TempVm.h"

#include "vm/TempVmManager.h"
#include "vm/VirtualMachine.h"

TempVm::TempVm() : mID(TempVmManager::getInstance()->get()) {}

TempVm::~TempVm() { TempVmManager::getInstance()->release(mID); }

VirtualMachine* TempVm::getVM() const { return VirtualMachine::getByID(mID); }
