/*
 * Checks how StackOpsX turns script objects on a machine's stack into C++ values and builds script
 * objects from C++ values. The fixture loads one program that mentions the value classes, so that
 * make can create them by name. A typical test creates an object, overwrites fields by index,
 * pushes it through ops(), pops it through x() and compares both the value and the captured log.
 * Both helpers work on the same machine's stack, so a pop that left its operand behind would
 * disturb the steps after it. The last test covers SysReturnValue, which pushes its result when it
 * goes out of scope.
 */
#include "ScriptFolder.h"

#include "support/LogCapture.h"
#include "system/StackOpsX.h"
#include "system/SysReturnValue.h"
#include "vm/FloatBits.h"
#include "util/PlumtrexException.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A machine whose code holds every value class of Include/: its main
// object has a field of each.
class Marshalling : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string program = folder.compile("Values/Values.ice",
                                               "class Values\n"
                                               "  a as Point\n  b as Vector\n  c as Position\n  d as Cone\n"
                                               "  e as Box\n  f as Line\n  g as Color\n  h as VisualProperties\n"
                                               "  i as EntityDescription\n"
                                               "end class\n");
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can rely on
    // the classes being loaded.
    ASSERT_FALSE(program.empty());
    ASSERT_TRUE(vm->loadVMF(program, true));
  }

  StackOps& ops() { return vm->getStackOps(); }
  // Builds a new StackOpsX for each call. The stack belongs to the machine, so whatever ops()
  // pushed is there for the next x() to pop.
  StackOpsX x() { return StackOpsX(ops()); }

  // A new object of the class, taken off the stack.
  VmData make(const std::string& className) {
    // The fatal ASSERT macros need a void function, so a failed creation is only recorded here and
    // the pop still runs.
    EXPECT_TRUE(ops().newObject(className)) << className;
    return ops().pop();
  }
  // Fields are written by position, not by name: 0, 1 and 2 take x, y and z. The tests use it for
  // Point and Vector, which share that layout.
  VmData point(const std::string& className, float px, float py, float pz) {
    VmData value = make(className);
    value[0].setFloat(px);
    value[1].setFloat(py);
    value[2].setFloat(pz);
    return value;
  }
  VmData color(float r, float g, float b, float a) {
    VmData value = make("Color");
    const float channels[] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) value[i].setFloat(channels[i]);
    return value;
  }

  qvtest::ScriptFolder folder;
  qvtest::TestMachine vm;
};

// Takes the common XyzSet type so that points and vectors can both be compared. The checks are not
// fatal, so one call can report all three coordinates.
void expectPoint(const math::XyzSet& actual, float ex, float ey, float ez, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.x, ex) << what;
  EXPECT_FLOAT_EQ(actual.y, ey) << what;
  EXPECT_FLOAT_EQ(actual.z, ez) << what;
}

}  // namespace

TEST_F(Marshalling, PointsAndVectorsPassForEachOtherAndNothingElseDoes) {
  ops().push(point("Vector", 1, 2, 3));
  expectPoint(x().popPoint(), 1, 2, 3, "point of a vector");
  ops().push(point("Point", 4, 5, 6));
  expectPoint(x().popVector(), 4, 5, 6, "vector of a point");

  qvtest::LogCapture quiet("");
  ops().pushInt(7);
  // The exception is caught by hand because its message is checked too. ADD_FAILURE covers the
  // case where nothing is thrown.
  try {
    x().popPoint();
    ADD_FAILURE() << "an integer read as a point";
  } catch (const VmInvalidType& error) {
    EXPECT_NE(std::string(error.getMessage()).find("pointData.isObject()"), std::string::npos) << error.getMessage();
  }
  ops().push(make("Color"));  // float fields, but not x, y and z
  EXPECT_THROW(x().popPoint(), VmInvalidType);
  // The integer and the Color were both refused with an exception, yet neither is left on the
  // stack: a strict pop consumes its operand even when it throws.
  EXPECT_TRUE(ops().isEmpty());
}

TEST_F(Marshalling, LenientPopsLogAndGiveTheirDefault) {
  {
    qvtest::LogCapture log;
    // A plain integer has no class at all, so two lines are logged: one from the class lookup and
    // one from the pop. The result is still usable: the origin, facing +X with +Z up.
    ops().pushInt(3);
    const math::Position position = x().popPosition();
    EXPECT_EQ(log.text(),
              "Warn: VmType::getClassID: mTypeID is not a valid class id (-1).\n"
              "StackOpsX::popPosition(): VmData on mStack isn't even a class (type id is -1)!\n");
    expectPoint(position.point(), 0, 0, 0, "location");
    expectPoint(position.forward(), 1, 0, 0, "forward");
    expectPoint(position.up(), 0, 0, 1, "up");
  }
  struct Case {
    const char* expected;
    const char* line;
  };
  // Each row pairs the class that a pop wants with the complete log text it must write when it
  // finds a Point instead.
  const Case cases[] = {
      {"Position", "StackOpsX::popPosition(): Class on mStack ain't a position, it's a Point.\n"},
      {"Cone", "StackOpsX::popCone2D(): Class on mStack ain't a cone, it's a Point.\n"},
      {"Box", "StackOpsX::popBox2D(): Class on mStack ain't a Box, it's a Point.\n"},
      {"Line", "StackOpsX::popLine(): Class on mStack ain't a line, it's a Point.\n"},
      {"VisualProperties", "StackOpsX::popVisualProperties(): Class on mStack ain't a VisualProperties, it's a Point.\n"},
  };
  for (const Case& c : cases) {
    // The capture is made anew in each round, so the exact comparison at the end sees the line of
    // one case only.
    qvtest::LogCapture log;
    ops().push(point("Point", 1, 1, 1));
    // Copied into a string so that == compares the text. On the const char pointers it would
    // compare addresses.
    const std::string expected = c.expected;
    if (expected == "Position") {
      expectPoint(x().popPosition().forward(), 1, 0, 0, c.expected);
    } else if (expected == "Cone") {
      const math::Cone2D cone = x().popCone2D();
      EXPECT_EQ(cone.getSpread(), 45.0f);
      EXPECT_EQ(cone.getNumPoints(), 3);
    } else if (expected == "Box") {
      expectPoint(x().popBox2D().getEnd(), 0, 0, 0, c.expected);
    } else if (expected == "Line") {
      expectPoint(x().popLine().getStart(), 0, 0, 0, c.expected);
    } else {
      // The last branch takes whatever name the others did not, so a further row in the table
      // needs its own branch before this one.
      const VisualProperties properties = x().popVisualProperties();
      EXPECT_EQ(properties.getStartColor(), Color(8));
      EXPECT_EQ(properties.getMode(), 1);
    }
    EXPECT_EQ(log.text(), c.line);
    EXPECT_TRUE(ops().isEmpty());
  }
}

TEST_F(Marshalling, StructuredValuesAreReadByFieldPosition) {
  // One capture spans several pops. The empty log checked after the first fade therefore vouches
  // for the box and the line as well.
  qvtest::LogCapture log;
  // A Box keeps x and y of its corners and is drawn 1 wide.
  VmData box = make("Box");
  box[0] = point("Point", 1, 2, 3);
  box[1] = point("Point", 4, 5, 6);
  ops().push(box);
  const math::Line2D flat = x().popBox2D();
  expectPoint(flat.getStart(), 1, 2, 0, "first corner");
  expectPoint(flat.getEnd(), 4, 5, 0, "second corner");
  EXPECT_EQ(flat.getWidth(), 1);

  VmData line = make("Line");
  line[0] = point("Point", 1, 2, 3);
  line[1] = point("Vector", 4, 5, 6);  // any class, read by position
  line[2] = VmData(int32_t(7));
  ops().push(line);
  const math::Line2D read = x().popLine();
  expectPoint(read.getEnd(), 4, 5, 6, "line end");
  EXPECT_EQ(read.getWidth(), 7);

  // Colours are clamped and stored as bytes.
  VmData fade = make("VisualProperties");
  fade[1] = color(1.5f, -0.2f, 0.5f, 1.0f);
  fade[2] = VmData(int32_t(3));
  fade[3] = VmData(2.5f);
  ops().push(fade);
  VisualProperties properties = x().popVisualProperties();
  // Each channel is clamped to 0..1, scaled by 255 and cut to a whole number: 1.5 becomes 255,
  // -0.2 becomes 0, and 0.5 gives 127.5, which is stored as 127.
  EXPECT_EQ(properties.getEndColor(), Color(255, 0, 127, 255));
  EXPECT_EQ(properties.getStartColor(), Color(255, 255, 255, 255));  // as the class's init left it
  EXPECT_EQ(properties.getMode(), 3);
  EXPECT_EQ(properties.getFadeTime(), 2.5f);
  EXPECT_EQ(log.text(), "");

  // A colour field holding something else reads as opaque black.
  fade[0] = point("Vector", 1, 1, 1);
  // The handle still refers to the object after the earlier pop, so it can be pushed again with
  // only field 0 changed. The end colour must therefore come out as before.
  ops().push(fade);
  properties = x().popVisualProperties();
  EXPECT_EQ(log.text(), "StackOpsX::popVisualProperties(): Couldn't get color off stack.\n");
  EXPECT_EQ(properties.getStartColor(), Color(0, 0, 0, 255));
  EXPECT_EQ(properties.getEndColor(), Color(255, 0, 127, 255));

  // A float field holding an integer keeps its bits.
  log.clear();
  VmData cone = make("Cone");
  cone[0] = VmData(int32_t(2));
  ops().push(cone);
  const math::Cone2D spread = x().popCone2D();
  EXPECT_EQ(log.text(), "Bad operator cast to float in VmData.cpp\n");
  // The integer 2 is not converted to 2.0. Its bit pattern is taken as a float, a denormal of
  // about 2.8e-45, which is why the comparison is exact.
  EXPECT_EQ(spread.getSpread(), floatFromBits(2));
  // The range and the point count come from fields this test never wrote, so one bad field does
  // not spoil the others.
  EXPECT_EQ(spread.getRange(), 1.0f);
  EXPECT_EQ(spread.getNumPoints(), 3);
  EXPECT_TRUE(ops().isEmpty());
}

TEST_F(Marshalling, MissingNestedObjectsReadAsZero) {
  qvtest::LogCapture log;
  VmData position = make("Position");
  position[0] = VmData();             // no location
  position[1] = VmData(int32_t(5));   // no object
  position[2] = make("Color");        // four fields, read as three
  ops().push(position);
  const math::Position read = x().popPosition();
  // Only the location is compared. For the other two fields the empty log is the check: neither
  // the integer nor the Color draws a complaint.
  expectPoint(read.point(), 0, 0, 0, "location");
  EXPECT_EQ(log.text(), "");

  VmData box = make("Box");
  box[0] = vm->getNamedData("NamedData", "short");  // one field only
  ops().push(box);
  // The corner object is shorter than a Point. Reading x finds the name in field 0 and logs the
  // bad cast, while reading y runs past the last field and gives 0 without a second line.
  const math::Point corner = x().popBox2D().getStart();
  EXPECT_EQ(corner.y, 0.0f);  // beyond the object
  EXPECT_EQ(log.text(), "Bad operator cast to float in VmData.cpp\n");  // its name is no float
  EXPECT_TRUE(ops().isEmpty());
}

TEST_F(Marshalling, PushesBuildFreshObjects) {
  // The up vector has length 2 on purpose: it comes back as (0, 0, 2), so neither the push nor the
  // pop normalizes it.
  ASSERT_TRUE(x().pushPosition(math::Position(math::Point(1, 2, 3), math::Vector(0, 1, 0), math::Vector(0, 0, 2))));
  ASSERT_EQ(ops().depth(), 1);
  const VmData position = ops().pop();
  EXPECT_EQ(position.getClassName(), "Position");
  EXPECT_EQ(position[0].getClassName(), "Point");
  EXPECT_EQ(position[1].getClassName(), "Vector");
  EXPECT_EQ(position[2].getClassName(), "Vector");
  // VmData objects compare by identity, so this shows that forward and up are two separate
  // objects.
  EXPECT_NE(position[1], position[2]);
  ops().push(position);
  const math::Position back = x().popPosition();
  expectPoint(back.point(), 1, 2, 3, "location");
  expectPoint(back.forward(), 0, 1, 0, "forward");
  expectPoint(back.up(), 0, 0, 2, "up");

  ASSERT_TRUE(x().pushPoint(1, 2, 3));
  ASSERT_TRUE(x().pushPoint(math::Point(1, 2, 3)));
  const VmData second = ops().pop();
  const VmData first = ops().pop();
  // Both points hold 1, 2, 3 and still differ, because each push creates its own object. Changing
  // one in a script cannot change the other.
  EXPECT_NE(first, second);

  x().pushBox2D(math::Line2D(math::Point(1, 2, 3), math::Point(4, 5, 6), 1));
  ASSERT_EQ(ops().depth(), 1);
  const VmData box = ops().pop();
  // The push stores the z of both corners, 3 and 6, although popBox2D reads them back as 0. A box
  // sent out and read in again loses its heights.
  EXPECT_EQ(static_cast<float>(box[0][2]), 3.0f);
  EXPECT_EQ(static_cast<float>(box[1][2]), 6.0f);

  EntityDescription description;
  description.objectID = 42;
  description.position = math::Point(7, 8, 9);
  description.isArena = true;
  description.exists = true;
  x().pushEntityDescription(description);
  ASSERT_EQ(ops().depth(), 1);
  const VmData entity = ops().pop();
  EXPECT_EQ(static_cast<int32_t>(entity[0]), 42);
  EXPECT_EQ(static_cast<float>(entity[1][1]), 8.0f);
  // Field 0 is the ID and field 1 the position, so the flags start at field 2. isArena is the
  // third flag, field 4, and exists is the fifth, field 6; the flags left unset read as 0.
  const int flags[] = {0, 0, 1, 0, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<int32_t>(entity[2 + i]), flags[i]) << i;
}

TEST_F(Marshalling, AReturnValuePushesItsIntegerOnEveryWayOut) {
  try {
    // Unwinding destroys result before the handler is entered, and its destructor pushes the value
    // held at that moment: 5, not the initial 0.
    SysReturnValue<int> result(*vm, 0);
    result.value = 5;
    throw std::runtime_error("the built-in fails");
  } catch (const std::runtime_error&) {
  }
  ASSERT_EQ(ops().depth(), 1);
  EXPECT_EQ(ops().popInt(), 5);
  {
    // With no assignment, the initial value is what gets pushed at the end of the scope.
    SysReturnValue<int> result(*vm, 9);
  }
  EXPECT_EQ(ops().popInt(), 9);
}
