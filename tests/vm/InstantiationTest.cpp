/*
 * Tests what a machine does when it takes on a compiled class: loading by name or by path,
 * allocating and clearing objects, matching init arguments to init, and making named data. Apart
 * from the failed loads, the tests start by loading Calc into the fixture's machine and look up
 * the other classes by name from there. A test that needs a machine in another state creates one
 * by ID and destroys it by the same ID. Failures are judged by the returned value, the logged line
 * and what is left behind: name, main object, operand stack and heap.
 */
#include "MachineTestClasses.h"

#include "support/ConfigScope.h"
#include "support/LogCapture.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vmtest;

namespace {

// Both helpers work on the fixture's machine and expect Calc to be loaded already. A successful
// instantiate() replaces the main object, so systemObjectClass() describes the latest one.
class Instantiation : public MachineTest {
protected:
  // Instantiates a class of Calc.vmf in the machine that runs Calc.
  bool instantiate(const std::string& className, const std::string& initArgs) {
    return vm->instantiateLoadedClass(classNamed(className), initArgs);
  }
  // Field 0 of a Panel holds the system object its init was given, so the class name found there
  // tells which class the machine picked for the arguments.
  std::string systemObjectClass() { return vm->getMainObject()[0].getClassName(); }
};

}  // namespace

TEST_F(Instantiation, AClassLoadsByNameOrByPathAndBecomesTheMainObject) {
  ASSERT_TRUE(vm->loadClass("Calc"));
  EXPECT_EQ(vm->getName(), "Calc");
  EXPECT_EQ(vm->getVMFName(), vm->getCode()->getName());
  // Loading by class name finds the file itself, so only the end of the path is certain; loadVMF
  // below keeps the path exactly as it was passed.
  EXPECT_NE(vm->getVMFName().find("Vehicles/Calc.vmf"), std::string::npos);
  EXPECT_TRUE(ops().isEmpty());

  // A second machine takes the load by path, so the main object of the first is not replaced.
  const int16_t otherID = VirtualMachine::create();
  VirtualMachine* other = VirtualMachine::findByID(otherID);
  EXPECT_TRUE(other->loadVMF("Vehicles/Calc.vmf"));
  EXPECT_EQ(other->getVMFName(), "Vehicles/Calc.vmf");
  EXPECT_EQ(other->getMainObject().getClassName(), "Calc");
  // The class name is matched without regard to letter case: "calc" finds Calc.
  EXPECT_TRUE(other->isInstanceOf(other->getMainObject(), "calc"));
  EXPECT_FALSE(other->isInstanceOf(other->getMainObject(), "Keeper"));
  VirtualMachine::destroyByID(otherID);
}

TEST_F(Instantiation, ClassesThatCannotBeLoadedAreReported) {
  qvtest::LogCapture log;
  EXPECT_FALSE(vm->loadClass("Nowhere"));
  EXPECT_TRUE(log.contains("VirtualMachine::loadClass(Nowhere): Error loading VmCode.\n"));
  EXPECT_FALSE(vm->loadVMF("Vehicles/Nowhere.vmf"));
  EXPECT_TRUE(log.contains("VirtualMachine::loadVMF(Vehicles/Nowhere.vmf): Error loading VmCode from file.\n"));
  // A failed load leaves the machine as a new one: no name, and a class value instead of an object
  // as its main object.
  EXPECT_TRUE(vm->getName().empty());
  EXPECT_TRUE(vm->getMainObject().isa(VMCLASS));
}

TEST_F(Instantiation, ANewObjectsFieldsAreClearedByTheirType) {
  loadCalc();
  // The new object is left on the operand stack and only the class ID is returned, so each
  // successful call needs a pop.
  ASSERT_NE(vm->allocateAndClearObject("Calc"), kNoClassID);
  const VmData object = ops().pop();
  EXPECT_TRUE(object[kCount].isa(VMINT));
  EXPECT_EQ(object[kCount].getPayload(), 0);
  EXPECT_TRUE(object[kRatio].isa(VMFLOAT));
  EXPECT_EQ(static_cast<float>(object[kRatio]), 0.0f);
  EXPECT_TRUE(object[kLabel].isa(VMSTRING));
  EXPECT_STREQ(object[kLabel].c_str(), "");
  for (int field : {kItems, kPeer, kHandler}) EXPECT_TRUE(object[field].isNull()) << field;

  qvtest::LogCapture log;
  EXPECT_EQ(vm->allocateAndClearObject("Nothing"), kNoClassID);
  EXPECT_TRUE(log.contains("VirtualMachine::allocateAndClearObject(Nothing): Couldn't find class.\n"));
  EXPECT_TRUE(ops().isEmpty());
}

// Classes without string fields (Point: floats; Keeper: one untyped field)
// are set up the same whether allocation is traced, the heap logs, or
// neither: the same blocks, references and field values, and the trace
// lines where asked for.
TEST_F(Instantiation, ObjectsWithoutStringFieldsAreSetUpAlikeTracedLoggedOrNot) {
  loadCalc();
  // What two runs must agree on: the pool reference, the place in the heap and the type of each
  // field in order.
  struct Made {
    int32_t reference;
    int32_t offset;
    std::vector<int16_t> types;
    bool operator==(const Made& other) const {
      return reference == other.reference && offset == other.offset && types == other.types;
    }
  };
  const auto make = [this](const std::string& className) {
    EXPECT_NE(vm->allocateAndClearObject(className), kNoClassID) << className;
    // The popped value is the handle that keeps the object, and it ends with the lambda. The
    // object is then given back, which lets the next run receive the same references and offsets
    // and compare equal.
    const VmData object = ops().pop();
    Made made{object.getPayload(), vm->getHeap().getOffset(object), {}};
    const int32_t count = classNamed(className).getFields().count();
    for (int32_t i = 0; i < count; ++i) {
      made.types.push_back(object[i].getType());
      EXPECT_EQ(object[i].getPayload(), 0) << className << " field " << i;
    }
    return made;
  };
  // A braced list is evaluated left to right, so the order of allocation is fixed: three items,
  // one item, three items.
  const auto makeBoth = [&make] { return std::vector<Made>{make("Point"), make("Keeper"), make("Point")}; };

  const std::vector<Made> plain = makeBoth();
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[0].types, (std::vector<int16_t>{VMFLOAT, VMFLOAT, VMFLOAT}));
  EXPECT_EQ(plain[1].types, (std::vector<int16_t>{VMUNKNOWN}));
  {
    qvtest::LogCapture log("ewiN");
    EXPECT_TRUE(makeBoth() == plain);
    EXPECT_TRUE(log.contains("Allocated new "));
    EXPECT_TRUE(log.contains("  initializing field y: VMFLOAT"));
    EXPECT_TRUE(log.contains("  initializing field peer: VMUNKNOWN"));
  }
  {
    // Heap logging is a switch of its own: this capture sees the heap's lines but not the
    // "Allocated new" trace that the one above asked for.
    qvtest::LogCapture log;
    vm->getHeap().setLogging(true);
    const std::vector<Made> logged = makeBoth();
    vm->getHeap().setLogging(false);
    EXPECT_TRUE(logged == plain);
    // The size is the number of fields, 3 for Point and 1 for Keeper, and the offsets come from
    // the plain run.
    EXPECT_TRUE(log.contains("VmHeap::allocate(3) returning " + std::to_string(plain[0].offset) + "\n"));
    EXPECT_TRUE(log.contains("VmHeap::allocate(1) returning " + std::to_string(plain[1].offset) + "\n"));
    EXPECT_FALSE(log.contains("Allocated new "));
  }
}

TEST_F(Instantiation, InitArgumentsChooseTheShadowClassOfTheSystemObject) {
  loadCalc();
  // Panel's init takes a Layout. It is found alone, as the second name or as the first, so a name
  // that doesn't fit is passed over wherever it stands.
  const char* const argumentLists[] = {"Layout", "Scenario Layout", "Layout Scenario"};
  for (const char* arguments : argumentLists) {
    ASSERT_TRUE(instantiate("Panel", arguments)) << arguments;
    EXPECT_EQ(vm->getName(), "Panel");
    EXPECT_EQ(systemObjectClass(), "ShadowLayout") << arguments;
    EXPECT_TRUE(ops().isEmpty());
  }
}

TEST_F(Instantiation, InitArgumentsThatFitNoInitAllocateNothing) {
  loadCalc();
  struct Case {
    const char* className;
    const char* arguments;
    const char* line;
  };
  // Neither name fits: Panel wants a Layout, Counter and Flagged want an int, Calc's init takes
  // nothing and Layout has no init at all. Each reason has its own log line.
  const Case cases[] = {
      {"Panel", "Scenario Vehicle",
       "VirtualMachine::initWithAnySystemObject(Panel, Scenario Vehicle): Panel.init(Layout) doesn't match"},
      {"Counter", "Scenario Vehicle",
       "VirtualMachine::initWithAnySystemObject(Counter, Scenario Vehicle): Counter.init(VMINT) doesn't match"},
      {"Flagged", "Scenario Vehicle",
       "VirtualMachine::initWithAnySystemObject(Flagged, Scenario Vehicle): Flagged.init(VMINT) doesn't match"},
      {"Calc", "Scenario Vehicle",
       "VirtualMachine::initWithAnySystemObject(Calc, Scenario Vehicle): Calc.init() takes 0 parameters"},
      {"Layout", "Scenario Vehicle",
       "VirtualMachine::initWithAnySystemObject(Layout, Scenario Vehicle): Layout has no init() method"},
  };
  const VmData calc = vm->getMainObject();
  const int32_t used = vm->getHeap().getAllocatedSize();
  for (const Case& c : cases) {
    qvtest::LogCapture log("e");
    EXPECT_FALSE(instantiate(c.className, c.arguments)) << c.className;
    EXPECT_TRUE(log.contains(c.line)) << log.text();
    // The machine must be as it was before the call: same heap use, same main object, same name,
    // nothing on the stack.
    EXPECT_EQ(vm->getHeap().getAllocatedSize(), used) << c.className;
    EXPECT_EQ(vm->getMainObject(), calc);
    EXPECT_EQ(vm->getName(), "Calc");
    EXPECT_TRUE(ops().isEmpty());
  }
}

TEST_F(Instantiation, AFailedInstantiationLeavesAFreshMachineUninstantiated) {
  loadCalc();
  VmClass& panel = classNamed("Panel");
  const int16_t freshID = VirtualMachine::create();
  VirtualMachine* fresh = VirtualMachine::findByID(freshID);
  // The 5 stands for a value the caller already had on the stack. Failed instantiations may remove
  // only what they pushed, so it must still be there at the end.
  fresh->getStackOps().pushInt(5);
  qvtest::LogCapture log("e");
  EXPECT_FALSE(fresh->instantiateLoadedClass(panel, "Missing"));
  EXPECT_TRUE(log.contains("VirtualMachine::initWithSystemObject(Panel, Missing): system object not found, not calling init"));
  EXPECT_TRUE(log.contains("VirtualMachine::instantiateLoadedClass(, Panel, Missing): couldn't instantiate object"));
  EXPECT_TRUE(fresh->getName().empty());
  EXPECT_TRUE(fresh->getMainObject().isa(VMCLASS));
  EXPECT_FALSE(fresh->getCode());
  EXPECT_EQ(fresh->getStackOps().depth(), 1);
  EXPECT_EQ(fresh->getHeap().getAllocatedSize(), 0);
  // An init that takes no system object here consumes the new object
  // itself: there is nothing to keep, and the caller's value stays.
  EXPECT_FALSE(fresh->instantiateLoadedClass(classNamed("Counter"), ""));
  EXPECT_TRUE(fresh->getName().empty());
  EXPECT_EQ(fresh->getStackOps().depth(), 1);
  EXPECT_EQ(fresh->getStackOps().popInt(), 5);
  // The machine can still be instantiated.
  EXPECT_TRUE(fresh->instantiateLoadedClass(panel, "Layout"));
  EXPECT_EQ(fresh->getName(), "Panel");
  VirtualMachine::destroyByID(freshID);
}

TEST_F(Instantiation, AFullHeapFailsTheLoadWithoutAnException) {
  loadCalc();
  const int16_t fullID = VirtualMachine::create();
  VirtualMachine* full = VirtualMachine::findByID(fullID);
  // Everything but a few items is taken, as a long game may leave it.
  const VmData hog(*full, VmType(VMARRAY), VmHeap::kMachineItems - 1);
  qvtest::LogCapture log("e");
  // Starts as true so that a call that threw, and so never assigned it, fails the next check as
  // well.
  bool loaded = true;
  EXPECT_NO_THROW(loaded = full->loadClass("Calc"));
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(log.contains("VirtualMachine::allocateObject(Calc): ")) << log.text();
  EXPECT_TRUE(full->getName().empty());
  EXPECT_TRUE(full->getStackOps().isEmpty());
  VirtualMachine::destroyByID(fullID);
}

TEST_F(Instantiation, AClassWithoutInitNeedsNoArguments) {
  loadCalc();
  // Empty arguments are accepted for a class without init, while the same class with two names is
  // refused in the test above.
  ASSERT_TRUE(instantiate("Layout", ""));
  EXPECT_EQ(vm->getMainObject().getClassName(), "Layout");
  EXPECT_TRUE(ops().isEmpty());
}

TEST_F(Instantiation, TheRecordSettingMarksMachinesOfTheClassInAnyLetterCase) {
  qvtest::ConfigScope config;
  // Set before the class is loaded, and in lower case although the class is Calc, since the names
  // have to match in any case.
  util::RegistryMap::lookup("user/rodevedod/world/recordVM").setString("calc");
  qvtest::LogCapture quiet("");
  loadCalc();
  EXPECT_TRUE(vm->isRecording());
}

TEST_F(Instantiation, NamedDataIsMadeOnceAndFoundAgainByIndexAndName) {
  loadCalc();
  EXPECT_EQ(vm->getNamedDataIndexCount(), 0u);
  const VmData first = vm->getNamedData(3, "Note", "first");
  ASSERT_EQ(first.getClassName(), "Note");
  // Index 3 makes the table four entries long, so the count is the highest index used plus one and
  // not the number of objects made.
  EXPECT_EQ(vm->getNamedDataIndexCount(), 4u);
  EXPECT_EQ(first[0].getPayload(), 1);  // init ran once
  EXPECT_STREQ(first[1].c_str(), "first");
  EXPECT_EQ(vm->getNamedData(3, "Note", "first"), first);
  EXPECT_EQ(vm->getNamedData(3, "Calc", "first"), first);  // the name decides
  EXPECT_EQ(first[0].getPayload(), 1);
  // Names are kept apart by index: the same name under index 0 gives a second object.
  EXPECT_NE(vm->getNamedData(0, "Note", "first"), first);
  EXPECT_TRUE(ops().isEmpty());

  qvtest::LogCapture log;
  // Index 0 already holds "first", but "other" is not found there, so the machine has to make an
  // object and then checks the class. Calc fails that check and the result is null.
  EXPECT_TRUE(vm->getNamedData(0, "Calc", "other").isNull());
  EXPECT_TRUE(log.contains("VirtualMachine::getNamedData(0, Calc, other): class isn't derived from NamedData\n"));
}
