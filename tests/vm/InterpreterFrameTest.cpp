// The frame objects of calls within one code, as compiled methods make
// them: "b2cpush frame class, newobj, setframe", then their object and
// arguments stored in the frame's fields. A frame's block is handed to the
// next call once the frame is released; a frame something else still holds
// keeps its block and fields.

#include "support/LogCapture.h"
#include "vm/InterpreterTestFixture.h"
#include "vm/StackOps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Method numbers of the probe class.
enum FrameMethod { kDriver = 0, kSwap = 1, kKeep = 2, kWide = 3 };

// Probe fields.
constexpr uint16_t kKept = 1;
// Frame fields of the callees: the object, the argument, a local.
constexpr uint16_t kThis = 0;
constexpr uint16_t kArgument = 1;
constexpr uint16_t kLocal = 2;

class InterpreterFrameTest : public InterpreterTest {
protected:
  // Probe.driver calls swap(5), swap(7), keep(9), then wide(1) when asked
  // to (its argument is not 0), and returns the sum of the results.
  // swap(a) answers its local's value before storing a in it: a frame that
  // showed a previous call's fields would answer that call's argument.
  // keep(a) stores its own frame in the probe's field "kept" and answers
  // a. wide(a) has a frame of five fields and answers a.
  void SetUp() override {
    driverFrame = frameClass("Probe.driver", 2);
    swapFrame = frameClass("Probe.swap", 3);
    keepFrame = frameClass("Probe.keep", 3);
    wideFrame = frameClass("Probe.wide", 5);

    Assembler driver;
    prologue(driver, driverFrame, 2);
    call(driver, kSwap, 5);
    call(driver, kSwap, 7).op(OPCODE_IADD);
    call(driver, kKeep, 9).op(OPCODE_IADD);
    driver.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, kArgument).jump(OPCODE_IFEQ, "done");
    call(driver, kWide, 1).op(OPCODE_IADD);
    driver.label("done").op(OPCODE_RETURN);

    Assembler swap;
    prologue(swap, swapFrame, 2);
    swap.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, kLocal);
    swap.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, kArgument).op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD, kLocal);
    swap.op(OPCODE_RETURN);

    Assembler keep;
    prologue(keep, keepFrame, 2);
    keep.op(OPCODE_GETFRAME).op(OPCODE_GETFRAME).op16(OPCODE_GETOFIELD, kThis).op16(OPCODE_SETOFIELD, kKept);
    keep.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, kArgument).op(OPCODE_RETURN);

    Assembler wide;
    prologue(wide, wideFrame, 2);
    wide.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, kArgument).op(OPCODE_RETURN);

    const int32_t driverAt = program.addCode(driver);
    const int32_t swapAt = program.addCode(swap);
    const int32_t keepAt = program.addCode(keep);
    const int32_t wideAt = program.addCode(wide);
    VmClass& cls = program.addClass("Probe", {{"x", VMINT}, {"kept", VMARRAY}},
                                    {{"driver", driverAt}, {"swap", swapAt}, {"keep", keepAt}, {"wide", wideAt}});
    object = newObject(cls);
  }

  // A frame class with the object's field and fields - 1 integers; its
  // number in the code's class table.
  uint16_t frameClass(const std::string& name, int fields) {
    std::vector<vmtest::FieldSpec> specs = {{"", VMUNKNOWN}};
    for (int i = 1; i < fields; ++i) specs.push_back({"f" + std::to_string(i), VMINT});
    program.addClass(name, specs, {});
    return static_cast<uint16_t>(program.lastClassNumber());
  }
  // A method's first instructions: its frame made, then the object and
  // stores - 1 arguments stored in its first fields.
  static void prologue(Assembler& code, uint16_t frame, uint16_t stores) {
    code.op16(OPCODE_B2CPUSH, frame).op(OPCODE_NEWOBJ).op(OPCODE_SETFRAME);
    for (uint16_t field = 0; field < stores; ++field) code.op(OPCODE_GETFRAME).op16(OPCODE_SETOFIELD, field);
  }
  // A call of the method on the frame's object with the argument.
  static Assembler& call(Assembler& code, uint16_t method, int8_t argument) {
    return code.op8(OPCODE_BIPUSH, static_cast<uint8_t>(argument))
        .op(OPCODE_GETFRAME)
        .op16(OPCODE_GETOFIELD, kThis)
        .op16(OPCODE_INVOKE, method);
  }
  // Runs the driver with the argument whole or in slices of the budget;
  // the exit state.
  int32_t runDriver(int32_t argument, int32_t budget = 0) {
    vm.getStackOps().pushInt(argument);
    int32_t state = vmtest::callMethod(vm, object, kDriver, budget);
    while (budget > 0 && state == EXIT_COUNTEXPIRED) state = vm.run(budget);
    return state;
  }

  uint16_t driverFrame = 0;
  uint16_t swapFrame = 0;
  uint16_t keepFrame = 0;
  uint16_t wideFrame = 0;
  VmData object;
};

}  // namespace

TEST_F(InterpreterFrameTest, ANewFrameStartsWithItsFirstValuesWhateverTheCallBeforeLeftAndAKeptFrameOutlivesItsCall) {
  const int32_t usedBefore = vm.getHeap().getAllocatedSize();
  int64_t wholeCount = 0;
  // Whole, then in slices that end inside the calls' first instructions:
  // the same instructions are counted.
  for (const int32_t budget : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE(budget);
    object[kKept] = VmData();
    const int64_t before = program.code().getTotalInstructions();
    EXPECT_EQ(EXIT_RANUNTILRETURN, runDriver(1, budget));
    const int64_t counted = program.code().getTotalInstructions() - before;
    if (budget == 0) wholeCount = counted;
    EXPECT_EQ(wholeCount, counted);
    // swap answers 0 twice, keep 9, wide 1.
    ASSERT_EQ(1, stack().depth());
    EXPECT_EQ(10, stack().pop().getPayload());

    // The frame keep stored is whole: its object, its argument and its
    // local, its count the field's alone.
    VmData kept = object[kKept];
    ASSERT_TRUE(kept.isObject());
    EXPECT_EQ("Probe.keep", kept.getClassName());
    EXPECT_EQ(object, kept[kThis]);
    EXPECT_EQ(9, kept[kArgument].getPayload());
    EXPECT_EQ(0, kept[kLocal].getPayload());
    EXPECT_EQ(2, vm.getHeap().getPool().getRefCount(kept.getReference()));
  }
  // Only the last kept frame is left.
  object[kKept] = VmData();
  EXPECT_EQ(usedBefore, vm.getHeap().getAllocatedSize());
  EXPECT_EQ(0, vm.getCallStack().depth());
}

TEST_F(InterpreterFrameTest, AFrameTheHeapHasNoRoomForEndsTheRunAsAnyAllocation) {
  // Room for the frames of driver, swap and keep (which stays), and one
  // item more: wide's frame of five does not fit.
  const int32_t usedBefore = vm.getHeap().getAllocatedSize();
  const int32_t free = vm.getHeap().getPoolSize() - usedBefore;
  const VmData filler(vm, VMARRAY, free - 2 - 3 - 3 - 1);
  qvtest::LogCapture log("e");
  EXPECT_EQ(EXIT_ABORT, runDriver(1));
  EXPECT_TRUE(log.contains("Out of memory in VM Heap.")) << log.text();
  EXPECT_TRUE(log.contains("VirtualMachine::allocateObject(Probe.wide)")) << log.text();
  EXPECT_TRUE(log.contains("'class ID of a loaded class' thrown; VM aborted")) << log.text();
  // The run ends in wide's allocation: the sum so far, wide's argument and
  // object on the stack, the driver's frame above the native caller's two.
  EXPECT_EQ((std::vector<std::string>{"9", "1", object.toString()}), stackText());
  EXPECT_EQ(3, vm.getCallStack().depth());
  EXPECT_TRUE(object[kKept].isObject());
  // Every frame goes with the stacks, the kept one with its field.
  vm.getCallStack().clear();
  stack().clear();
  object[kKept] = VmData();
  EXPECT_EQ(usedBefore + free - 9, vm.getHeap().getAllocatedSize());
}

TEST_F(InterpreterFrameTest, EveryMethodsFrameClassStaysKnownAndNoCallTargetIsForgottenWhileFramesAreMade) {
  // The first run finds the frame classes of driver, swap, keep and wide in
  // turn; finding one must not forget the others, nor the call targets the
  // methods keep.
  ASSERT_EQ(EXIT_RANUNTILRETURN, runDriver(1));
  stack().clear();
  const std::vector<const VmClass*>& known = program.code().getFrameClasses();
  for (const uint16_t frame : {driverFrame, swapFrame, keepFrame, wideFrame}) {
    SCOPED_TRACE(frame);
    ASSERT_LT(frame, known.size());
    ASSERT_NE(nullptr, known[frame]);
    EXPECT_EQ(program.code().getClassAt(frame), known[frame]);
  }
  const uint32_t changes = VmClass::callTargetChanges();
  for (const int32_t budget : {0, 1, 3}) {
    SCOPED_TRACE(budget);
    object[kKept] = VmData();
    EXPECT_EQ(EXIT_RANUNTILRETURN, runDriver(1, budget));
    EXPECT_EQ(10, stack().pop().getPayload());
  }
  EXPECT_EQ(changes, VmClass::callTargetChanges());
  object[kKept] = VmData();
}

TEST_F(InterpreterFrameTest, ASettingSwitchedOnBetweenRunsReachesCallsThatMadeTheirFramesBefore) {
  // The first run fills every call site; each later run makes its frames
  // again at once unless a setting of the log or of any machine stands in
  // the way. Each setting is switched on after the sites are filled and
  // must show on the next run as on a first: every frame's "Allocated new"
  // line while the log traces new objects; the same results, counts and
  // heap whatever another machine traces or logs.
  enum Setting { kNone, kNewObjectLines, kOtherMachineTraced, kOtherHeapLogged, kOtherGoneWhileTraced };
  ASSERT_EQ(EXIT_RANUNTILRETURN, runDriver(1));
  stack().clear();
  object[kKept] = VmData();
  const int32_t usedBefore = vm.getHeap().getAllocatedSize();
  const int64_t before = program.code().getTotalInstructions();
  ASSERT_EQ(EXIT_RANUNTILRETURN, runDriver(1));
  const int64_t wholeCount = program.code().getTotalInstructions() - before;
  stack().clear();
  object[kKept] = VmData();
  for (const Setting setting : {kNone, kNewObjectLines, kOtherMachineTraced, kOtherHeapLogged, kOtherGoneWhileTraced}) {
    SCOPED_TRACE(setting);
    {
      qvtest::LogCapture log(setting == kNewObjectLines ? "eN" : "e");
      std::optional<VirtualMachine> other(std::in_place);
      if (setting == kOtherMachineTraced || setting == kOtherGoneWhileTraced) other->setRecord(true);
      if (setting == kOtherHeapLogged || setting == kOtherGoneWhileTraced) other->getHeap().setLogging(true);
      // Gone while tracing and logging its heap.
      if (setting == kOtherGoneWhileTraced) other.reset();
      EXPECT_EQ(setting != kNone && setting != kOtherGoneWhileTraced,
                (VmClass::callGuard() & ~VmClass::kCallTargetChangesMask) != 0);
      for (const int32_t budget : {0, 2}) {
        SCOPED_TRACE(budget);
        log.clear();
        const int64_t start = program.code().getTotalInstructions();
        EXPECT_EQ(EXIT_RANUNTILRETURN, runDriver(1, budget));
        EXPECT_EQ(wholeCount, program.code().getTotalInstructions() - start);
        ASSERT_EQ(1, stack().depth());
        EXPECT_EQ(10, stack().pop().getPayload());
        // driver, swap twice, keep and wide.
        size_t made = 0;
        for (const std::string& line : log.lines()) {
          made += line.rfind("Allocated new ", 0) == 0 && line.find("Class=Probe.") != std::string::npos;
        }
        EXPECT_EQ(setting == kNewObjectLines ? 5u : 0u, made) << log.text();
        object[kKept] = VmData();
        EXPECT_EQ(usedBefore, vm.getHeap().getAllocatedSize());
      }
    }
    // Nothing is left switched on once the log and the other machine are
    // back as they were.
    EXPECT_EQ(0u, VmClass::callGuard() & ~VmClass::kCallTargetChangesMask);
  }
}
