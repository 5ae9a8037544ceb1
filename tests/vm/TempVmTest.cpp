/*
 * Checks the lending of virtual machines from a shared pool: a TempVm takes a machine when it is
 * made and gives it back, still alive and with its state, when it goes. The pool outlasts a single
 * test, so tests that depend on which machine is lent next first borrow all spares through
 * EmptyPool. Shutting the pool down is tried in a process of its own.
 */
#include "MachineTestClasses.h"

#include "util/SingletonBase.h"
#include "vm/ICEfunc.h"
#include "vm/TempVm.h"
#include "vm/TempVmManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace vmtest;

namespace {

// Borrows every spare machine for its lifetime, so the pool starts empty.
struct EmptyPool {
  EmptyPool() {
    while (TempVmManager::getInstance()->spareCount() > 0) held.push_back(std::make_unique<TempVm>());
  }
  // Gives the machines back one by one from the newest, so the order in which they return to the
  // pool is fixed.
  ~EmptyPool() {
    while (!held.empty()) held.pop_back();
  }
  std::vector<std::unique_ptr<TempVm>> held;
};

}  // namespace

TEST(TempVm, MachinesAreLentFirstInFirstOutAndOutliveTheirLoan) {
  EmptyPool empty;
  int16_t firstID = 0;
  int16_t secondID = 0;
  {
    auto first = std::make_unique<TempVm>();
    auto second = std::make_unique<TempVm>();
    firstID = first->getID();
    secondID = second->getID();
    EXPECT_NE(firstID, secondID);
    EXPECT_EQ(first->getVM(), VirtualMachine::findByID(firstID));
    // The order of return decides the order of the next loans. Leaving it to the end of the scope
    // would destroy second before first and turn the expected IDs around.
    first.reset();
    second.reset();
  }
  EXPECT_NE(VirtualMachine::findByID(firstID), nullptr);
  EXPECT_NE(VirtualMachine::findByID(secondID), nullptr);
  EXPECT_EQ(TempVmManager::getInstance()->spareCount(), 2u);
  TempVm again;
  EXPECT_EQ(again.getID(), firstID);
  TempVm next;
  EXPECT_EQ(next.getID(), secondID);
  // Both spares are out on loan, so this one needs a third machine.
  TempVm fresh;
  EXPECT_NE(fresh.getID(), firstID);
  EXPECT_NE(fresh.getID(), secondID);
}

class TempVmLoad : public qvtest::GameFolderTest {};

TEST_F(TempVmLoad, EachBorrowerLoadsItsOwnClass) {
  writeClass("Vehicles", "Calc", calcFile());
  EmptyPool empty;
  int16_t id = 0;
  {
    TempVm temp;
    id = temp.getID();
    ASSERT_TRUE(temp.getVM()->loadVMF("Vehicles/Calc.vmf"));
    EXPECT_EQ(ICEfunc<std::string>(temp.getVM(), "greet").getResult(), "hello");
  }
  TempVm again;
  ASSERT_EQ(again.getID(), id);
  VirtualMachine& vm = *again.getVM();
  EXPECT_EQ(vm.getName(), "Calc");  // what the last borrower left
  // Layout comes from the code the last borrower loaded, so no file is read here, and the
  // machine's name and main object change with it.
  ASSERT_TRUE(vm.instantiateLoadedClass(*vm.getCode()->getClass("Layout", false), ""));
  EXPECT_EQ(vm.getName(), "Layout");
  EXPECT_EQ(vm.getMainObject().getClassName(), "Layout");
}

TEST(TempVmDeathTest, ShutDownDestroysEverySpareMachine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The inner scope ends the loan, so the machine is a spare when everything is destroyed. Exit
  // code 0 needs it to be found before that and gone after it.
  EXPECT_EXIT(
      {
        int16_t id = 0;
        {
          TempVm temp;
          id = temp.getID();
        }
        const bool spare = VirtualMachine::findByID(id) != nullptr;
        SingletonBase::destroyAll();
        std::exit(spare && VirtualMachine::findByID(id) == nullptr ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
