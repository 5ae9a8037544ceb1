#include "vm/TempVm.h"

#include "vm/TempVmManager.h"
#include "vm/VirtualMachine.h"

TempVm::TempVm() : mID(TempVmManager::getInstance()->get()) {}

TempVm::~TempVm() { TempVmManager::getInstance()->release(mID); }

VirtualMachine* TempVm::getVM() const {
  // No machine could be made for this loan: the caller finds none.
  if (mID == VirtualMachine::kNullID) return nullptr;
  return VirtualMachine::getByID(mID);
}
