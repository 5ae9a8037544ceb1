/*
 * Exercises the compiler's type registry and the rules by which one type combines with another.
 * Each test builds a fixture that opens a compiler scope, empties the process-wide type list and
 * registers three classes, so it starts from known class IDs. The tests then look types up by name
 * or virtual machine code, compare tables of rules row by row, bend base chains into circles and
 * ask types for code they cannot emit. Because the list is shared, a reset or forget inside a test
 * hits the fixture's types too.
 */
#include "CompilerTestSupport.h"

#include "language/ClassSymbol.h"
#include "language/CodeStream.h"
#include "language/TypeList.h"
#include "language/UserType.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Members are built in the order declared, so the scope exists before the constructor body touches
// the list. After the reset the registration order fixes the class IDs: Vehicle 1, Tank 2 and
// Radar 3.
struct Types {
  Types() {
    list.reset();
    base = list.getUserType("Vehicle", nullptr, nullptr);
    derived = list.getUserType("Tank", base, nullptr);
    other = list.getUserType("Radar", nullptr, nullptr);
  }
  TypeInfo* named(const std::string& name) const { return list.find(name); }

  qvtest::CompilerScope scope;
  TypeList& list = *TypeList::getInstance();
  TypeInfo* base;
  TypeInfo* derived;
  TypeInfo* other;
};

// Turns a null result into "-", which lets the expected tables write a refusal or a failed lookup
// as plain text.
std::string nameOf(const TypeInfo* type) { return type ? type->getName() : "-"; }

}  // namespace

TEST(TypeList, ResetRegistersTheSevenBuiltInTypesAndCountsClassIDsAgain) {
  Types t;
  t.list.reset();
  std::vector<std::string> names;
  for (TypeInfo* type : t.list.types()) names.push_back(type->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"Integer", "Boolean", "Float", "String", "Null", "Handler", "Array"}));
  EXPECT_EQ(TypeList::getInteger(), t.list.types()[0]);

  // The fixture had already used up three class IDs, so Foo getting 1 shows that the reset
  // restarts the count. The fixture's type pointers date from before that reset and are not used
  // here.
  auto first = dynamic_cast<UserType*>(t.list.getUserType("Foo", nullptr, nullptr));
  auto second = dynamic_cast<UserType*>(t.list.getUserType("Bar", nullptr, nullptr));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->getClassID(), 1);
  EXPECT_EQ(second->getClassID(), 2);
  // A class's virtual machine code equals its positive class ID, while built-in types use zero or
  // negative codes.
  EXPECT_EQ(second->getVmType(), 2);
  EXPECT_STREQ(second->getTypeCode(), "Bar");
}

TEST(TypeList, NamesAreRegisteredOnceAndComparedExactly) {
  Types t;
  EXPECT_EQ(t.list.getUserType("Integer", nullptr, nullptr), TypeList::getInteger());
  // Only the exact spelling belongs to the built-in type, so the lower-case name makes a new class
  // type.
  TypeInfo* lower = t.list.getUserType("integer", nullptr, nullptr);
  EXPECT_TRUE(lower->isClass());
  EXPECT_NE(lower, TypeList::getInteger());
  // An existing class type comes back unchanged, whatever is passed.
  EXPECT_EQ(t.list.getUserType("Tank", t.other, nullptr), t.derived);
  // Radar was offered as the base in the call above, yet the base given at registration has to
  // stay.
  EXPECT_EQ(t.derived->getParent(), t.base);
  EXPECT_EQ(t.list.find("tank"), nullptr);
}

// Null has code 0, yet a search for 0 finds nothing, and neither do 1 and 3, which here are the
// class IDs of Vehicle and Radar. A class type therefore cannot be fetched this way.
TEST(TypeList, FindsBuiltInTypesByTheirVirtualMachineCode) {
  Types t;
  struct Case {
    int code;
    const char* name;
  } cases[] = {{0, "-"},      {-1, "Integer"}, {-2, "Float"}, {-3, "Array"}, {-4, "String"},
               {-5, "Handler"}, {-8, "Boolean"}, {-6, "-"},     {1, "-"},     {3, "-"}};
  for (const Case& c : cases) EXPECT_EQ(nameOf(t.list.findByVmType(c.code)), c.name) << c.code;
}

// One getter is enough to bring back all seven built-in types, not just Float. The size of 7 also
// shows that the fixture's three classes did not return with them.
TEST(TypeList, ForgettingMakesTheBuiltInTypesAgainOnNextUse) {
  Types t;
  t.list.forget();
  EXPECT_TRUE(t.list.types().empty());
  TypeInfo* after = TypeList::getFloat();
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(after->isFloat());
  EXPECT_EQ(t.list.types().size(), 7u);
}

TEST(TypeInfo, TypeCodesAndKinds) {
  Types t;
  struct Case {
    const char* name;
    int vmType;
    const char* code;
    bool numeric, integral;
  } cases[] = {{"Integer", -1, "@i", true, true}, {"Float", -2, "@f", true, false},
               {"Array", -3, "@a", false, false}, {"String", -4, "@s", false, false},
               {"Handler", -5, "@h", false, false}, {"Boolean", -8, "@b", false, true},
               {"Null", 0, "@n", false, false}};
  // Boolean and Float keep the two flags apart: Boolean is integral but not numeric, Float numeric
  // but not integral.
  for (const Case& c : cases) {
    TypeInfo* type = t.named(c.name);
    ASSERT_NE(type, nullptr) << c.name;
    EXPECT_EQ(type->getVmType(), c.vmType) << c.name;
    EXPECT_STREQ(type->getTypeCode(), c.code);
    EXPECT_EQ(type->isNumeric(), c.numeric) << c.name;
    EXPECT_EQ(type->isIntegral(), c.integral) << c.name;
    EXPECT_FALSE(type->isClass());
    EXPECT_EQ(type->getParent(), nullptr);
  }
  EXPECT_TRUE(t.base->isClass());
}

// Each row: the receiver (left operand, or the target of an assignment),
// the other type, and the result of each rule ("-" refused).
TEST(TypeInfo, CompatibilityRules) {
  Types t;
  struct Case {
    const char* left;
    const char* right;
    const char* arithmetic;
    const char* assign;
    const char* logical;
  } cases[] = {
      {"Integer", "Integer", "Integer", "Integer", "Integer"},
      {"Integer", "Float", "Float", "Integer", "-"},
      {"Float", "Integer", "Float", "Float", "-"},
      {"Float", "Float", "Float", "Float", "-"},
      {"Integer", "Boolean", "-", "Integer", "-"},
      {"Boolean", "Boolean", "-", "Boolean", "Boolean"},
      {"Boolean", "Integer", "-", "Boolean", "-"},
      {"Boolean", "Float", "-", "-", "-"},
      {"Float", "Boolean", "-", "-", "-"},
      {"String", "String", "String", "String", "-"},
      {"String", "Integer", "-", "-", "-"},
      {"Integer", "String", "-", "-", "-"},
      {"Handler", "Handler", "Handler", "Handler", "-"},
      {"Handler", "Null", "-", "-", "-"},
      {"Null", "Null", "-", "-", "-"},
      {"Null", "Vehicle", "-", "-", "-"},
      {"Array", "Array", "-", "-", "-"},
      {"Vehicle", "Tank", "-", "Vehicle", "-"},
      {"Tank", "Vehicle", "-", "Tank", "-"},
      {"Vehicle", "Vehicle", "-", "Vehicle", "-"},
      {"Vehicle", "Null", "-", "Vehicle", "-"},
      {"Vehicle", "Radar", "-", "-", "-"},
      {"Vehicle", "Integer", "-", "-", "-"},
  };
  // Arithmetic widens, so Integer and Float give Float either way round, while assignment keeps
  // the receiver's type, so Integer assigned from Float gives Integer. Related classes may be
  // assigned in both directions, Vehicle from Tank and Tank from Vehicle.
  for (const Case& c : cases) {
    TypeInfo* left = t.named(c.left);
    TypeInfo* right = t.named(c.right);
    ASSERT_TRUE(left && right) << c.left << " " << c.right;
    std::string row = std::string(c.left) + " with " + c.right;
    EXPECT_EQ(nameOf(left->arithmeticType(right)), c.arithmetic) << row;
    EXPECT_EQ(nameOf(left->assignType(right)), c.assign) << row;
    EXPECT_EQ(nameOf(left->logicalType(right)), c.logical) << row;
    // Comparison has no column of its own, because in these rows it gives the same answer as
    // assignment.
    EXPECT_EQ(nameOf(left->compareType(right)), c.assign) << row;
    EXPECT_EQ(left->assignType(nullptr), nullptr) << c.left;
  }
}

TEST(UserType, SubclassesFollowTheBaseChainAndSurviveACircle) {
  Types t;
  auto vehicle = static_cast<UserType*>(t.base);
  auto tank = static_cast<UserType*>(t.derived);
  auto radar = static_cast<UserType*>(t.other);
  EXPECT_TRUE(tank->isSubclassOf(vehicle));
  EXPECT_TRUE(tank->isSubclassOf(tank));
  EXPECT_FALSE(vehicle->isSubclassOf(tank));
  EXPECT_FALSE(tank->isSubclassOf(radar));

  // Two classes naming each other as base: lookups end.
  vehicle->setParent(tank);
  // Vehicle's base is now Tank, so this search succeeds one step up. The search for Radar never
  // meets its target in the circle and has to stop by itself.
  EXPECT_TRUE(vehicle->isSubclassOf(tank));
  EXPECT_FALSE(vehicle->isSubclassOf(radar));
  // The shortest circle is a class that is its own base. Assignment is tried as well, with both
  // classes' chains now circular.
  radar->setParent(radar);
  EXPECT_FALSE(radar->isSubclassOf(vehicle));
  EXPECT_EQ(vehicle->assignType(radar), nullptr);
}

// Five operations are requested but four reports are expected, since the coercion from String to
// Integer raises none. None of the five may leave an instruction in the stream.
TEST(TypeInfo, OperationsATypeCannotEmitAreReported) {
  Types t;
  CodeStream code;
  qvtest::AssertRecorder asserts;
  TypeInfo* text = TypeList::getString();
  text->emitAdd(code);
  TypeList::getNull()->emitNewArray(code);
  text->emitBranch(code, true, nullptr, nullptr);
  TypeList::getArray()->emitCompare(code);
  text->emitCoerce(code, TypeList::getInteger());
  EXPECT_EQ(asserts.count(), 4u);
  // The expected text is the failed expression with its string pieces still in separate quotes, so
  // a joined message would not match.
  EXPECT_TRUE(asserts.fired("NULL == \"Illegal to \" \"add\" \" this type!\""));
  EXPECT_TRUE(asserts.fired("NULL == \"Illegal to \" \"create an array of\" \" this type!\""));
  EXPECT_TRUE(asserts.fired("NULL == \"This type cannot be used as a boolean!\""));
  EXPECT_TRUE(asserts.fired("NULL == \"Illegal to \" \"compare\" \" this type!\""));
  EXPECT_EQ(code.instructionCount(), 0u);
}
