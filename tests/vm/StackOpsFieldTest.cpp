/*
 * Checks reading and writing float fields by name on the object on top of the data stack, and the
 * making of new objects there. The fixture loads the test class and pushes the machine's main
 * object, so what is written through the stack can be looked at directly through field().
 */
#include "MachineTestClasses.h"

#include "support/AssertHooks.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vmtest;

namespace {

class StackOpsField : public MachineTest {
protected:
  void SetUp() override {
    MachineTest::SetUp();
    loadCalc();
    ops().push(vm->getMainObject());
  }
  VmData& field(int index) { return vm->getMainObject()[index]; }
};

}  // namespace

TEST_F(StackOpsField, FloatFieldsOfTheObjectOnTopByName) {
  qvtest::LogCapture log;
  EXPECT_TRUE(ops().setFloatField("ratio", 2.5f));
  EXPECT_EQ(ops().getFloatField("ratio"), 2.5f);
  EXPECT_TRUE(field(kRatio).isa(VMFLOAT));
  // An untyped field takes a float.
  EXPECT_TRUE(ops().setFloatField(std::string("peer"), -1.0f));
  EXPECT_TRUE(field(kPeer).isa(VMFLOAT));
  EXPECT_EQ(ops().getFloatField("peer"), -1.0f);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(ops().depth(), 1);  // the object stays on top
}

TEST_F(StackOpsField, FieldsThatAreMissingOrNoFloatsAreLeftAlone) {
  qvtest::LogCapture log;
  // One name does not exist and the other is an integer field. Reading either answers 0 without a
  // word in the log, while writing is refused and logged, so the log is cleared for each name.
  for (const char* name : {"missing", "count"}) {
    log.clear();
    EXPECT_EQ(ops().getFloatField(name), 0.0f) << name;
    EXPECT_TRUE(log.lines().empty()) << name;
    EXPECT_FALSE(ops().setFloatField(name, 1.5f)) << name;
    EXPECT_EQ(log.lines(), std::vector<std::string>{"StackOps::setFloatField(" + std::string(name) +
                                                    ", 1.500000): Call failed."});
  }
  EXPECT_TRUE(field(kCount).isa(VMINT));
  EXPECT_EQ(field(kCount).getPayload(), 1);

  // Now an integer is on top and there is no object to search: the check on theClass fires and the
  // getter still goes on to answer 0.
  ops().pushInt(3);
  qvtest::AssertRecorder asserts;
  EXPECT_EQ(ops().getFloatField("ratio"), 0.0f);
  EXPECT_TRUE(asserts.fired("theClass"));
}

TEST_F(StackOpsField, NewObjectsAreLeftOnTheStackAfterTheirInit) {
  // Takes away the object pushed by the fixture, so that the depths below count only new objects.
  ops().clear();
  EXPECT_TRUE(ops().newObject("Calc"));
  ASSERT_EQ(ops().depth(), 1);
  EXPECT_EQ((*ops().top())[kCount].getPayload(), 1);
  EXPECT_TRUE(ops().newObject("Layout"));  // a class without init
  EXPECT_EQ(ops().pop().getClassName(), "Layout");
  qvtest::LogCapture quiet("");
  EXPECT_FALSE(ops().newObject("Nothing"));
  // Layout was popped, so the one entry left is the Calc object; the failed call pushed nothing.
  EXPECT_EQ(ops().depth(), 1);
}
