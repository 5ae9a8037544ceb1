/*
 * Drives a machine from native code through ICEsub, ICEfunc and direct calls, then checks results,
 * exit states and what remains on its stacks. The fixture loads Calc first, so a test starts with
 * count at 1 and an empty operand stack. Arguments go onto the machine's own stack before the call
 * and the wrapper takes the result off it afterwards, so a failed call must leave the caller's
 * values in place. Later tests cover handlers, destroy methods that reach across two machines, and
 * field access by name.
 */
#include "MachineTestClasses.h"

#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/PlumtrexException.h"
#include "vm/ExitState.h"
#include "vm/ICEfunc.h"
#include "vm/ICEobj.h"
#include "vm/ICEsub.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace vmtest;

namespace {

// recordError is a free function with no object to write to, so the texts live at file level.
// SetUp clears them, as they would otherwise carry over from one test to the next.
std::vector<std::string> gErrorTexts;
void recordError(const std::string& text) { gErrorTexts.push_back(text); }

class NativeCall : public MachineTest {
protected:
  // Calc is loaded before the callback is installed, so an error raised while loading would not be
  // counted among the texts of the test.
  void SetUp() override {
    MachineTest::SetUp();
    loadCalc();
    gErrorTexts.clear();
    VirtualMachine::setErrorCallback(&recordError);
  }
  void TearDown() override {
    // The callback belongs to the class, not to one machine, and destroying a machine can run
    // bytecode, so it is removed first.
    VirtualMachine::setErrorCallback(nullptr);
    MachineTest::TearDown();
  }
  int32_t count() { return vm->getMainObject()[kCount].getPayload(); }
};

}  // namespace

TEST_F(NativeCall, ALoadedClassAnswersAFunctionCalledByNameWithArguments) {
  EXPECT_EQ(vm->getName(), "Calc");
  EXPECT_EQ(vm->getMainObject().getClassName(), "Calc");
  EXPECT_EQ(count(), 1);  // init ran
  EXPECT_TRUE(ops().isEmpty());

  ICEfunc<int> sum(vm, nullptr);
  sum.getStackOps().pushInt(3);  // the last argument first
  sum.getStackOps().pushInt(2);
  ASSERT_TRUE(sum.call("add"));
  EXPECT_EQ(sum.getResult(), 5);
  EXPECT_EQ(sum.getExitState(), EXIT_RANUNTILRETURN);

  ICEfunc<int> difference(vm, nullptr);
  // The stack holds 3, 10 with the first argument on top. minus swaps them to 10, 3 before ISUB,
  // which gives 10 - 3 = 7; unlike add, it would show a wrong argument order.
  difference.getStackOps().pushInt(3);
  difference.getStackOps().pushInt(10);
  ASSERT_TRUE(difference.call("minus"));
  EXPECT_EQ(difference.getResult(), 7);  // the first argument is the one pushed last

  EXPECT_EQ(ICEfunc<std::string>(vm, "greet").getResult(), "hello");
  EXPECT_EQ(ICEfunc<float>(vm, "RATIO").getResult(), 1.0f);  // names in any letter case
  EXPECT_TRUE(ICEsub(vm, "bump").succeeded());
  EXPECT_EQ(count(), 2);

  // The calls leave nothing behind.
  EXPECT_TRUE(ops().isEmpty());
  EXPECT_EQ(vm->getCallStack().depth(), 0);
  EXPECT_TRUE(gErrorTexts.empty());
}

TEST_F(NativeCall, CallsOnAnObjectOtherThanTheMainObject) {
  // The new object is left on the operand stack and its init does not run, so its count starts at
  // 0. bump then makes it 1, while the main object's count stays at the 1 its own init set.
  ASSERT_NE(vm->allocateAndClearObject("Calc"), kNoClassID);
  const VmData other = ops().pop();
  EXPECT_TRUE(ICEsub(vm, &other, "bump").succeeded());
  EXPECT_EQ(other[kCount].getPayload(), 1);
  EXPECT_EQ(count(), 1);
}

TEST_F(NativeCall, TargetsThatAreNoObjectsAndMissingMethods) {
  qvtest::LogCapture log("ewi");
  const VmData number(int32_t{4});
  EXPECT_EQ(vm->callMethod("bump", 0, &number), VirtualMachine::kTargetNotObject);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"VirtualMachine::callMethod(bump): Target VmData MUST be a class."});
  log.clear();
  // A class may lack a destroy method, so asking for it returns the same code as other missing
  // methods but logs nothing. Calc has none.
  EXPECT_EQ(vm->callMethod("destroy"), VirtualMachine::kNoSuchMethod);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(vm->callMethod("spin"), VirtualMachine::kNoSuchMethod);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"VirtualMachine::callMethod(spin): Method not found in class Calc!"});
  log.clear();
  {
    // With e alone the capture stays empty, so the missing method is not reported at that level.
    qvtest::LogCapture quiet("e");
    EXPECT_EQ(vm->callMethod("spin"), VirtualMachine::kNoSuchMethod);
    EXPECT_TRUE(quiet.lines().empty());
  }
  ICEsub missing(vm, "spin");
  EXPECT_FALSE(missing.succeeded());
  EXPECT_EQ(missing.getExitState(), VirtualMachine::kNoSuchMethod);
}

TEST_F(NativeCall, ABudgetOfOneRunsNothingAndKeepsTheFramesForTheNextRun) {
  const int32_t bump = classNamed("Calc").findMethod("bump");
  // The call has already pushed its two frames and the target when the budget runs out. They stay
  // in place, which is what lets run() pick the call up again.
  EXPECT_EQ(vm->callMethodByIndex(bump, nullptr, 1), EXIT_COUNTEXPIRED);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(vm->getCallStack().depth(), 2);
  EXPECT_EQ(ops().depth(), 1);  // the target
  // The dump lists the level above the native caller's.
  std::ostringstream dump;
  vm->print(dump);
  std::ostringstream expected;
  expected << "in VM " << vm->getID() << " running Calc\n  call stack:\n    at offset " << std::hex << vm->getIP()
           << std::dec << " in <<no stack frame>> from " << vm->getCode()->getName() << "\n  data stack:\n    ["
           << vm->getMainObject() << "]\n";
  EXPECT_EQ(dump.str(), expected.str());
  // The call goes on where it stopped and returns to native code.
  EXPECT_EQ(vm->run(), EXIT_RANUNTILRETURN);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(vm->getCallStack().depth(), 0);
  // A budget large enough for the whole method.
  EXPECT_EQ(vm->callMethodByIndex(bump, nullptr, 100), EXIT_RANUNTILRETURN);
  EXPECT_EQ(count(), 3);
}

TEST_F(NativeCall, AMethodThatRaisesAVmExceptionFailsAndLeavesTheMachineAsItWas) {
  ops().pushInt(7);  // the caller's own value
  const RCPtr<VmCode> code = vm->getCode();
  const int32_t ip = vm->getIP();
  // Repeating the failure shows that nothing piles up: a value or frame left by one round would
  // change the depths checked in the next.
  for (int round = 0; round < 3; ++round) {
    ICEsub sub(vm, nullptr);
    sub.getStackOps().pushInt(1);
    // fail divides 1 by 0. The argument pushed here is one the method never asks for, and it has
    // to be gone as well, leaving the caller's 7 alone on the stack.
    EXPECT_FALSE(sub.call("fail"));
    EXPECT_FALSE(sub.succeeded());
    EXPECT_EQ(sub.getExitState(), EXIT_ABORT);
    EXPECT_EQ(ops().depth(), 1);
    EXPECT_EQ(vm->getCallStack().depth(), 0);
    EXPECT_EQ(vm->getCode(), code);
    EXPECT_EQ(vm->getIP(), ip);
  }
  EXPECT_EQ(gErrorTexts.size(), 3u);
  EXPECT_EQ(ops().popInt(), 7);
  // The machine still answers.
  EXPECT_EQ(ICEfunc<std::string>(vm, "greet").getResult(), "hello");
}

TEST_F(NativeCall, ACallWithoutRoomForItsFramesIsRefused) {
  // A native call needs two frames, as the budget test shows. Filling the call stack to one below
  // its capacity leaves room for one, so the call must be refused without leaving a frame or its
  // target behind.
  CallStack& calls = vm->getCallStack();
  while (calls.depth() < CallStack::kCapacity - 1) calls.push(0, vm->getCode().get());
  {
    qvtest::LogCapture log;
    EXPECT_EQ(vm->callMethod("bump"), EXIT_ABORT);
    EXPECT_TRUE(log.contains("Stack: Stack overflow!\n"));
  }
  EXPECT_EQ(calls.depth(), CallStack::kCapacity - 1);
  EXPECT_TRUE(ops().isEmpty());
  EXPECT_EQ(count(), 1);
  calls.clear();
  EXPECT_TRUE(ICEsub(vm, "bump").succeeded());
}

TEST_F(NativeCall, PointsAndVectorsAreReadFromTheirFields) {
  VmData point;
  {
    ASSERT_NE(vm->allocateAndClearObject("Point"), kNoClassID);
    point = ops().pop();
  }
  const ICEfunc<math::Point> where(vm, &point, "where");
  ASSERT_TRUE(where.succeeded());
  EXPECT_EQ(where.getResult().x, 1.0f);
  // where stores into x and z only, so y keeps the zero of a freshly made object.
  EXPECT_EQ(where.getResult().y, 0.0f);
  EXPECT_EQ(where.getResult().z, -1.0f);
  const ICEfunc<math::Vector> direction(vm, &point, "where");
  EXPECT_EQ(direction.getResult().x, 1.0f);
  EXPECT_EQ(direction.getResult().z, -1.0f);
  EXPECT_TRUE(ops().isEmpty());

  // A number is no point, and neither is an object without float x, y, z.
  qvtest::LogCapture quiet("");
  ICEfunc<math::Point> sum(vm, nullptr);
  sum.getStackOps().pushInt(1);
  sum.getStackOps().pushInt(2);
  // add itself runs and answers 3, but an integer cannot be read as a point. The call therefore
  // fails at the result, which is still taken off the stack.
  EXPECT_FALSE(sum.call("add"));
  EXPECT_TRUE(ops().isEmpty());
  ASSERT_NE(vm->allocateAndClearObject("Calc"), kNoClassID);
  const VmData calc = ops().pop();
  ops().push(calc);
  // Calc has no x, y and z. The object is popped before the exception leaves popPoint, so the
  // stack ends up empty.
  EXPECT_THROW(StackOpsX(ops()).popPoint(), VmInvalidType);
  EXPECT_TRUE(ops().isEmpty());
}

TEST_F(NativeCall, ArgumentsOfACallNeverMadeAreDropped) {
  ops().pushInt(7);
  {
    // The inner scope ends the life of sub without a call. Its destructor drops the two arguments,
    // taking the depth from 3 back to the caller's single value.
    ICEsub sub(vm, nullptr);
    sub.getStackOps().pushInt(1);
    sub.getStackOps().pushString("two");
    EXPECT_EQ(ops().depth(), 3);
  }
  EXPECT_EQ(ops().depth(), 1);
  EXPECT_EQ(ops().popInt(), 7);
  // A machine that is not there calls nothing.
  ICEsub none(nullptr, "bump");
  EXPECT_FALSE(none.succeeded());
}

TEST_F(NativeCall, AResultOfAnotherTypeFailsTheCallWithTheCallOnTheTraceStack) {
  qvtest::LogCapture log("e");
  // greet runs normally and answers a string. Reading it as an int fails the call, consumes the
  // string and leaves the result at 0.
  ICEfunc<int> wrong(vm, "greet");
  EXPECT_FALSE(wrong.succeeded());
  EXPECT_EQ(wrong.getResult(), 0);
  EXPECT_TRUE(log.contains("data.isa(VMINT)")) << log.text();
  EXPECT_TRUE(log.contains("In ICEfunc for VM Calc, calling greet\n"));
  EXPECT_TRUE(ops().isEmpty());
}

TEST_F(NativeCall, AFunctionWithoutResultTakesNothingOfTheCallersStack) {
  // The waiting 42 has just the type the wrapper looks for. Popping a result without checking that
  // bump left one would answer 42 and rob the caller.
  ops().pushInt(42);
  ICEfunc<int> noResult(vm, "bump");
  EXPECT_FALSE(noResult.succeeded());
  EXPECT_EQ(noResult.getResult(), 0);
  EXPECT_EQ(ops().depth(), 1);
  EXPECT_EQ(ops().popInt(), 42);
}

TEST_F(NativeCall, HandlersRunTheirMethodUntilTheirMachineIsGone) {
  const int32_t bump = classNamed("Calc").findMethod("bump");
  const VmData handler(*vm, vm->getMainObject(), bump);
  EXPECT_EQ(vm->invokeHandler(handler), EXIT_RANUNTILRETURN);
  EXPECT_EQ(count(), 2);

  const int16_t otherID = VirtualMachine::create();
  VirtualMachine* other = VirtualMachine::findByID(otherID);
  ASSERT_TRUE(other->loadClass("Calc"));
  // The method number found in the first machine also fits here, because both loaded the same
  // class file.
  const VmData dead(*other, other->getMainObject(), bump);
  // A handler of this machine on an object of the other one.
  vm->getMainObject()[kHandler] = VmData(*vm, other->getMainObject(), bump);
  // Both handlers are built before the other machine is destroyed. The first names the dead
  // machine itself; this one names a living machine but an object of the dead one, and the two
  // cases are told apart in the log.
  const VmData deadObject = vm->getMainObject()[kHandler];
  VirtualMachine::destroyByID(otherID);
  qvtest::LogCapture log("e");
  EXPECT_EQ(vm->invokeHandler(dead), VirtualMachine::kMachineGone);
  EXPECT_TRUE(log.contains("VirtualMachine::invokeHandler(): VM is dead for handler "));
  EXPECT_EQ(vm->invokeHandler(deadObject), VirtualMachine::kMachineGone);
  EXPECT_TRUE(log.contains("VirtualMachine::invokeHandler(): VM is dead for handler's object "));
}

TEST_F(NativeCall, TheDestroyMethodRunsWhenTheLastReferenceGoes) {
  ASSERT_NE(vm->allocateAndClearObject("Keeper"), kNoClassID);
  VmData keeper = ops().pop();
  keeper[0] = vm->getMainObject();
  VmData copy = keeper;
  // The copy still refers to the Keeper, so overwriting one of two references must not run
  // destroy. Overwriting the second does, and destroy writes 99 through peer into the main
  // object's count.
  keeper.setInt(0);
  EXPECT_EQ(count(), 1);
  copy.setInt(0);
  EXPECT_EQ(count(), 99);
  EXPECT_TRUE(ops().isEmpty());
  EXPECT_EQ(vm->getCallStack().depth(), 0);
}

TEST_F(NativeCall, DestroyingAMachineRunsTheDestroyMethodOfItsMainObject) {
  const int16_t otherID = VirtualMachine::create();
  VirtualMachine* other = VirtualMachine::findByID(otherID);
  ASSERT_TRUE(other->loadClass("Calc"));
  ASSERT_TRUE(other->instantiateLoadedClass(*other->getCode()->getClass("Keeper", false), ""));
  EXPECT_EQ(other->getName(), "Keeper");
  // The Keeper refers to an object of the test's own machine, which outlives the other one, so the
  // effect of its destroy method can still be read after destroyByID.
  other->getMainObject()[0] = vm->getMainObject();
  VirtualMachine::destroyByID(otherID);
  EXPECT_EQ(VirtualMachine::findByID(otherID), nullptr);
  EXPECT_EQ(count(), 99);
}

TEST_F(NativeCall, NativeHandlesOnObjectsReachTheirFieldsByName) {
  ICEobj made("Calc", *vm);
  ICEfield countField("count");
  ICEfield ratioField("ratio");
  EXPECT_EQ(made[countField].getPayload(), 1);  // init ran
  made[ratioField].setFloat(2.5f);
  EXPECT_EQ(countField.getIndex(), kCount);
  EXPECT_EQ(made.getVM(), vm);

  const ICEobj wrapped("Calc", vm->getMainObject());
  EXPECT_EQ(wrapped[countField].getPayload(), 1);
  ICEfield missing("nothing");
  EXPECT_THROW(made[missing], VmInternalError);

  qvtest::AssertRecorder asserts;
  // Wrapping a value that is no object, or an object of another class, fires an assertion instead
  // of throwing, so the constructor returns and the recorder can be asked.
  const ICEobj number("Calc", VmData(int32_t{3}));
  EXPECT_TRUE(asserts.fired("obj.isObject()"));
  asserts.clear();
  const ICEobj notACalc("Keeper", vm->getMainObject());
  EXPECT_TRUE(asserts.fired("mClass->isa(className)"));
}
