/*
 * Checks how operand kinds measure, decode and print the bytes after an opcode, and how a running
 * machine appears on the trace stack. Size, decode and print must agree on the number of bytes,
 * since a reader of bytecode steps from one instruction to the next by it.
 */
#include "util/ErrorLog.h"
#include "util/TraceBack.h"
#include "vm/OperandInfo.h"
#include "vm/VMTrace.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// print moves its code pointer past the operand, and after hands that position back. The 10
// appended here would come out as "a" if print left the stream in hex, so 255 must read "ff10".
std::string printed(const OperandInfo& kind, const uint8_t* code, const uint8_t** after = nullptr) {
  std::ostringstream out;
  kind.print(out, code);
  out << 10;  // back in decimal
  if (after) *after = code;
  return out.str();
}

}  // namespace

TEST(OperandInfo, KindsDecodeLittleEndianAndPrintInHex) {
  // The low byte comes first: 0x34, 0x12 is 0x1234.
  const uint8_t two[] = {0x34, 0x12};
  const uint8_t one[] = {0xFF};
  struct Case {
    const OperandInfo& kind;
    const uint8_t* code;
    int32_t size;
    uint32_t value;
    const char* text;
  } cases[] = {
      {kOneByteOperand, one, 1, 255, "ff10"},          {kTwoByteOperand, two, 2, 0x1234, "123410"},
      {kJumpOperand, two, 2, 0x1234, "123410"},         {kClassOperand, two, 2, 0x1234, "123410"},
      {kShortConstOperand, one, 1, 255, "ff10"},       {kLongConstOperand, two, 2, 0x1234, "123410"},
      {kShortStringOperand, one, 1, 255, "ff10"},      {kLongStringOperand, two, 2, 0x1234, "123410"},
  };
  for (const Case& c : cases) {
    const uint8_t* cursor = c.code;
    EXPECT_EQ(c.kind.size(c.code), c.size);
    EXPECT_EQ(c.kind.decode(cursor), c.value);
    EXPECT_EQ(cursor, c.code + c.size);
    const uint8_t* after = nullptr;
    EXPECT_EQ(printed(c.kind, c.code, &after), c.text);
    EXPECT_EQ(after, c.code + c.size);
  }
}

TEST(OperandInfo, InstructionLengthCountsTheOpcodeAndItsOperands) {
  const OperandInfo* longString[] = {&kLongStringOperand};
  const OperandInfo* call[] = {&kClassOperand, &kTwoByteOperand, &kOneByteOperand};
  // One byte for the opcode plus two for the operand. The call below adds 2 + 2 + 1 to its opcode,
  // giving 6.
  EXPECT_EQ(OperandInfo::instructionLength(longString, 1, nullptr), 3);
  EXPECT_EQ(OperandInfo::instructionLength(call, 3, nullptr), 6);
  EXPECT_EQ(OperandInfo::instructionLength(nullptr, 0, nullptr), 1);
}

TEST(VMTrace, PutsTheRunningMachineOnTheTraceStack) {
  VirtualMachine vm;
  const TraceBack* before = TraceBack::innermost();
  {
    VMTrace trace(&vm);
    EXPECT_EQ(TraceBack::innermost(), &trace);
    std::ostringstream out;
    TraceBack::printStack(out);
    // Searching backwards from position 0 matches only at the start. The name after "running" is
    // empty because no class was loaded.
    EXPECT_EQ(out.str().rfind("in VM " + std::to_string(vm.getID()) + " running \n", 0), 0u) << out.str();
  }
  EXPECT_EQ(TraceBack::innermost(), before);
}
