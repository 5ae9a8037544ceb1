// The locals' steps on an operand stack at its edge: a step that reads or
// stores a local stands for GETFRAME and field instructions, and GETFRAME
// pushes the frame object. Where that push (or the read's after it) finds
// the stack full, the run ends in its overflow, as the instructions one by
// one end it.

#include "support/LogCapture.h"
#include "vm/InterpreterTestFixture.h"
#include "vm/StackOps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint16_t kThis = 0;
constexpr uint16_t kArgument = 1;
constexpr uint16_t kLocal = 2;
// Values below the method's own: its prologue needs three slots above them.
constexpr int32_t kBelow = OperandStack::kCapacity - 24;

struct EdgeCase {
  const char* name;
  // Zeros the method pushes before the group, from kBelow on.
  int zeros;
  // The group, after them.
  void (*group)(vmtest::Assembler&);
};

class FullStackStepTest : public InterpreterTest, public ::testing::WithParamInterface<EdgeCase> {};

}  // namespace

TEST_P(FullStackStepTest, AGroupWhoseFramePushOverflowsEndsTheRunInTheOverflow) {
  const EdgeCase& edge = GetParam();
  program.addClass("Probe.edge", {{"", VMUNKNOWN}, {"a", VMINT}, {"l", VMINT}}, {});
  const uint16_t frame = static_cast<uint16_t>(program.lastClassNumber());
  Assembler method;
  method.op16(OPCODE_B2CPUSH, frame).op(OPCODE_NEWOBJ).op(OPCODE_SETFRAME);
  method.op(OPCODE_GETFRAME).op16(OPCODE_SETOFIELD, kThis).op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD, kArgument);
  for (int i = 0; i < edge.zeros; ++i) method.op(OPCODE_LDICONST_0);
  edge.group(method);
  method.op(OPCODE_EXIT);
  const int32_t at = program.addCode(method);
  VmClass& cls = program.addClass("Probe", {{"x", VMINT}}, {{"edge", at}});
  const VmData object = newObject(cls);

  // One by one (heap logging runs every instruction on its own), then as
  // the plan groups them.
  for (const bool single : {true, false}) {
    SCOPED_TRACE(single);
    vm.getHeap().setLogging(single);
    for (int32_t i = 0; i < kBelow; ++i) vm.getStackOps().pushInt(i);
    vm.getStackOps().pushInt(7);
    qvtest::LogCapture log("e");
    EXPECT_EQ(EXIT_ABORT, vmtest::callMethod(vm, object, 0));
    EXPECT_TRUE(log.contains("Stack overflow")) << log.text();
    vm.getHeap().setLogging(false);
    vm.getCallStack().clear();
    stack().clear();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, FullStackStepTest,
    ::testing::Values(
        // "local = argument" at one slot below the top: the second
        // GETFRAME overflows.
        EdgeCase{"Copy", 23,
                 [](vmtest::Assembler& code) {
                   code.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, kArgument).op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD,
                                                                                                     kLocal);
                 }},
        // A store into a local from a full stack.
        EdgeCase{"Store", 24,
                 [](vmtest::Assembler& code) { code.op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD, kLocal); }},
        // A store into a field of the object a local holds.
        EdgeCase{"MemberStore", 24,
                 [](vmtest::Assembler& code) {
                   code.op(OPCODE_GETFRAME).op16(OPCODE_GETOFIELD, kThis).op16(OPCODE_SETIFIELD, 0);
                 }},
        // "local = local + argument mod 7" at two slots below the top: the
        // constant's push overflows; the same without the store.
        EdgeCase{"LocalsConstantSum", 22,
                 [](vmtest::Assembler& code) {
                   code.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, kLocal).op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD,
                                                                                                  kArgument);
                   code.op8(OPCODE_BIPUSH, 7).op(OPCODE_IREM).op(OPCODE_IADD).op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD,
                                                                                                     kLocal);
                 }},
        EdgeCase{"LocalsConstant", 22,
                 [](vmtest::Assembler& code) {
                   code.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, kLocal).op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD,
                                                                                                  kArgument);
                   code.op(OPCODE_LDICONST_1).op(OPCODE_IADD);
                 }},
        // "this.edge(argument - 1)" from a full stack: the argument is not
        // made above the top, where the stack has no slot.
        EdgeCase{"LocalConstantCall", 24,
                 [](vmtest::Assembler& code) {
                   code.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, kArgument).op(OPCODE_LDICONST_1).op(OPCODE_ISUB);
                   code.op(OPCODE_GETFRAME).op16(OPCODE_GETOFIELD, kThis).op16(OPCODE_INVOKE, 0);
                 }},
        // "x = x + argument" of the object's field at one slot below the
        // top: the GETFRAME after the field's read overflows.
        EdgeCase{"MemberUpdate", 23,
                 [](vmtest::Assembler& code) {
                   code.op(OPCODE_GETFRAME).op16(OPCODE_GETOFIELD, kThis).op16(OPCODE_GETIFIELD, 0);
                   code.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, kArgument).op(OPCODE_IADD);
                   code.op(OPCODE_GETFRAME).op16(OPCODE_GETOFIELD, kThis).op16(OPCODE_SETIFIELD, 0);
                 }}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });
