/*
 * Builds compiled-class files in memory, loads them and checks how a class is joined to its base.
 * In the tests with a base of another file, the base goes to disk first, then a subclass file that
 * declares it as external is loaded, and the class tables, the operands in the code and the log
 * are compared. Member ranges are half-open and hold the IDs the subclass was compiled with. Where
 * a range starts, set against the number of members the base really has, decides how far the
 * subclass's own members move. A LogCapture must exist before the load whose messages it is to
 * catch.
 */
#include "VmfTestSupport.h"

#include "support/LogCapture.h"
#include "vm/FixIDsMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qvtest::LoadedCode;
using qvtest::VmfBuilder;
using qvtest::vmfString8;
using qvtest::vmfU16;
using qvtest::vmfU32;

namespace {

// Two operands, one byte apart, holding the given IDs: offsets 1 and 4.
std::string operandCode(unsigned first, unsigned second) { return "\x10" + vmfU16(first) + "\x11" + vmfU16(second); }

class VmfClassLoad : public qvtest::GameFolderTest {
protected:
  // Vehicles/Base.vmf: a root class with `fields` integer fields f0, f1, ...
  // and the given public methods (all SUBs) at IDs 0, 1, ...
  void writeBase(unsigned fields, const std::vector<std::string>& methods, uint32_t minor = 2) {
    VmfBuilder base(minor);
    // The range ends are the member counts: three fields give {0, 3}, and a base without methods
    // gives {0, 0}.
    base.defineClass(1, "Base", 0, {0, static_cast<uint16_t>(fields)}, {0, static_cast<uint16_t>(methods.size())});
    for (unsigned i = 0; i < fields; ++i) base.field(static_cast<uint16_t>(i), "f" + std::to_string(i), VMINT);
    for (size_t i = 0; i < methods.size(); ++i) base.method(static_cast<uint16_t>(i), methods[i], 0);
    // The methods share offset 0, so four zero bytes serve as the body of them all; the tests
    // compare addresses and do not run the code.
    base.code(std::string(4, '\x00'));
    writeClass("Vehicles", "Base", base.bytes());
  }

  // A subclass Sub (file-local 1) of the external Base (file-local 2).
  static VmfBuilder& subOf(VmfBuilder& sub, VmfIDRange fields, VmfIDRange methods) {
    // The external record goes first, so number 2 already stands for Base when Sub names it as
    // parent. Records chained onto the returned builder belong to Sub, the class defined last.
    return sub.externalClass(2, "Base").defineClass(1, "Sub", 2, fields, methods);
  }
};

}  // namespace

// Base has exactly the three fields and two methods that Sub's ranges {3, 4} and {2, 3} assume, so
// nothing moves: speed keeps ID 3 behind f0 to f2, and turn keeps ID 2 behind init and go.
TEST_F(VmfClassLoad, ASubclassStartsWithItsBaseClassesMembers) {
  writeBase(3, {"init", "go"});
  VmfBuilder sub;
  subOf(sub, {3, 4}, {2, 3});
  sub.field(3, "speed", VMFLOAT).method(2, "turn", 0, VMINT, {VMFLOAT});
  LoadedCode result = qvtest::loadVmf(sub.code("\xAF").bytes(), "Vehicles/Sub.vmf");
  ASSERT_TRUE(result.loaded);

  VmClass* cls = qvtest::classNamed(*result.code, "Sub");
  VmClass* base = qvtest::classNamed(*result.code, "Base");
  ASSERT_NE(cls, nullptr);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(cls->getCode(), result.code.get());
  // Base can be found through Sub's code, yet it still belongs to the code of its own file.
  EXPECT_NE(base->getCode(), result.code.get());
  EXPECT_EQ(cls->getParentID(), base->getID());
  EXPECT_TRUE(result.code->isSubclass("Sub", "Base"));
  EXPECT_FALSE(result.code->isSubclass("Base", "Sub"));
  // The class is called Base, so this lookup also shows that letter case does not matter.
  EXPECT_TRUE(cls->derivesFrom(std::string("base")));
  EXPECT_EQ(result.code->getReferencedCodes().count(RCPtr<VmCode>(base->getCode())), 1u);

  ASSERT_EQ(cls->getFields().count(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cls->getFieldName(i), "f" + std::to_string(i));
  EXPECT_EQ(cls->getFieldName(3), "speed");
  ASSERT_EQ(cls->getMethods().count(), 3);
  EXPECT_EQ(cls->getMethodName(0), "init");
  EXPECT_EQ(cls->getMethodName(1), "go");
  EXPECT_EQ(cls->getMethodName(2), "turn");
  EXPECT_EQ(cls->getMethod(2).param_count(), 1);  // the field record under the method is its parameter
  EXPECT_EQ(cls->getMethod(2).getType(), VmTypeSpec(VMINT));
  EXPECT_EQ(cls->getMethodRange(), VmClass::IDRange(2, 3));
  // An empty pending range: no member is left waiting once the load is done.
  EXPECT_EQ(cls->pendingBegin(), cls->pendingEnd());
}

// Sub was compiled when Base had five fields, and Base now has eight. The difference of 3 is added
// to Sub's own field IDs, so 5 becomes 8 and 6 becomes 9, and the range 5..7 becomes 8..10.
TEST_F(VmfClassLoad, FieldsMoveUpWhenTheBaseHasGainedFields) {
  writeBase(8, {});
  qvtest::LogCapture log("eI");
  VmfBuilder sub;
  subOf(sub, {5, 7}, {0, 0});
  sub.field(5, "x", VMINT).field(6, "y", VMFLOAT).method(0, "go", 0, 0, {VMINT, VMINT});
  // Moving a field is not enough, because the code still holds the old IDs. The patch table names
  // the operands at offsets 1 and 4 so the loader can rewrite them. Field patches pass 1 as the
  // first argument; the method test below passes 0.
  sub.code(operandCode(5, 6)).patches(1, {{1, 1}, {4, 1}});
  LoadedCode result = qvtest::loadVmf(sub.bytes(), "Vehicles/Sub.vmf");
  ASSERT_TRUE(result.loaded);

  VmClass* cls = qvtest::classNamed(*result.code, "Sub");
  EXPECT_EQ(cls->getFieldRange(), VmClass::IDRange(8, 10));
  EXPECT_EQ(cls->findField("x"), 8);
  EXPECT_EQ(cls->findField("y"), 9);
  EXPECT_EQ(cls->getFieldType(9), VMFLOAT);
  EXPECT_EQ(cls->getMethod(0).param_count(), 2);  // parameters are never moved
  EXPECT_EQ(qvtest::operandAt(*result.code, 1), 8u);
  EXPECT_EQ(qvtest::operandAt(*result.code, 4), 9u);
  EXPECT_TRUE(
      log.contains("ClassReader::readData(Vehicles/Sub.vmf): subclass Sub's base class Base has added 3 fields"));
  EXPECT_TRUE(log.contains("FieldReader::readData(Vehicles/Sub.vmf): subclass field x has been bumped from 5 to 8"));
  EXPECT_TRUE(log.contains("FieldReader::readData(Vehicles/Sub.vmf): subclass field y has been bumped from 6 to 9"));
}

// Base has five fields and Sub's range starts at 5, so the shift is 0. The patch table is present
// but leaves the operands as they were.
TEST_F(VmfClassLoad, FieldsStayWhereTheyAreWhileTheBaseHasNotGrown) {
  writeBase(5, {});
  qvtest::LogCapture log("eI");
  VmfBuilder sub(0);
  subOf(sub, {5, 7}, {0, 0});
  sub.field(5, "x", VMINT).field(6, "y", VMINT).code(operandCode(5, 6)).patches(1, {{1, 1}, {4, 1}});
  LoadedCode result = qvtest::loadVmf(sub.bytes(), "Vehicles/Sub.vmf");
  ASSERT_TRUE(result.loaded);  // version 1.0 is fine while nothing moves
  EXPECT_EQ(qvtest::classNamed(*result.code, "Sub")->findField("x"), 5);
  EXPECT_EQ(qvtest::operandAt(*result.code, 1), 5u);
  EXPECT_EQ(qvtest::operandAt(*result.code, 4), 6u);
  // An empty log shows that neither a grown base nor a bumped field was reported.
  EXPECT_EQ(log.text(), "");
}

// Base has six fields where Sub expects five, so x and y must each move up by one. That takes a
// patch table the loader will accept, which it does from minor version 2 on; minor 0 and 1 are
// refused although this file carries the same table.
TEST_F(VmfClassLoad, MovedIDsRefuseFilesOlderThanPatchTables) {
  writeBase(6, {});
  for (uint32_t minor : {0u, 1u, 2u}) {
    // A new capture for each version, since the check below compares the complete list of lines
    // and not just a part of the text.
    qvtest::LogCapture log;
    VmfBuilder sub(minor);
    subOf(sub, {5, 7}, {0, 0});
    sub.field(5, "x", VMINT).field(6, "y", VMINT).code(operandCode(5, 6)).patches(1, {{1, 1}, {4, 1}});
    LoadedCode result = qvtest::loadVmf(sub.bytes(), "Vehicles/Sub.vmf");
    EXPECT_EQ(result.loaded, minor == 2) << minor;
    if (minor < 2) {
      EXPECT_EQ(log.lines(), std::vector<std::string>{"VmCode::Load(Vehicles/Sub.vmf): file is INCOMPATIBLE and must "
                                                      "be recompiled; 0 methods and 2 fields have changed IDs."});
      // The code object outlives the failed load, but it lacks even the placeholder class that a
      // loaded file has at number 0.
      EXPECT_EQ(result.code->getClassCount(), 0);  // nothing of the file is kept
    } else {
      EXPECT_EQ(qvtest::operandAt(*result.code, 1), 6u);
      EXPECT_EQ(qvtest::operandAt(*result.code, 4), 7u);
    }
  }
}

// Base has grown from one method to three, so Sub's own methods shift by 2. That takes run from 2
// to 4. go would become 3, but Base now has a public go of the same signature at ID 2, so Sub's go
// takes that slot instead.
TEST_F(VmfClassLoad, MethodsMoveUpAndMatchingNewBaseMethodsBecomeOverrides) {
  writeBase(0, {"init", "extra", "go"});
  qvtest::LogCapture log("eI");
  // Compiled when Base had only init: Sub's own go and run took IDs 1 and 2.
  VmfBuilder sub;
  subOf(sub, {0, 0}, {1, 3});
  // IDs inside the range 1..3 are Sub's own methods. init has ID 0, below the range, which marks
  // it as an override of the base's method.
  sub.method(1, "go", 0).method(2, "run", 3).method(0, "init", 3);
  // The two instructions take three bytes each, so offset 3, where run and init start, is the
  // second one.
  sub.code(operandCode(1, 2) + "\xAF").patches(0, {{1, 1}, {4, 1}});
  LoadedCode result = qvtest::loadVmf(sub.bytes(), "Vehicles/Sub.vmf");
  ASSERT_TRUE(result.loaded);

  VmClass* cls = qvtest::classNamed(*result.code, "Sub");
  EXPECT_EQ(cls->getMethodRange(), VmClass::IDRange(3, 5));
  EXPECT_EQ(cls->findMethod("go"), 2);
  EXPECT_EQ(cls->findMethod("run"), 4);
  // extra is not mentioned in Sub's file; it is inherited at Base's ID 1.
  EXPECT_EQ(cls->findMethod("extra"), 1);
  VmCodeAddress where;
  cls->getMethodOffset(2, where);
  EXPECT_EQ(where.getCode(), result.code.get());  // the override's body, not the base's
  cls->getMethodOffset(0, where);
  // Base's methods start at offset 0, so 3 can only be the init from Sub's file.
  EXPECT_EQ(where.offset, 3);
  // Operands follow the new ID of the method they name, not one common shift: go went from 1 to 2,
  // run from 2 to 4.
  EXPECT_EQ(qvtest::operandAt(*result.code, 1), 2u);
  EXPECT_EQ(qvtest::operandAt(*result.code, 4), 4u);

  const std::string load = "VmCode::Load(Vehicles/Sub.vmf): ";
  EXPECT_TRUE(
      log.contains("ClassReader::readData(Vehicles/Sub.vmf): subclass Sub's base class Base has added 2 methods"));
  EXPECT_TRUE(log.contains(load + "subclass Sub's method ID range bumped from 1..3 to 3..5"));
  EXPECT_TRUE(log.contains(load + "method Sub.go() matches new base-class method Base.go() -- FORCING OVERRIDE"));
  EXPECT_TRUE(log.contains(load + "method Sub.go changed ID from 1 to 2"));
  EXPECT_TRUE(log.contains(load + "method Sub.run changed ID from 2 to 4"));
  EXPECT_FALSE(log.contains("Sub.init() matches new"));  // compiled as an override: no news
}

// Four would-be overrides fail, each for another reason: a different return type, a private method
// in the base, a private method in the subclass, and a name the base does not have. Each is
// reported, but none of them makes the load fail.
TEST_F(VmfClassLoad, OverridesNeedAPublicBaseMethodOfTheSameSignature) {
  VmfBuilder base;
  base.defineClass(1, "Base", 0, {0, 0}, {0, 3});
  base.method(0, "shape", 0, VMINT).method(1, "secret", 0, 0, {}, false).method(2, "open", 0);
  writeClass("Vehicles", "Base", base.code("\xAF").bytes());

  qvtest::LogCapture log("e");
  VmfBuilder sub;
  // The method range {3, 3} is empty, so every method that follows counts as an override and not
  // as a new method.
  subOf(sub, {0, 0}, {3, 3});
  sub.method(0, "shape", 0, VMFLOAT).method(1, "secret", 0).method(2, "open", 0, 0, {}, false);
  // The ID 1 belongs to secret in Base, yet the message speaks of a missing Base.gone(): overrides
  // are matched by name, not by ID.
  sub.method(1, "gone", 0);  // an override of a method the base no longer has
  LoadedCode result = qvtest::loadVmf(sub.code("\xAF").bytes(), "Vehicles/Sub.vmf");
  ASSERT_TRUE(result.loaded);

  const std::string load = "VmCode::Load(Vehicles/Sub.vmf): ";
  EXPECT_TRUE(log.contains(load +
                           "method Sub.shape() doesn't match signature of base-class method Base.shape() -- NO "
                           "OVERRIDE\n  in Sub: float function shape(): offset 0 in Vehicles/Sub.vmf\n  in Base: "
                           "integer function shape(): offset 0 in Vehicles/Base.vmf"));
  EXPECT_TRUE(
      log.contains(load + "method Sub.secret() matches PRIVATE base-class method Base.secret() -- NO OVERRIDE"));
  EXPECT_TRUE(log.contains(load + "PRIVATE method Sub.open() matches base-class method Base.open() -- NO OVERRIDE"));
  EXPECT_TRUE(log.contains(load + "override method Sub.gone() has no corresponding base-class method Base.gone() -- NO "
                                  "OVERRIDE"));
}

TEST_F(VmfClassLoad, AnInitOfOtherParametersIsAMethodOfItsOwnClass) {
  VmfBuilder base;
  base.defineClass(1, "Base", 0, {0, 0}, {0, 1}).method(0, "init", 0, 0, {VMINT});
  writeClass("Vehicles", "Base", base.code("\xAF").bytes());

  // As the compiler writes it: a new method above the base's, found by its
  // name before the base's init, and nothing logged.
  qvtest::LogCapture log("e");
  VmfBuilder own;
  // The range {1, 2} makes this init a new method at ID 1, just above the only method of Base.
  subOf(own, {0, 0}, {1, 2}).method(1, "init", 0, 0, {VMFLOAT, VMFLOAT});
  LoadedCode result = qvtest::loadVmf(own.code("\xAF").bytes(), "Vehicles/Sub.vmf");
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(log.text(), "");
  const VmClass* sub = qvtest::classNamed(*result.code, "Sub");
  ASSERT_NE(sub, nullptr);
  // Two methods are now called init, at IDs 0 and 1, and the lookup by name must give the
  // subclass's. The parameter counts below tell them apart: two for Sub's, one for Base's.
  ASSERT_EQ(sub->findMethod("init"), 1);
  EXPECT_EQ(sub->getMethod(1).param_count(), 2);
  EXPECT_EQ(sub->getMethod(0).param_count(), 1);

  // Compiled as an override elsewhere, it is still reported and not placed
  // over the base's init.
  VmfBuilder forced;
  // Here the range is empty and the ID is 0, so the same init claims to override Base's.
  subOf(forced, {0, 0}, {1, 1}).method(0, "init", 0, 0, {VMFLOAT, VMFLOAT});
  // sub points into the first result's code, so it has to be read before this assignment replaces
  // that result.
  result = qvtest::loadVmf(forced.code("\xAF").bytes(), "Vehicles/Sub.vmf");
  ASSERT_TRUE(result.loaded);
  EXPECT_TRUE(log.contains("method Sub.init() doesn't match signature of base-class method Base.init() -- NO OVERRIDE"));
  EXPECT_TRUE(log.contains("override method Sub.init() has no corresponding base-class method Base.init()"));
}

// The destroy method is recognised by its name alone, at whatever ID it has; here it is ID 1,
// behind init.
TEST_F(VmfClassLoad, TheDestroyMethodIsFoundInAnyLetterCase) {
  for (const char* name : {"destroy", "DeStRoY"}) {
    VmfBuilder file;
    file.defineClass(1, "Wreck", 0, {0, 0}, {0, 2}).method(0, "init", 0).method(1, name, 1);
    LoadedCode result = qvtest::loadVmf(file.code("\xAF\xAF").bytes());
    ASSERT_TRUE(result.loaded) << name;
    EXPECT_EQ(qvtest::classNamed(*result.code, "Wreck")->getDestroyMethod(), 1) << name;
  }
  // The whole name has to match: destroyed merely begins with destroy, so the class has no destroy
  // method and the answer is -1.
  VmfBuilder none;
  none.defineClass(1, "Plain", 0, {0, 0}, {0, 1}).method(0, "destroyed", 0);
  LoadedCode result = qvtest::loadVmf(none.code("\xAF").bytes());
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(qvtest::classNamed(*result.code, "Plain")->getDestroyMethod(), -1);
}

TEST_F(VmfClassLoad, ShortAndLongCodeOffsets) {
  // The first word is the method's ID and the fifth its code offset, here 2.
  const std::string dm16 = vmfU16(0) + vmfU16(0) + vmfU16(0) + vmfU16(0) + vmfU16(2) + "\x01" + vmfString8("early");
  // The same kind of record with its 16-bit offset left at 0 and four more bytes behind the name.
  // Those hold the real offset, 0x10001, which is 65537 and too large for 16 bits.
  const std::string dm32 =
      vmfU16(1) + vmfU16(0) + vmfU16(0) + vmfU16(0) + vmfU16(0) + "\x01" + vmfString8("late") + vmfU32(0x10001);
  VmfBuilder file;
  file.defineClass(1, "Far", 0, {0, 0}, {0, 2}).member("DM", dm16).member("DM", dm32);
  // Two chunks of 0x8001 bytes make 0x10002 bytes of code, so offset 0x10001 is the very last
  // byte.
  file.code(std::string(0x8001, '\xAF')).code(std::string(0x8001, '\xAF'));
  LoadedCode result = qvtest::loadVmf(file.bytes());
  ASSERT_TRUE(result.loaded);
  VmClass* cls = qvtest::classNamed(*result.code, "Far");
  VmCodeAddress where;
  cls->getMethodOffset(0, where);
  EXPECT_EQ(where.offset, 2);
  cls->getMethodOffset(1, where);
  EXPECT_EQ(where.offset, 0x10001);
}

TEST_F(VmfClassLoad, ClassesOfOneFileMayBaseOnAndReferToEachOther) {
  VmfBuilder file;
  // A type above 0 is a class number within the file. next has type 1, which is Node itself; this
  // works because Node's class record comes before its field.
  file.defineClass(1, "Node", 0, {0, 1}, {0, 1}).field(0, "next", 1).method(0, "visit", 0, 0, {1});
  // Leaf's ranges start at 1, behind the one field and the one method of Node. visit at ID 0 is
  // therefore an override, while fall at ID 1 is new.
  file.defineClass(2, "Leaf", 1, {1, 2}, {1, 2})
      .field(1, "weight", VMFLOAT)
      .method(1, "fall", 1)
      .method(0, "visit", 2, 0, {1});
  LoadedCode result = qvtest::loadVmf(file.code("\xAF\xAF\xAF").bytes());
  ASSERT_TRUE(result.loaded);
  VmClass* node = qvtest::classNamed(*result.code, "Node");
  VmClass* leaf = qvtest::classNamed(*result.code, "Leaf");
  // After the load the type carries the class's own ID in place of the number used in the file.
  EXPECT_EQ(node->getField(0).getType(), VmTypeSpec(VmType(node->getID())));
  EXPECT_EQ(leaf->getParentID(), node->getID());
  EXPECT_EQ(leaf->findField("next"), 0);
  EXPECT_EQ(leaf->findMethod("visit"), 0);
  EXPECT_EQ(leaf->findMethod("fall"), 1);
  VmCodeAddress where;
  leaf->getMethodOffset(0, where);
  EXPECT_EQ(where.offset, 2);  // its own override
  // The override changed Leaf's table only; Node still starts its visit at offset 0.
  node->getMethodOffset(0, where);
  EXPECT_EQ(where.offset, 0);
}

TEST_F(VmfClassLoad, TypesMustNameClassesTheFileKnowsAlready) {
  qvtest::LogCapture log;
  VmfBuilder field;
  // The file defines class 1 and nothing else, so the field type 7 leads nowhere.
  field.defineClass(1, "Car", 0, {0, 1}, {0, 0}).field(0, "driver", 7);
  EXPECT_FALSE(qvtest::loadVmf(field.bytes()).loaded);
  EXPECT_TRUE(log.contains("TypeConverter(Vehicles/Test.vmf): cannot find local field type 7"));
  EXPECT_TRUE(log.contains("FieldReader::readData(Vehicles/Test.vmf, driver): bad VMF file (forward ID reference"));

  // Cleared so the check below cannot be met by a message from the first load.
  log.clear();
  VmfBuilder method;
  // The same mistake in a method's return type: no class has number 3.
  method.defineClass(1, "Car", 0, {0, 0}, {0, 1}).method(0, "driver", 0, 3);
  EXPECT_FALSE(qvtest::loadVmf(method.bytes()).loaded);
  EXPECT_TRUE(
      log.contains("DefinedMethodReader::readData(Vehicles/Test.vmf, Car.driver): bad VMF file (forward ID "
                   "reference)"));
}

// A missing base is fatal for the file that needs it: without it, Orphan's inherited members are
// unknown.
TEST_F(VmfClassLoad, AnExternalClassThatCannotBeFoundFailsTheLoad) {
  // The message that the file could not be found is a warning, so w is needed beside e.
  qvtest::LogCapture log("ew");
  VmfBuilder file;
  file.externalClass(2, "Missing").defineClass(1, "Orphan", 2, {0, 0}, {0, 0});
  LoadedCode result = qvtest::loadVmf(file.bytes(), "Vehicles/Orphan.vmf");
  EXPECT_FALSE(result.loaded);
  EXPECT_TRUE(log.contains("Warn: VmCodeManager::loadClass(Missing) couldn't find VMF file"));
  EXPECT_TRUE(log.contains("ClassReader::readData(Vehicles/Orphan.vmf) couldn't load external class Missing"));
  // The failed search must not leave an entry for Missing in the code manager.
  EXPECT_EQ(VmCodeManager::getInstance().getCode("Missing"), nullptr);
}

TEST_F(VmfClassLoad, AnExternalClassIsLoadedAlongTheFilesSearchPath) {
  VmfBuilder part;
  part.defineClass(1, "Wheel", 0, {0, 0}, {0, 0});
  // Parts/Round is not among the manager's usual folders, so Wheel can be found only through the
  // path stored in the file.
  writeClass("Parts/Round", "Wheel", part.bytes());
  qvtest::LogCapture log("ev");
  VmfBuilder file;
  // The search path comes before the external class, so it is already in force when Wheel is
  // looked up.
  file.searchPath("Parts/Round;Include").externalClass(1, "Wheel");
  LoadedCode result = qvtest::loadVmf(file.bytes(), "Vehicles/Cart.vmf");
  ASSERT_TRUE(result.loaded);
  EXPECT_NE(qvtest::classNamed(*result.code, "Wheel"), nullptr);
  EXPECT_TRUE(log.contains("SP chunk: Parts/Round;Include"));
  EXPECT_TRUE(log.contains("Resuming Vehicles/Cart.vmf"));
  // The file's path holds for its own load only; afterwards the manager has its usual folders
  // back, without Parts/Round.
  EXPECT_EQ(VmCodeManager::getInstance().getSearchPath(),
            "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/");
}

TEST_F(VmfClassLoad, VerboseDumpsOfClassMethodAndFieldRecords) {
  qvtest::LogCapture log("v");
  // Filled in by hand to set the interface and used-as-base flags, which the dump has to spell
  // out.
  VmfClassRecord record;
  record.mClassID = 1;
  record.mFieldIDs = {0, 1};
  record.mMethodIDs = {0, 1};
  record.mUsedAsBase = true;
  record.mInterface = true;
  record.mName = "Shape";
  VmfBuilder file;
  file.classRecord(record).field(0, "area", VMFLOAT, 0, false).method(0, "grow", 0x1a, VMINT, {VMFLOAT});
  // 0x1b bytes of code make 0x1a, the offset of grow, the last valid position.
  ASSERT_TRUE(qvtest::loadVmf(file.code(std::string(0x1b, '\0')).bytes()).loaded);
  EXPECT_TRUE(
      log.contains("CL chunk: Shape, ID 1, parent 0, field IDs 0..1, method IDs 0..1, interface, definition, "
                   "used as base class\n"));
  EXPECT_TRUE(log.contains("FL chunk: area, ID 0, type (-2,0), definition, private\n"));
  EXPECT_TRUE(log.contains("DM chunk: grow, ID 0, type (-1,0), 1 params, offset 001a, public\n"));
  // The parameter of grow is written as a field record called p, with its own ID 0, and is dumped
  // like a field.
  EXPECT_TRUE(log.contains("FL chunk: p, ID 0, type (-2,0), definition, public\n"));
}
