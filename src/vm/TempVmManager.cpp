/*
 * Lends machine IDs from a queue and destroys those still queued when the pool goes.
 */
#include "vm/TempVmManager.h"

#include "vm/VirtualMachine.h"

TempVmManager::~TempVmManager() {
  for (int16_t id : mSpare) VirtualMachine::destroyByID(id);
  mSpare.clear();
}

int16_t TempVmManager::get() {
  // A new machine joins the pool only when released.
  if (mSpare.empty()) return VirtualMachine::create();
  const int16_t id = mSpare.front();
  mSpare.pop_front();
  return id;
}

void TempVmManager::release(int16_t id) {
  if (id != VirtualMachine::kNullID) mSpare.push_back(id);
}
