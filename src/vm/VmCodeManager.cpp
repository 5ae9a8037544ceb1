#include "vm/VmCodeManager.h"

#include "util/ErrorLog.h"

VmCodeManager& VmCodeManager::getInstance() {
  static VmCodeManager* instance = new VmCodeManager;
  return *instance;
}

VmCodeManager::VmCodeManager() : mClassIDs("VmClassID", kFirstClassID, kLastClassID) {}

VmClassID VmCodeManager::allocateClassID(VmClass* cls) { return mClassIDs.create(cls); }

void VmCodeManager::releaseClassID(VmClassID id) { mClassIDs.release(id); }

VmClass* VmCodeManager::checkClass(VmClassID id) const {
  VmClass* cls = mClassIDs.find(id);
  if (cls == nullptr) ErrorLog::printError("VmCodeManager::checkClass(%d) failed\n", id);
  return cls;
}

VmClass* VmCodeManager::getClassForID(VmClassID id) const { return mClassIDs.lookup(id); }

VmClass* VmCodeManager::findClass(VmClassID id) const { return mClassIDs.find(id); }
