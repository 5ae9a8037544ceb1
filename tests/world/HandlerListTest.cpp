/*
 * Runs lists of script callbacks, each a VmData value made from a machine, an object and a method
 * name. The tests build handlers on machines from counter(), run them with invokeHandlers() and
 * read the machines' own fields to see which methods ran and how often. Several destroy a machine
 * between adding and invoking, which tells a handler whose own machine is gone from one that only
 * calls into a gone machine. Captured logs show which cases are reported and which pass silently.
 */
#include "WorldTest.h"

#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "world/HandlerList.h"

namespace {

using worldtest::WorldTest;
using HandlerLists = WorldTest;

TEST_F(HandlerLists, HandlersRunInTheOrderAddedAndADuplicateRunsTwice) {
  VirtualMachine& vm = counter();
  HandlerList list;
  list.addHandler(handler(vm, "tick"));
  list.addHandler(handler(vm, "other"));
  list.addHandler(handler(vm, "tick"));
  EXPECT_EQ(list.size(), 3);
  list.invokeHandlers();
  EXPECT_EQ(field(vm, "runs"), 2);
  EXPECT_EQ(field(vm, "others"), 1);

  // One removal takes one of the equal entries: a new value of the same
  // object and method matches.
  list.removeHandler(handler(vm, "tick"));
  EXPECT_EQ(list.size(), 2);
  // One "tick" and one "other" are left. The fields keep counting from the first round, so runs
  // goes from 2 to 3 and others from 1 to 2.
  list.invokeHandlers();
  EXPECT_EQ(field(vm, "runs"), 3);
  EXPECT_EQ(field(vm, "others"), 2);
}

TEST_F(HandlerLists, ValuesThatAreNoHandlersAreRefused) {
  qvtest::LogCapture log("e");
  HandlerList list;
  const VmData number(int32_t{4});
  list.addHandler(number);
  // The type check comes before the search, so the error says the value isn't a handler, not that
  // it wasn't found.
  list.removeHandler(number);
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "HandlerList::addHandler(" + number.toString() + "): VmData isn't a handler, not adding.",
                             "HandlerList::removeHandler(" + number.toString() +
                                 "): VmData isn't a handler, can't remove.",
                         }));
}

TEST_F(HandlerLists, AHandlerWhoseObjectsMachineIsGoneIsDroppedWithState12) {
  VirtualMachine& vm = counter();
  VirtualMachine& other = counter();
  HandlerList list;
  // A handler of this machine that calls the other machine's object.
  const VmData foreign = handlerOn(vm, other.getMainObject(), "tick");
  list.addHandler(foreign);
  list.addHandler(handler(vm, "tick"));
  // Only the target object's machine goes. The handler's own machine still lives, so the entry is
  // invoked and fails.
  VirtualMachine::destroyByID(other.getID());
  // Formed after the machine is gone, so the text matches what the list prints for the handler in
  // that same state.
  const std::string shown = foreign.toString();
  qvtest::LogCapture log("e");
  list.invokeHandlers();
  EXPECT_TRUE(log.contains("HandlerList::invokeHandlers: invokeHandler(" + shown + ") failed, rc = 12"))
      << log.text();
  EXPECT_TRUE(log.contains("Unregistering bad handler"));
  // The bad entry has to come out without the error that removeHandler() logs when no entry
  // matches.
  EXPECT_FALSE(log.contains("not found"));
  EXPECT_EQ(list.size(), 1);
  EXPECT_EQ(field(vm, "runs"), 1) << "the next handler still ran";
}

TEST_F(HandlerLists, AHandlerWhoseOwnMachineIsGoneIsSkippedAndStays) {
  VirtualMachine& vm = counter();
  HandlerList list;
  list.addHandler(handler(vm, "tick"));
  VirtualMachine::destroyByID(vm.getID());
  qvtest::LogCapture log("ewi");
  // Nothing runs, nothing is logged and the entry stays, unlike the case where only the target's
  // machine is gone.
  list.invokeHandlers();
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(list.size(), 1);
  // And a handler of a gone machine is not added at all.
  VirtualMachine& gone = counter();
  // The value is made while its machine lives, so it is addHandler() that meets the dead machine.
  const VmData late = handler(gone, "tick");
  VirtualMachine::destroyByID(gone.getID());
  list.addHandler(late);
  EXPECT_EQ(list.size(), 1);
  EXPECT_EQ(log.text(), "");
}

// A vehicle's death list keeps the handler of a radar whose vehicle has gone
// while other radars still track and forget it: the dead entry stays
// harmless whatever the list does around it.
TEST_F(HandlerLists, ADeadEntrySurvivesAddsAndRemovesAroundIt) {
  VirtualMachine& gone = counter();
  VirtualMachine& vm = counter();
  HandlerList list;
  list.addHandler(handler(vm, "other"));
  list.addHandler(handler(gone, "tick"));
  VirtualMachine::destroyByID(gone.getID());
  qvtest::AssertRecorder asserts;
  qvtest::LogCapture log("ewi");
  list.removeHandler(handler(vm, "other"));  // the entry before the dead one
  // 20 added less 10 removed leaves 10 live "tick" entries; with the dead one the size is 11, and
  // one round raises runs by 10.
  for (int i = 0; i < 20; ++i) list.addHandler(handler(vm, "tick"));
  for (int i = 0; i < 10; ++i) list.removeHandler(handler(vm, "tick"));
  list.invokeHandlers();
  // The streamed text is evaluated only when the check fails, so entry 0 is read only if an
  // assertion was recorded.
  EXPECT_EQ(asserts.count(), 0u) << asserts.assertions()[0].condition;
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(list.size(), 11) << "the dead entry stays";
  EXPECT_EQ(field(vm, "runs"), 10);
  HandlerList copy(list);
  EXPECT_EQ(copy.size(), 10) << "a copy takes the live entries";
}

TEST_F(HandlerLists, AHandlerOfAnotherMachineDoesNotMatch) {
  VirtualMachine& vm = counter();
  VirtualMachine& other = counter();
  HandlerList list;
  list.addHandler(handler(vm, "tick"));
  // Same object and method as the listed entry, but bound to another machine: the machine is part
  // of what has to match.
  const VmData elsewhere = handlerOn(other, vm.getMainObject(), "tick");
  qvtest::LogCapture log("e");
  list.removeHandler(elsewhere);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"HandlerListMod::removeHandler(" + elsewhere.toString() +
                                                   ") -- not found!"}));
  EXPECT_EQ(list.size(), 1);
}

TEST_F(HandlerLists, AHandlerThatFailsOtherwiseIsReportedAndKept) {
  VirtualMachine& vm = counter();
  // With this cap the call to "spin" comes back as a failure with rc = 7.
  vm.setMaxTicks(500);
  HandlerList list;
  const VmData spin = handler(vm, "spin");
  list.addHandler(spin);
  qvtest::LogCapture log("e");
  list.invokeHandlers();
  EXPECT_TRUE(log.contains("HandlerList::invokeHandlers: invokeHandler(" + spin.toString() + ") failed, rc = 7"))
      << log.text();
  // Dropping is tied to the kind of failure: this entry stays and would be run again in the next
  // round.
  EXPECT_FALSE(log.contains("Unregistering"));
  EXPECT_EQ(list.size(), 1);
}

}  // namespace
