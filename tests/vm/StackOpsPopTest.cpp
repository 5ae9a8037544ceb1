/*
 * Checks the typed pops of the data stack and its listing as text. A NULL value is tolerated, with
 * a log line and an answer of zero or an empty string, while a value of another type raises
 * VmInvalidType and an empty stack raises VmUnderflow.
 */
#include "support/LogCapture.h"
#include "util/PlumtrexException.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(StackOpsPops, NullAnswersZeroAndWrongTypesRaise) {
  VirtualMachine vm;
  StackOps& ops = vm.getStackOps();
  qvtest::LogCapture log("e");
  ops.push(VmData());
  EXPECT_EQ(0, ops.popInt());
  ops.push(VmData());
  EXPECT_EQ(0.0f, ops.popFloat());
  ops.push(VmData());
  EXPECT_EQ("", ops.popString());
  EXPECT_TRUE(log.contains("StackOps::popInt(): stack top is NULL\n"));
  EXPECT_TRUE(log.contains("StackOps::popFloat(): stack top is NULL\n"));
  EXPECT_TRUE(log.contains("StackOps::popString(): stack top is NULL\n"));
  EXPECT_TRUE(ops.isEmpty());

  // Pairs a value with a pop that does not suit it: 0 is popInt, 1 popFloat and 2 popString.
  // Integers and floats are not converted into each other.
  struct Case {
    VmData value;
    int which;
    const char* condition;
  } cases[] = {
      {VmData(1.5f), 0, "'data.isa(VMINT)'"},
      {VmData(1), 1, "'data.isa(VMFLOAT)'"},
      {VmData(1), 2, "'data.isa(VMSTRING)'"},
  };
  for (const Case& c : cases) {
    ops.push(c.value);
    try {
      if (c.which == 0) ops.popInt();
      if (c.which == 1) ops.popFloat();
      if (c.which == 2) ops.popString();
      // Reached only when the pop returned instead of raising.
      ADD_FAILURE() << "nothing raised for " << c.condition;
    } catch (const VmInvalidType& error) {
      EXPECT_NE(std::string::npos, std::string(error.getMessage()).find(c.condition));
    }
    // The popped value is gone in every case.
    EXPECT_TRUE(ops.isEmpty());
  }
  EXPECT_THROW(ops.popInt(), VmUnderflow);
}

TEST(StackOpsPops, ListingShowsTheStackFromTheBottom) {
  VirtualMachine vm;
  StackOps& ops = vm.getStackOps();
  std::ostringstream empty;
  ops.print(empty);
  EXPECT_EQ("    <Empty>\n", empty.str());
  ops.pushInt(3);
  ops.push(VmData());
  ops.pushString("hi");
  std::ostringstream out;
  ops.print(out);
  // A string is listed with its payload number, which is read from the entry still on top rather
  // than fixed in the test.
  EXPECT_EQ("    [3]\n    [NULL object]\n    [String: " + std::to_string(ops.top()->getPayload()) + " = 'hi']\n", out.str());
}
