#ifndef QV_TESTS_WORLD_WORLDTEST_H
#define QV_TESTS_WORLD_WORLDTEST_H

#include "assets/DirectoryGuard.h"
#include "util/linux/vesk_paths.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmData.h"
#include "world/ObjectPool.h"
#include "world/TimerHandlerList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace worldtest {

// Game files come from the tests' own game folder, which holds the
// placeholder class and the compiled fixture classes (Tests/Counter.vmf). The
// pool, the timers and the machines a test made are emptied after it.
class WorldTest : public ::testing::Test {
protected:
  static constexpr const char* kCounterClass = "Tests/Counter.vmf";

  void SetUp() override {
    setenv("QUINTAVER_DATA", QV_WORLD_GAME_DIR, 1);
    vesk_initpaths("qv_world_tests");
    mWorkingDirectory = std::make_unique<DirectoryGuard>(QV_WORLD_GAME_DIR);
  }
  void TearDown() override {
    ObjectPool::cleanup();
    TimerHandlerList::getInstance()->removeAll();
    for (int16_t id : mMachines) VirtualMachine::destroyByID(id);
    mWorkingDirectory.reset();
    unsetenv("QUINTAVER_DATA");
  }

  // A new machine running the Counter class.
  VirtualMachine& counter() { return machineOf(kCounterClass); }
  // A new machine running the class of the .vmf file.
  VirtualMachine& machineOf(const char* vmf) {
    const int16_t id = VirtualMachine::create();
    mMachines.push_back(id);
    VirtualMachine& vm = *VirtualMachine::findByID(id);
    EXPECT_TRUE(vm.loadVMF(vmf));
    return vm;
  }
  // A handler calling the method on the machine's main object.
  static VmData handler(VirtualMachine& vm, const std::string& method) {
    return handlerOn(vm, vm.getMainObject(), method);
  }
  // A handler of the machine whose target may be another machine's object.
  static VmData handlerOn(VirtualMachine& vm, const VmData& target, const std::string& method) {
    const int32_t methodID = target.getClass()->findMethod(method);
    EXPECT_GE(methodID, 0) << method;
    return VmData(vm, target, methodID);
  }
  // A counter field of the machine's main object ("runs" or "others").
  static int32_t field(VirtualMachine& vm, const std::string& name) {
    VmData& main = vm.getMainObject();
    return main[main.getClass()->findField(name)].getPayload();
  }

private:
  std::unique_ptr<DirectoryGuard> mWorkingDirectory;
  std::vector<int16_t> mMachines;
};

}  // namespace worldtest

#endif
