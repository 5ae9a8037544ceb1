// Compiled class files (Vehicles/*.vmf): loaded by the VM as the game loads a
// vehicle's class, its object made (init runs), then every method of its
// class that takes no arguments called on it, each run under a small
// instruction budget. The class is forgotten afterwards, so that the next
// input loads afresh.

#include "FuzzSupport.h"

#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

namespace {

constexpr int32_t kTickBudget = 20000;
constexpr int32_t kCallBudget = 2000;
const char* const kClassName = "Fuzz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  qvfuzz::writeScratchFile("data/Vehicles/Fuzz.vmf", data, size);
  VmCodeManager& manager = VmCodeManager::getInstance();
  {
    VirtualMachine vm;
    vm.setMaxTicks(kTickBudget);
    if (vm.loadVMF(std::string("Vehicles/") + kClassName)) {
      qvfuzz::reachedReader();
      RCPtr<VmCode> code = manager.getCode(kClassName);
      const VmClass* cls = code ? code->getClass(kClassName, false) : nullptr;
      if (cls != nullptr) {
        const int32_t count = cls->getMethods().count();
        for (int32_t i = 0; i < count; ++i) {
          if (cls->getMethods().at(i).param_count() == 0) vm.callMethodByIndex(i, nullptr, kCallBudget);
        }
      }
    }
  }
  if (manager.getCode(kClassName)) manager.erase(kClassName);
  return 0;
}
