/*
 * Puts off making and loading a machine until it is asked for, then keeps it. getVM goes through
 * isLoaded, which calls load while mLoaded is false; load gets its machine from the virtual
 * createVM, which records it through adopt.
 */
#include "vm/VMProxy.h"

#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"

namespace {

const char* const kPathCharacters = ":\\/.";

}  // namespace

VMProxy::VMProxy(const std::string& classPath, const std::string& systemObjectName)
    : mClassPath(classPath), mSystemObjectName(systemObjectName) {}

VMProxy::~VMProxy() {
  if (mLoaded) {
    if (mVM == nullptr) ErrorLog::suspend("VMProxy.cpp", __LINE__, "vm");
    VirtualMachine::destroyByID(mVMID);
    mVMID = 0;
    mVM = nullptr;
    mLoaded = false;
  }
}

bool VMProxy::isLoaded() {
  if (!mLoaded) load();
  return mLoaded;
}

VirtualMachine* VMProxy::getVM() { return isLoaded() ? mVM : nullptr; }

VirtualMachine* VMProxy::createVM() { return adopt(VirtualMachine::findByID(VirtualMachine::create())); }

VirtualMachine* VMProxy::adopt(VirtualMachine* vm) {
  mVM = vm;
  mVMID = vm != nullptr ? vm->getID() : VirtualMachine::kNullID;
  return mVM;
}

// "Console" is taken as a class name, "layouts/Console.vmf" as a file.
bool VMProxy::isFilePath() const { return mClassPath.find_first_of(kPathCharacters) != std::string::npos; }

void VMProxy::load() {
  VirtualMachine* vm = createVM();
  if (vm == nullptr) return;
  // mSystemObjectName is read only now because createVM may have replaced it.
  mLoaded = isFilePath() ? vm->loadVMF(mClassPath, false, mSystemObjectName) : vm->loadClass(mClassPath, mSystemObjectName);
  if (!mLoaded) {
    VirtualMachine::destroyByID(mVMID);
    mVMID = 0;
    mVM = nullptr;
    return;
  }
  // Replaced only on success, so a retry after a failure starts from the original text.
  mClassPath = vm->getVMFName();
}
