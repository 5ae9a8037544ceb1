/*
 * Checks proxies that hold the name or path of a class and make a virtual machine for it only when
 * one is first asked for. The fixture writes a compiled Calc into the game folder for them to
 * load. Machine IDs count up, so the tests use the gap between two IDs to tell how many machines
 * were made in between.
 */
#include "MachineTestClasses.h"

#include "support/LogCapture.h"
#include "util/RCPtr.h"
#include "vm/VMProxy.h"
#include "vm/VMProxyFor.h"

#include <gtest/gtest.h>

#include <string>

using namespace vmtest;

namespace {

// A machine class of its own that sees its instantiation.
class CountingVM : public VirtualMachine {
public:
  // Counts the call and passes it on, so that the machine is still set up as usual.
  bool instantiateLoadedClass(VmClass& cls, const std::string& initArgs) override {
    ++instantiations;
    return VirtualMachine::instantiateLoadedClass(cls, initArgs);
  }
  int instantiations = 0;
};

class VMProxyTest : public qvtest::GameFolderTest {
protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    writeClass("Vehicles", "Calc", calcFile());
  }
  // The ID the next machine gets; the machine is gone again.
  static int16_t nextID() {
    // Uses up an ID with each call: when no machine is made in between, two calls answer
    // neighbouring numbers.
    const int16_t id = VirtualMachine::create();
    VirtualMachine::destroyByID(id);
    return id;
  }
};

}  // namespace

TEST_F(VMProxyTest, LoadsByClassNameOrByPathWhenTheMachineIsFirstAskedFor) {
  VMProxy byName("Calc");
  VMProxy byPath("Vehicles/Calc.vmf", "");
  // Asking for the ID does not load anything, whereas isLoaded() on the next line does.
  EXPECT_EQ(byName.getVMID(), 0);  // nothing loaded yet
  ASSERT_TRUE(byName.isLoaded());
  VirtualMachine* vm = byName.getVM();
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(vm->getName(), "Calc");
  EXPECT_EQ(VirtualMachine::findByID(byName.getVMID()), vm);
  // A proxy made from a class name answers the path of the file found once it has loaded; one made
  // from a path keeps the text it was given.
  EXPECT_EQ(byName.getClassPath(), vm->getVMFName());
  EXPECT_NE(byName.getClassPath().find("Vehicles/Calc.vmf"), std::string::npos);

  ASSERT_NE(byPath.getVM(), nullptr);
  EXPECT_EQ(byPath.getClassPath(), "Vehicles/Calc.vmf");
  // Two proxies for the same class do not share a machine.
  EXPECT_NE(byPath.getVM(), vm);
}

TEST_F(VMProxyTest, TextsWithPathCharactersAreLoadedAsFiles) {
  qvtest::LogCapture log;
  // A dot, a backslash or a colon is enough to make the text a path. The log line tells the two
  // ways apart, as it comes from loadVMF and not from loadClass.
  for (const char* path : {"Calc.x", "Vehicles\\Calc", "C:Calc"}) {
    VMProxy proxy(path);
    EXPECT_FALSE(proxy.isLoaded()) << path;
    EXPECT_TRUE(log.contains("VirtualMachine::loadVMF(" + std::string(path) + "): Error loading VmCode from file."))
        << path;
  }
}

TEST_F(VMProxyTest, AProxyNeverAskedMakesNoMachine) {
  const int16_t before = nextID();
  { VMProxy proxy("Calc"); }
  // At the end of the ID range the next number is not one higher, so the comparison is left out
  // there.
  if (before < VirtualMachine::kLastID) {
    EXPECT_EQ(nextID(), before + 1);
  }
}

TEST_F(VMProxyTest, AFailedLoadLeavesNoMachineAndIsTriedAgain) {
  qvtest::LogCapture log;
  VMProxy proxy("Nowhere", "Layout");
  const int16_t before = nextID();
  EXPECT_FALSE(proxy.isLoaded());
  EXPECT_EQ(proxy.getVM(), nullptr);
  EXPECT_EQ(proxy.getVMID(), 0);
  EXPECT_EQ(proxy.getClassPath(), "Nowhere");
  EXPECT_EQ(proxy.getSystemObjectName(), "Layout");
  // isLoaded() and getVM() each tried to load, and the other getters did not. If before is 7, the
  // attempts used 8 and 9, and the next machine gets 10.
  if (before + 3 <= VirtualMachine::kLastID) {
    // Two machines were made and destroyed.
    EXPECT_EQ(VirtualMachine::findByID(before + 1), nullptr);
    EXPECT_EQ(VirtualMachine::findByID(before + 2), nullptr);
    EXPECT_EQ(nextID(), before + 3);
  }
  EXPECT_TRUE(log.contains("VirtualMachine::loadClass(Nowhere): Error loading VmCode."));
}

TEST_F(VMProxyTest, TheLastReferenceTakesTheMachineWithIt) {
  RCPtr<VMProxy> proxy(new VMProxy("Calc"));
  RCPtr<VMProxy> shared = proxy;
  ASSERT_NE(proxy->getVM(), nullptr);
  const int16_t id = proxy->getVMID();
  // The other reference still holds the proxy, so its machine has to stay.
  proxy = nullptr;
  EXPECT_NE(VirtualMachine::findByID(id), nullptr);
  shared = nullptr;
  EXPECT_EQ(VirtualMachine::findByID(id), nullptr);
}

TEST_F(VMProxyTest, ATypedProxyMakesAMachineOfItsClass) {
  VMProxyFor<CountingVM> proxy("Calc");
  // The cast answers null if the proxy made a plain VirtualMachine.
  auto* vm = dynamic_cast<CountingVM*>(proxy.getVM());
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(vm->instantiations, 1);
  EXPECT_EQ(vm->getMainObject().getClassName(), "Calc");
}
