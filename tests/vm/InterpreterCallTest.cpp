/*
 * Checks how the interpreter enters, runs and leaves methods: instance, static, handler, native
 * and builtin calls, returns to C++, and the aborts on wrong operands. Tests build bytecode with
 * the Assembler and either run it directly through run(), or add it to the program as a method and
 * enter it through callMethod(). Results are read from the operand stack. An INVOKE on an invalid
 * object clears both stacks, but an abort from a failed check or a call stack overflow does not,
 * so tests clear them by hand before the next case.
 */
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "vm/InterpreterTestFixture.h"
#include "vm/NativeFunction.h"
#include "vm/StackOps.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Method numbers of the probe class below.
enum ProbeMethod { kGet = 0, kCallGet = 1, kSeven = 2, kNative = 3, kRecurse = 4, kCallBack = 5 };

// The native functions of the probe class: 0 pops the object and pushes 99;
// 1 calls the object's "get" back through the interpreter and pushes that
// result plus 1000.
void pushNinetyNine(VirtualMachine& vm) {
  // The object the method was called on is still on top of the stack. The native function has to
  // remove it, or it would stay under the result.
  vm.getStackOps().discard();
  vm.getStackOps().pushInt(99);
}

// The outer run waits inside this function while callMethod() runs the interpreter again on the
// same stacks. The 1000 is added only if that inner run ended by returning to native code, so
// Probe's 42 becomes 1042.
void callGetAgain(VirtualMachine& vm) {
  const VmData object = vm.getStackOps().pop();
  const int32_t state = vmtest::callMethod(vm, object, kGet);
  vm.getStackOps().pushInt(vm.getStackOps().popInt() + (state == EXIT_RANUNTILRETURN ? 1000 : 0));
}

// The position in the table is the number INVOKENATIVE carries: 0 is pushNinetyNine and 1 is
// callGetAgain. A change of order would need new numbers in the stubs of SetUp().
const NativeFunctionTable kProbeNatives = {{"native", &pushNinetyNine}, {"callBack", &callGetAgain}};

// Gives each test a Probe object whose field x is 42, with small methods that together cover the
// kinds of call tested here.
class InterpreterCallTest : public InterpreterTest {
protected:
  void SetUp() override {
    // SETFRAME takes the object off the stack and uses it as the frame itself, GETFRAME pushes it
    // again and GETIFIELD reads its field 0. No separate frame object is made.
    const int32_t get = program.addCode(
        Assembler().op(OPCODE_SETFRAME).op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, 0).op(OPCODE_RETURN));
    const int32_t callGet = program.addCode(
        Assembler().op(OPCODE_SETFRAME).op(OPCODE_GETFRAME).op16(OPCODE_INVOKE, kGet).op(OPCODE_RETURN));
    // Uses neither object nor frame, so it can be called through a class reference with nothing
    // else on the stack.
    const int32_t seven = program.addCode(Assembler().op8(OPCODE_BIPUSH, 7).op(OPCODE_RETURN));
    // A native stub: INVOKENATIVE with its two-byte number, then RETURN.
    const int32_t native = program.addCode(Assembler().op16(OPCODE_INVOKENATIVE, 0).op(OPCODE_RETURN));
    // Calls itself on the same object without an end condition, so only the size of the call stack
    // stops it.
    const int32_t recurse = program.addCode(
        Assembler().op(OPCODE_SETFRAME).op(OPCODE_GETFRAME).op16(OPCODE_INVOKE, kRecurse).op(OPCODE_RETURN));
    const int32_t callBack = program.addCode(Assembler().op16(OPCODE_INVOKENATIVE, 1).op(OPCODE_RETURN));
    // INVOKE finds a method by its position in this list, which therefore has to keep the order of
    // ProbeMethod.
    VmClass& cls = program.addClass("Probe", {{"x", VMINT}},
                                    {{"get", get},
                                     {"callGet", callGet},
                                     {"seven", seven},
                                     {"native", native},
                                     {"recurse", recurse},
                                     {"callBack", callBack}});
    // The table belongs to the class: INVOKENATIVE reaches it through the object on the stack.
    cls.setVTable(&kProbeNatives);
    probe = &cls;
    // This is the number of the class added last, so it has to be read before a test adds another
    // one.
    probeNumber = program.lastClassNumber();
    object = newObject(cls);
    object[0].setInt(42);
  }

  VmClass* probe = nullptr;
  int32_t probeNumber = 0;
  VmData object;
};

}  // namespace

TEST_F(InterpreterCallTest, ReturnToNativeCodeLeavesTheResultAndRestoresTheMachine) {
  // An address that none of the called methods uses. If the call did not put the instruction
  // pointer back, it would be left somewhere else.
  const int32_t before = program.addCode({OPCODE_NOP});
  vm.setCode(program.get());
  vm.setIP(before);
  // Goes two calls deep: callGet invokes get, whose 42 is passed up through both returns.
  EXPECT_EQ(EXIT_RANUNTILRETURN, vmtest::callMethod(vm, object, kCallGet));
  EXPECT_EQ(std::vector<std::string>{"42"}, stackText());
  EXPECT_EQ(before, vm.getIP());
  EXPECT_EQ(program.get(), vm.getCode().get());
  EXPECT_EQ(0, vm.getCallStack().depth());
  EXPECT_FALSE(vm.isRunning());
}

TEST_F(InterpreterCallTest, ReturnWithoutFramesEndsNormally) {
  // run() starts the code without a caller on the call stack, so RETURN has nowhere to go and ends
  // the run as EXIT_NORMAL; EXIT_RANUNTILRETURN is for a call entered from native code.
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op(OPCODE_LDICONST_1).op(OPCODE_RETURN)));
  EXPECT_EQ(std::vector<std::string>{"1"}, stackText());
}

TEST_F(InterpreterCallTest, InvokeOnAValueWithoutClassAbortsAndClearsBothStacks) {
  qvtest::LogCapture log("e");
  // A plain integer has no class in which the method could be looked up.
  stack().push(VmData(5));
  EXPECT_EQ(EXIT_ABORT, run(Assembler().op16(OPCODE_INVOKE, kGet).op(OPCODE_EXIT)));
  EXPECT_TRUE(log.contains("VirtualMachine::run(): OPCODE_INVOKE: Method called on invalid object ().\n"
                           "VirtualMachine::run(): CHEATER ALERT! (are you sure this invoke is on a valid system "
                           "object?)\n"));
  EXPECT_TRUE(log.contains("EXIT_ABORT: Clearing operand stack and call stack...\n"));
  EXPECT_TRUE(stack().isEmpty());
  EXPECT_TRUE(vm.getCallStack().isEmpty());
}

TEST_F(InterpreterCallTest, InvokeOnAStringWarnsOnceThatItHasNoClass) {
  qvtest::LogCapture log("ew");
  vm.getStackOps().pushString("text");
  EXPECT_EQ(EXIT_ABORT, run(Assembler().op16(OPCODE_INVOKE, kGet).op(OPCODE_EXIT)));
  int warnings = 0;
  // Each line with the text adds one. A contains() check would also pass if the warning came
  // twice.
  for (const std::string& line : log.lines()) warnings += line.find("is not a valid class id") != std::string::npos;
  EXPECT_EQ(1, warnings);
  EXPECT_TRUE(log.contains("OPCODE_INVOKE: Method called on invalid object"));
}

TEST_F(InterpreterCallTest, InvokeStaticCallsTheMethodOfTheReferencedClass) {
  // B2CPUSH pushes a class reference made from the class number, and INVOKESTATIC takes it from
  // the stack in place of an object.
  EXPECT_EQ(EXIT_NORMAL, run(Assembler()
                                 .op16(OPCODE_B2CPUSH, static_cast<uint16_t>(probeNumber))
                                 .op16(OPCODE_INVOKESTATIC, kSeven)
                                 .op(OPCODE_EXIT)));
  EXPECT_EQ(std::vector<std::string>{"7"}, stackText());
  stack().clear();

  qvtest::LogCapture log("e");
  // An integer is not a class reference, so this run stops at the type check.
  stack().push(VmData(1));
  EXPECT_EQ(EXIT_ABORT, run(Assembler().op16(OPCODE_INVOKESTATIC, kSeven).op(OPCODE_EXIT)));
  EXPECT_TRUE(log.contains("'theClass.isa(VMCLASS)'"));

  // makeClassRef() gives the number the type of a class reference, which gets it past the type
  // check. The lookup then fails because the program has no class 32000, and this abort also
  // empties the stack.
  VmData noClass(int32_t{32000});
  noClass.makeClassRef(vm);
  stack().push(noClass);
  EXPECT_EQ(EXIT_ABORT, run(Assembler().op16(OPCODE_INVOKESTATIC, kSeven).op(OPCODE_EXIT)));
  EXPECT_TRUE(log.contains("OPCODE_INVOKESTATIC: Method called on invalid object"));
  EXPECT_TRUE(stack().isEmpty());
}

TEST_F(InterpreterCallTest, HandlersCallTheirMethodOnTheirObject) {
  stack().push(object);
  // BUILDHANDLER replaces the object with a handler for its method, and INVOKEINDIRECT needs only
  // that handler to make the call.
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_BUILDHANDLER, kGet).op(OPCODE_INVOKEINDIRECT).op(OPCODE_EXIT)));
  EXPECT_EQ(std::vector<std::string>{"42"}, stackText());
  stack().clear();

  // Method numbers take two bytes, as the compiler writes them.
  stack().push(object);
  // 300 does not fit in one byte; cut to eight bits it would read back as 44. Probe has no method
  // 300, which does not matter because the handler is built but not called.
  EXPECT_EQ(EXIT_NORMAL, run(Assembler().op16(OPCODE_BUILDHANDLER, 300).op(OPCODE_EXIT)));
  ASSERT_TRUE(top().isa(VMHANDLER));
  // A handler holds its object in field 0 and its method number in field 1.
  EXPECT_EQ(300, top()[1].getPayload());
  EXPECT_EQ(object, top()[0]);
}

TEST_F(InterpreterCallTest, HandlerCompareTellsObjectAndMethodApart) {
  // Of the same class as object, so the third case differs in nothing but the object.
  const VmData other = newObject(*probe);
  struct Case {
    const VmData* firstObject;
    uint16_t firstMethod;
    const VmData* secondObject;
    uint16_t secondMethod;
    const char* result;
  } cases[] = {
      {&object, kGet, &object, kGet, "0"},
      {&object, kGet, &object, kSeven, "1"},
      {&object, kGet, &other, kGet, "1"},
  };
  for (const Case& c : cases) {
    // The second object ends up on top, so its handler is built first. SWAP then brings up the
    // first object for the other handler, and HCMP compares the two: 0 for equal, 1 for different.
    stack().push(*c.firstObject);
    stack().push(*c.secondObject);
    EXPECT_EQ(EXIT_NORMAL, run(Assembler()
                                   .op16(OPCODE_BUILDHANDLER, c.secondMethod)
                                   .op(OPCODE_SWAP)
                                   .op16(OPCODE_BUILDHANDLER, c.firstMethod)
                                   .op(OPCODE_HCMP)
                                   .op(OPCODE_EXIT)));
    EXPECT_EQ(std::vector<std::string>{c.result}, stackText());
    stack().clear();
  }
}

TEST_F(InterpreterCallTest, HandlerOpcodesCheckTheirOperands) {
  qvtest::LogCapture log("e");
  struct Case {
    VmData value;
    Opcode opcode;
    const char* condition;
  } cases[] = {
      {VmData(3), OPCODE_INVOKEINDIRECT, "handler.isa(VMHANDLER)"},
      {VmData(3), OPCODE_BUILDHANDLER, "handlerThis.isObject()"},
      {VmData(), OPCODE_BUILDSUPERHANDLER, "0 == \"not implemented yet!\""},
  };
  for (const Case& c : cases) {
    stack().push(c.value);
    // Cleared for each case, so that the text found belongs to this case's abort and not to an
    // earlier one.
    log.clear();
    // All the opcodes are written with a two-byte operand, though INVOKEINDIRECT takes none. The
    // run stops at the opcode, so the extra bytes are not reached.
    EXPECT_EQ(EXIT_ABORT, run(Assembler().op16(c.opcode, kGet).op(OPCODE_EXIT))) << c.condition;
    EXPECT_TRUE(log.contains(std::string("'") + c.condition + "'")) << c.condition;
    stack().clear();
  }
}

TEST_F(InterpreterCallTest, NativeMethodsRunWithoutAFrameAndMayCallBackIn) {
  EXPECT_EQ(EXIT_RANUNTILRETURN, vmtest::callMethod(vm, object, kNative));
  EXPECT_EQ(std::vector<std::string>{"99"}, stackText());
  stack().clear();

  // The native function enters the interpreter again for get: 42 plus 1000. The empty call stack
  // below shows that the inner call took its frames away.
  EXPECT_EQ(EXIT_RANUNTILRETURN, vmtest::callMethod(vm, object, kCallBack));
  EXPECT_EQ(std::vector<std::string>{"1042"}, stackText());
  EXPECT_TRUE(vm.getCallStack().isEmpty());
}

TEST_F(InterpreterCallTest, NativeCallsCheckObjectTableAndNumber) {
  qvtest::LogCapture log("e");
  const int32_t plain = program.addCode(Assembler().op16(OPCODE_INVOKENATIVE, 0).op(OPCODE_RETURN));
  // No setVTable() here, so an object of this class has no native functions to look up.
  VmClass& noTable = program.addClass("Plain", {}, {{"native", plain}});
  const VmData plainObject = newObject(noTable);
  struct Case {
    VmData target;
    uint16_t number;
    const char* condition;
  } cases[] = {
      {VmData(1), 0, "thisObj.isObject()"},
      {plainObject, 0, "vft"},
      {object, 2, "funcOffset < int(vft->size())"},
  };
  for (const Case& c : cases) {
    stack().push(c.target);
    log.clear();
    EXPECT_EQ(EXIT_ABORT, run(Assembler().op16(OPCODE_INVOKENATIVE, c.number).op(OPCODE_EXIT))) << c.condition;
    EXPECT_TRUE(log.contains(std::string("'") + c.condition + "'")) << c.condition;
    stack().clear();
  }
}

TEST_F(InterpreterCallTest, BuiltinsAreCalledByTheirTwoByteNumber) {
  // Becomes string constant 0, the one LDSC1 loads below.
  program.code().getStringConsts() = {"abc"};
  // The count is pushed first and the string last, so the string is on top when the builtin is
  // called. With 2 and "abc" it leaves the first two characters.
  EXPECT_EQ(EXIT_NORMAL, run(Assembler()
                                 .op8(OPCODE_BIPUSH, 2)
                                 .op8(OPCODE_LDSC1, 0)
                                 .op16(OPCODE_INVOKEBUILTIN, 1)
                                 .op(OPCODE_EXIT)));
  ASSERT_EQ(1, stack().depth());
  EXPECT_STREQ("ab", top().c_str());
}

TEST_F(InterpreterCallTest, FrameOpcodesOnAnEmptyCallStackAbort) {
  qvtest::LogCapture log("e");
  for (Opcode opcode : {OPCODE_GETFRAME, OPCODE_SETFRAME}) {
    // Gives SETFRAME a value to take, so that the missing frame is what stops the run.
    stack().push(VmData(1));
    log.clear();
    EXPECT_EQ(EXIT_ABORT, run(Assembler().op(opcode).op(OPCODE_EXIT)));
    EXPECT_TRUE(log.contains("Stack: Stack underflow in top().\n"));
    stack().clear();
  }
}

TEST_F(InterpreterCallTest, EndlessRecursionOverflowsTheCallStackCleanly) {
  qvtest::LogCapture log("e");
  EXPECT_EQ(EXIT_ABORT, vmtest::callMethod(vm, object, kRecurse));
  EXPECT_TRUE(log.contains("Stack: Stack overflow!\n"));
  // The push that does not fit is refused, so the depth stays at the capacity. This abort leaves
  // the call stack full, hence the clear() that follows.
  EXPECT_EQ(CallStack::kCapacity, vm.getCallStack().depth());
  vm.getCallStack().clear();
}

TEST_F(InterpreterCallTest, TraceNamesCallsAndReturns) {
  qvtest::LogCapture log("e");
  vm.setRecord(true);
  EXPECT_EQ(EXIT_RANUNTILRETURN, vmtest::callMethod(vm, object, kCallGet));
  std::vector<std::string> calls;
  for (const std::string& line : log.lines()) {
    // Keeps just the trace lines for invokes and returns, known by four spaces and the next
    // letter. compare() is fine with a line shorter than five characters.
    if (line.compare(0, 5, "    i") == 0 || line.compare(0, 5, "    r") == 0) calls.push_back(line);
  }
  // The first entry into callGet is not listed, since it comes from C++ and not from an INVOKE.
  // What remains is the inner call, its return into Probe and the last return to C++.
  EXPECT_EQ((std::vector<std::string>{"    invoke Probe.get", "    return to Probe",
                                      "    return EXIT_RANUNTILRETURN to C++"}),
            calls);
}

// A field of the object a local holds is read and written the same in one
// step as instruction by instruction: same result, same counts, same
// reports when the local holds no object.
TEST_F(InterpreterCallTest, FieldsOfALocalsObjectAnswerAsSingleSteps) {
  // Holder.bump: holder.member.x = 5 + holder.member.x, then returns it.
  const int32_t bump = program.addCode(Assembler()
                                           .op(OPCODE_SETFRAME)
                                           .op8(OPCODE_BIPUSH, 5)
                                           .op(OPCODE_GETFRAME)
                                           .op16(OPCODE_GETOFIELD, 0)
                                           .op16(OPCODE_GETIFIELD, 0)
                                           .op(OPCODE_IADD)
                                           .op(OPCODE_GETFRAME)
                                           .op16(OPCODE_GETOFIELD, 0)
                                           .op16(OPCODE_SETIFIELD, 0)
                                           .op(OPCODE_GETFRAME)
                                           .op16(OPCODE_GETOFIELD, 0)
                                           .op16(OPCODE_GETIFIELD, 0)
                                           .op(OPCODE_RETURN));
  // The member field starts null (an array field is made null).
  VmClass& holderClass = program.addClass("Holder", {{"member", VMARRAY}}, {{"bump", bump}});
  VmData holder = newObject(holderClass);
  const PoolReference probeRef = object.getReference();
  // Taken before the holder refers to the object, as the base for the count at the end.
  const int32_t probeCount = vm.getHeap().getPool().getRefCount(probeRef);

  qvtest::LogCapture log("e");
  // The member is still null, so the first read through it stops the run before anything is
  // stored.
  EXPECT_EQ(EXIT_ABORT, vmtest::callMethod(vm, holder, 0));
  EXPECT_TRUE(log.contains("'! TheStack.top().isNull()'"));
  vm.getCallStack().clear();
  stack().clear();

  holder[0] = object;
  // Whole, then in slices of one and of two instructions.
  for (const int32_t budget : {0, 1, 2}) {
    SCOPED_TRACE(budget);
    // Budget 0 runs the method in one go. Otherwise the run stops with EXIT_COUNTEXPIRED when its
    // budget is used up, and run() goes on from there until the method returns.
    int32_t state = vmtest::callMethod(vm, holder, 0, budget);
    while (state == EXIT_COUNTEXPIRED) state = vm.run(budget);
    EXPECT_EQ(EXIT_RANUNTILRETURN, state);
    ASSERT_EQ(1, stack().depth());
    EXPECT_EQ(object[0].getPayload(), top().getPayload());
    stack().clear();
  }
  // The method ran once for each of the three budgets and added 5 each time: 42 + 15 = 57. A step
  // repeated or lost between slices would change the sum.
  EXPECT_EQ(42 + 3 * 5, object[0].getPayload());
  // The one additional reference is the holder's field. References taken while the field was read
  // and written must have been given back.
  EXPECT_EQ(probeCount + 1, vm.getHeap().getPool().getRefCount(probeRef));

  // 7 is not null, so it gets past the check that stopped the first call and fails the one for a
  // live object.
  holder[0] = VmData(7);
  log.clear();
  EXPECT_EQ(EXIT_ABORT, vmtest::callMethod(vm, holder, 0));
  EXPECT_TRUE(log.contains("'object of a live machine'"));
  vm.getCallStack().clear();
  stack().clear();
}

// One INVOKE met by receivers of two classes whose methods make frames of
// different sizes, as compiled methods do ("b2cpush, newobj, setframe",
// then the object and the argument stored): each call runs its receiver's
// own method in its own frame, however often the site saw the other class
// before, and a method table changed between calls sends the next call to
// the method it now names.
TEST_F(InterpreterCallTest, ACallSiteRunsTheMethodOfEachReceiversClassInItsOwnFrame) {
  // This class describes a frame, not a receiver: field 0 is for the object and field 1 for the
  // argument n. High's frame below has two more fields.
  program.addClass("Low.value", {{"", VMUNKNOWN}, {"n", VMINT}}, {});
  const auto lowFrame = static_cast<uint16_t>(program.lastClassNumber());
  program.addClass("High.value", {{"", VMUNKNOWN}, {"n", VMINT}, {"a", VMINT}, {"b", VMINT}}, {});
  const auto highFrame = static_cast<uint16_t>(program.lastClassNumber());
  // Makes a new object of the frame class and sets it as the frame. The receiver is on top of the
  // stack with the argument under it, so field 0 is stored first and field 1 second.
  const auto prologue = [](uint16_t frame) {
    Assembler code;
    code.op16(OPCODE_B2CPUSH, frame).op(OPCODE_NEWOBJ).op(OPCODE_SETFRAME);
    code.op(OPCODE_GETFRAME).op16(OPCODE_SETOFIELD, 0).op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD, 1);
    return code;
  };
  // Low: n + 1. High: n * 10 + b, b a field only its frame has. Later: n + 70.
  const int32_t low = program.addCode(
      prologue(lowFrame).op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, 1).op(OPCODE_LDICONST_1).op(OPCODE_IADD).op(OPCODE_RETURN));
  // With n = 5 and b still 0 this gives 5 * 10 + 0 = 50. Field 3 lies outside Low's two-field
  // frame, so a run in the wrong frame would not find it.
  const int32_t high = program.addCode(prologue(highFrame)
                                           .op(OPCODE_GETFRAME)
                                           .op16(OPCODE_GETIFIELD, 1)
                                           .op8(OPCODE_BIPUSH, 10)
                                           .op(OPCODE_IMUL)
                                           .op(OPCODE_GETFRAME)
                                           .op16(OPCODE_GETIFIELD, 3)
                                           .op(OPCODE_IADD)
                                           .op(OPCODE_RETURN));
  const int32_t seventy = program.addCode(
      prologue(lowFrame).op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, 1).op8(OPCODE_BIPUSH, 70).op(OPCODE_IADD).op(OPCODE_RETURN));
  // call: value(5) on the object, from one INVOKE for both classes.
  const int32_t call =
      program.addCode(Assembler().op8(OPCODE_BIPUSH, 5).op(OPCODE_SWAP).op16(OPCODE_INVOKE, 0).op(OPCODE_RETURN));
  // Both classes get the same address for "call", which is what makes the two kinds of receiver
  // meet at one INVOKE.
  VmClass& lowClass = program.addClass("Low", {{"x", VMINT}}, {{"value", low}, {"call", call}});
  const VmData lowObject = newObject(lowClass);
  VmClass& highClass = program.addClass("High", {{"x", VMINT}}, {{"value", high}, {"call", call}});
  const VmData highObject = newObject(highClass);

  // Runs of one class come first, then shorter runs and single changes, so the site meets a new
  // class both after several equal calls and after one. Low answers 5 + 1 = 6, High 50.
  const std::vector<std::pair<const VmData*, int32_t>> calls = {
      {&lowObject, 6},   {&lowObject, 6},  {&lowObject, 6},  {&highObject, 50}, {&highObject, 50},
      {&highObject, 50}, {&lowObject, 6},  {&lowObject, 6},  {&highObject, 50}, {&lowObject, 6}};
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    // Method 1 is "call"; it pushes the 5 and invokes method 0 of whichever class the receiver
    // has.
    EXPECT_EQ(EXIT_RANUNTILRETURN, vmtest::callMethod(vm, *calls[i].first, 1));
    EXPECT_EQ(calls[i].second, vm.getStackOps().popInt());
    EXPECT_TRUE(stack().isEmpty());
  }
  // Redirects "value" of Low after the site has already called it. A call that still used the old
  // address would give 6 instead of 5 + 70 = 75.
  lowClass.getMethods().at(0).setCodeAddress(VmCodeAddress(program.get(), seventy));
  EXPECT_EQ(EXIT_RANUNTILRETURN, vmtest::callMethod(vm, lowObject, 1));
  EXPECT_EQ(75, vm.getStackOps().popInt());
}

// A slot of the call stack is used again by the next call: a method that
// never stores its frame object finds no fields there, whichever way the
// frame before it was made and given back (its own instructions, or the
// frame made and released at once).
TEST_F(InterpreterCallTest, AFrameWithoutItsObjectFindsNoFieldsOfTheFrameBeforeIt) {
  program.addClass("Kept.value", {{"", VMUNKNOWN}, {"n", VMINT}}, {});
  const auto frame = static_cast<uint16_t>(program.lastClassNumber());
  // value(n): n + 1 in a frame of its own.
  const int32_t value = program.addCode(Assembler()
                                            .op16(OPCODE_B2CPUSH, frame)
                                            .op(OPCODE_NEWOBJ)
                                            .op(OPCODE_SETFRAME)
                                            .op(OPCODE_GETFRAME)
                                            .op16(OPCODE_SETOFIELD, 0)
                                            .op(OPCODE_GETFRAME)
                                            .op16(OPCODE_SETIFIELD, 1)
                                            .op(OPCODE_GETFRAME)
                                            .op16(OPCODE_GETIFIELD, 1)
                                            .op(OPCODE_LDICONST_1)
                                            .op(OPCODE_IADD)
                                            .op(OPCODE_RETURN));
  // bare: the second field of a frame it never set.
  const int32_t bare = program.addCode(Assembler().op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, 1).op(OPCODE_RETURN));
  // first: value(5) from the same site, then bare; only: bare.
  Assembler first;
  // The loop runs while the code is assembled and writes the sequence three times. DUP keeps a
  // copy of the object for the next round, SWAP puts the object above the 5, and POP drops the
  // result.
  for (int i = 0; i < 3; ++i) {
    first.op(OPCODE_DUP).op8(OPCODE_BIPUSH, 5).op(OPCODE_SWAP).op16(OPCODE_INVOKE, 0).op(OPCODE_POP);
  }
  // The last copy of the object goes to bare, which takes the place on the call stack that the
  // frames of value had just before.
  first.op16(OPCODE_INVOKE, 1).op(OPCODE_RETURN);
  const int32_t afterValue = program.addCode(first);
  // Reaches bare at the same depth but with no call to value before it, for comparison.
  const int32_t only = program.addCode(Assembler().op16(OPCODE_INVOKE, 1).op(OPCODE_RETURN));
  VmClass& cls = program.addClass("Kept", {{"x", VMINT}}, {{"value", value}, {"bare", bare}, {"first", afterValue}, {"only", only}});
  const VmData kept = newObject(cls);

  // The field read finds the frame's null object, as on a fresh stack.
  const std::string nullField = "'! TheStack.top().isNull()' thrown; VM aborted\n";
  // "only" (3) runs before "first" (2), so the comparison is made before a frame of value has used
  // the call stack. Both have to stop with the same message.
  for (const int32_t method : {3, 2}) {
    SCOPED_TRACE(method);
    qvtest::LogCapture log("e");
    // bare reads field 1 of its frame object. If the frame of value were still to be found there,
    // the read would give the old 5 and the run would not abort.
    EXPECT_EQ(EXIT_ABORT, vmtest::callMethod(vm, kept, method));
    EXPECT_TRUE(log.contains(nullField)) << log.text();
    // An aborted run leaves both stacks as they were.
    vm.getCallStack().clear();
    stack().clear();
  }
}
