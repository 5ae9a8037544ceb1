/*
 * Follows the virtual machine behind a Thinking object through its life: a placeholder when the
 * object is made, another machine after LoadVm, runs through callMethod and think, and its end
 * with the object. Object and machine are linked by an ID, so the tests show that a machine is
 * gone by findByID returning null. The counter script's fields tell which of its methods have run.
 */
#include "WorldTest.h"

#include "support/LogCapture.h"
#include "world/Thinking.h"

namespace {

using worldtest::WorldTest;
using ThinkingObjects = WorldTest;

// A plain scripted object.
class Scripted : public Thinking {};

TEST_F(ThinkingObjects, ANewObjectRunsThePlaceholderClass) {
  Scripted object;
  ASSERT_NE(object.getVmID(), 0);
  VirtualMachine* vm = object.getVM();
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(vm->getMainObject().getClassName(), "_Null");
  EXPECT_EQ(vm->getVMFName(), "Vehicles/_Null.vmf");
}

TEST_F(ThinkingObjects, LoadingReplacesTheMachine) {
  Scripted object;
  const int16_t placeholder = object.getVmID();
  ASSERT_TRUE(object.LoadVm(kCounterClass, ""));
  const int16_t first = object.getVmID();
  EXPECT_NE(first, placeholder);
  EXPECT_EQ(VirtualMachine::findByID(placeholder), nullptr);
  EXPECT_EQ(object.getVM()->getMainObject().getClassName(), "Counter");
  EXPECT_TRUE(object.callMethod("hello"));
  EXPECT_TRUE(object.callMethod("tick"));
  EXPECT_EQ(field(*object.getVM(), "runs"), 1);

  // A missing file: the old machine is gone all the same, and the new one
  // stays empty.
  qvtest::LogCapture log("e");
  // The old machine is dropped even though the load fails, so a caller cannot fall back on it. The
  // object still has a machine with a new ID, but without a main object.
  EXPECT_FALSE(object.LoadVm("Tests/Missing.vmf", "VehicleSystemObject"));
  EXPECT_TRUE(log.contains("Thinking::LoadVm(Tests/Missing.vmf, VehicleSystemObject): can't load .vmf!"))
      << log.text();
  EXPECT_EQ(VirtualMachine::findByID(first), nullptr);
  ASSERT_NE(object.getVM(), nullptr);
  EXPECT_NE(object.getVmID(), first);
  EXPECT_FALSE(object.getVM()->getMainObject().isObject());
}

TEST_F(ThinkingObjects, CallingAMethodTheClassLacksFails) {
  Scripted object;
  ASSERT_TRUE(object.LoadVm(kCounterClass, ""));
  qvtest::LogCapture log("e");
  EXPECT_FALSE(object.callMethod("fly"));
  // The tick limit ends the run of "spin"; callMethod then reports false although the method
  // exists.
  object.getVM()->setMaxTicks(500);
  EXPECT_FALSE(object.callMethod("spin")) << "a run that does not end normally";
}

TEST_F(ThinkingObjects, ThinkingRunsTheUpdateHandlersWhateverTheFrameTime) {
  Scripted object;
  ASSERT_TRUE(object.LoadVm(kCounterClass, ""));
  VirtualMachine& vm = *object.getVM();
  object.addUpdateHandler(handler(vm, "tick"));
  object.addUpdateHandler(handler(vm, "other"));
  // Handlers run once per call, even for a frame time of 0, so they must not take a call to mean
  // that time has passed.
  object.think(0.0f);
  EXPECT_EQ(field(vm, "runs"), 1);
  EXPECT_EQ(field(vm, "others"), 1);
  object.think(1.0f);
  EXPECT_EQ(field(vm, "runs"), 2);
  EXPECT_EQ(field(vm, "others"), 2);
  // The handler is built anew here, so removal goes by what it refers to, not by the identity of
  // the value added.
  object.removeUpdateHandler(handler(vm, "other"));
  object.think(0.5f);
  EXPECT_EQ(field(vm, "runs"), 3);
  EXPECT_EQ(field(vm, "others"), 2);
}

TEST_F(ThinkingObjects, ACopyHasNoMachineAndDoesNothing) {
  Scripted object;
  qvtest::LogCapture log("e");
  Scripted copy(object);
  EXPECT_TRUE(log.contains("Warning: Thinking copy constructor doing nothing."));
  EXPECT_EQ(copy.getVmID(), 0);
  // Drops the copy warning so that the next check sees just what using the copy logs. With ID 0,
  // getVM gives null and callMethod fails, and think must cope with that too.
  log.clear();
  EXPECT_EQ(copy.getVM(), nullptr);
  EXPECT_FALSE(copy.callMethod("hello"));
  copy.think(0.1f);
  EXPECT_TRUE(log.contains("vmID != 0"));
  EXPECT_NE(object.getVM(), nullptr) << "the source keeps its machine";
}

TEST_F(ThinkingObjects, DestroyingTheObjectDestroysItsMachine) {
  // Declared outside the block so that the handler outlives the object: it refers to the machine
  // without keeping it alive, and findVM then gives null.
  VmData held;
  int16_t id = 0;
  {
    Scripted object;
    ASSERT_TRUE(object.LoadVm(kCounterClass, ""));
    id = object.getVmID();
    held = handler(*object.getVM(), "tick");
  }
  EXPECT_EQ(VirtualMachine::findByID(id), nullptr);
  EXPECT_EQ(held.findVM(), nullptr);
}

}  // namespace
