/*
 * Checks the life of virtual machines and their numbering, the bounds of the instruction pointer,
 * the printed state and the reports of failed checks. A machine can be found by its ID from its
 * construction until its destruction, whether it was made by create(), with new or as a local, so
 * findByID shows which are alive. The numbering runs on through the whole process, so IDs are
 * compared with each other and not with fixed numbers. Destroying all machines is tried in a
 * process of its own.
 */
#include "MachineTestClasses.h"

#include "support/AssertHooks.h"
#include "support/ConfigScope.h"
#include "support/LogCapture.h"
#include "util/NameTable.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

using namespace vmtest;

TEST(VirtualMachine, IDsCountUpAndAFreedIDIsNotHandedOutAtOnce) {
  auto first = std::make_unique<VirtualMachine>();
  auto second = std::make_unique<VirtualMachine>();
  const int16_t a = first->getID();
  const int16_t b = second->getID();
  ASSERT_GE(a, VirtualMachine::kFirstID);
  ASSERT_LE(b, VirtualMachine::kLastID);
  // Neighbouring numbers can be expected only below the end of the range.
  if (a < VirtualMachine::kLastID) {
    EXPECT_EQ(b, a + 1);
  }
  EXPECT_EQ(VirtualMachine::findByID(a), first.get());
  first.reset();
  EXPECT_EQ(VirtualMachine::findByID(a), nullptr);
  const int16_t c = VirtualMachine::create();
  // With a = 5 and b = 6, for example, 5 is free again by now, but the new machine gets 7.
  EXPECT_NE(c, a);
  if (b < VirtualMachine::kLastID) {
    EXPECT_EQ(c, b + 1);
  }
  EXPECT_NE(VirtualMachine::findByID(c), nullptr);
  VirtualMachine::destroyByID(c);
  EXPECT_EQ(VirtualMachine::findByID(c), nullptr);
}

TEST(VirtualMachine, IDsWithoutMachineFindNothingAndDestroyNothing) {
  VirtualMachine vm;
  // Zero, a negative number, the first number past the range and one far beyond it. The local
  // machine must outlive all these attempts to destroy.
  for (int16_t id : {int16_t(0), int16_t(-1), int16_t(VirtualMachine::kLastID + 1), int16_t(30000)}) {
    EXPECT_EQ(VirtualMachine::findByID(id), nullptr) << id;
    VirtualMachine::destroyByID(id);
  }
  EXPECT_EQ(VirtualMachine::findByID(vm.getID()), &vm);
}

TEST(VirtualMachine, TheInstructionLimitComesFromTheSettings) {
  qvtest::ConfigScope config;
  EXPECT_EQ(VirtualMachine().getMaxTicks(), 200000);
  util::RegistryMap::lookup("user/rodevedod/world/maxTicks").setString("5000");
  // A new machine is made after the setting has changed, and it takes up the new limit.
  EXPECT_EQ(VirtualMachine().getMaxTicks(), 5000);
}

TEST(VirtualMachine, TheInstructionPointerStaysInsideTheCode) {
  TestProgram program;
  program.addCode({OPCODE_NOP, OPCODE_NOP, OPCODE_EXIT});
  VirtualMachine vm;
  vm.setCode(program.get());
  qvtest::LogCapture log;
  // The code has three instructions, so 3 is just past the last one and still allowed. 4 is
  // refused, and the pointer stays at 3.
  EXPECT_TRUE(vm.setIP(3));
  EXPECT_FALSE(vm.setIP(4));
  EXPECT_EQ(vm.getIP(), 3);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"VirtualMachine::setIP: (IP > CodeSpace->size())."});
  // Gives reset() something to clear: it empties the stack and sets the pointer back to 0 but
  // keeps the code.
  vm.getStackOps().pushInt(1);
  vm.reset();
  EXPECT_EQ(vm.getIP(), 0);
  EXPECT_TRUE(vm.getStackOps().isEmpty());
  EXPECT_EQ(vm.getCode().get(), program.get());
}

TEST(VirtualMachine, TheStateDumpShowsPropertiesAndBothStacks) {
  VirtualMachine vm;
  std::ostringstream fresh;
  vm.print(fresh);
  const std::string head = "in VM " + std::to_string(vm.getID()) + " running \n";
  // Without properties their heading is left out as well, while both stacks are named even when
  // empty.
  EXPECT_EQ(fresh.str(), head + "  call stack:\n    empty\n  data stack:\n    <Empty>\n");

  std::string value = "kept";
  // A property that is not set leaves the caller's string as it was, so a default can be put there
  // beforehand.
  EXPECT_FALSE(vm.getProperty("team", value));
  EXPECT_EQ(value, "kept");
  vm.setProperty("team", "red");
  vm.setProperty("slot", "2");
  EXPECT_TRUE(vm.getProperty("team", value));
  EXPECT_EQ(value, "red");
  vm.getStackOps().pushInt(3);
  vm.getStackOps().push(VmData());
  std::ostringstream dump;
  vm.print(dump);
  // The properties are listed by name, slot before team, although team was set first.
  EXPECT_EQ(dump.str(), head + "  Properties:\n    slot=2\n    team=red\n  call stack:\n    empty\n  data stack:\n"
                               "    [" + VmData(int32_t{3}).toString() + "]\n    [" + VmData().toString() + "]\n");
}

TEST(VirtualMachine, AStringBufferReadsAsEmptyAndHoldsItsRoom) {
  VirtualMachine vm;
  // The text passed in does not become the content: the buffer reads as empty, with room for at
  // least the 4 asked for.
  const VmData buffer = vm.makeStringBuffer(4, "abcdef");
  EXPECT_STREQ(buffer.c_str(), "");
  EXPECT_GE(buffer.getStringCapacity(), 4);
}

// A failed check names the source its report has always carried, so that
// an assertion in the log reads the same in every build.
TEST(VirtualMachine, FailedChecksNameTheirSourceAndGoOn) {
  // A failing call together with the source and condition its report must carry. The source is
  // compared as text, and some are short names rather than files.
  struct Case {
    const char* what;
    std::function<void(VirtualMachine&)> act;
    const char* source;
    const char* condition;
  };
  // The negative heap block raises after its failed check; the other calls go on and answer null
  // or false or, for the name table, store nothing.
  const Case cases[] = {
      {"lookup of a missing machine", [](VirtualMachine&) { EXPECT_EQ(VirtualMachine::getByID(0), nullptr); },
       "IDManager", "found != mContainer.end()"},
      {"type test of a non-object", [](VirtualMachine& vm) { EXPECT_FALSE(vm.isInstanceOf(VmData(int32_t{1}), 1)); },
       "vm", "data.isObject()"},
      {"instantiation without code",
       [](VirtualMachine& vm) { EXPECT_FALSE(vm.initWithAnySystemObject("Thing", "Vehicle")); }, "vm", "!! vc"},
      {"negative heap block", [](VirtualMachine& vm) { EXPECT_ANY_THROW(vm.getHeap().allocate(-1)); }, "VmHeap.cpp", "siz >= 0"},
      {"negative name-table index",
       [](VirtualMachine&) {
         NameTable<int> table;
         table.set(-1, "x", 1);
         EXPECT_EQ(table.size(), 0);
       },
       "../util/NameTable.h", "index >= 0"},
  };
  // Machine, log and recorder are made anew for each case, so a report from an earlier one cannot
  // satisfy a later one.
  for (const Case& c : cases) {
    VirtualMachine vm;
    qvtest::LogCapture log;
    qvtest::AssertRecorder asserts;
    c.act(vm);
    EXPECT_TRUE(asserts.firedIn(c.source, c.condition)) << c.what;
  }
}

TEST(VirtualMachineDeathTest, DestroyAllEndsEveryMachine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // One machine comes from create() and one from new, and destroyAll() has to end both, which is
  // why b is not deleted here. The exit code carries the result out of the child process.
  EXPECT_EXIT(
      {
        const int16_t a = VirtualMachine::create();
        auto* b = new VirtualMachine;
        const int16_t bID = b->getID();
        VirtualMachine::destroyAll();
        std::exit(VirtualMachine::findByID(a) == nullptr && VirtualMachine::findByID(bID) == nullptr ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
