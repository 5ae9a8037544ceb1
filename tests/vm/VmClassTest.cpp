/*
 * Checks the class records of the virtual machine without loading any file: the tests build them
 * by hand and read them back. Parents are linked by class ID, while fields and methods sit in
 * tables reached by index or by name, ignoring letter case. Methods can first wait in a pending
 * list and are then committed to the table under a final ID. Log and assertion recorders show
 * which misuses are reported and which pass silently.
 */
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "vm/NativeFunction.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Without a result type the method prints as a SUB; with one, it prints as a function of that
// type.
VmMethod namedMethod(const std::string& name, VmTypeSpec result = VmTypeSpec()) {
  VmMethod m;
  m.setName(name);
  m.setType(result);
  return m;
}

}  // namespace

TEST(VmClass, DerivesFromItselfAndItsAncestorsOnly) {
  VmClass root;
  VmClass middle;
  VmClass leaf;
  middle.setParent(root.getID());
  leaf.setParent(middle.getID());
  EXPECT_EQ(leaf.getParent(), &middle);
  EXPECT_EQ(root.getParent(), nullptr);

  EXPECT_TRUE(leaf.derivesFrom(leaf.getID()));
  EXPECT_TRUE(leaf.derivesFrom(middle.getID()));
  EXPECT_TRUE(leaf.derivesFrom(root.getID()));
  EXPECT_FALSE(root.derivesFrom(leaf.getID()));
  EXPECT_FALSE(middle.derivesFrom(leaf.getID()));
  // The "no class" ID is not an ancestor, even though the chain ends at a root without a parent.
  EXPECT_FALSE(leaf.derivesFrom(kNoClassID));
  EXPECT_TRUE(root.derivesFrom(root.getID()));
}

TEST(VmClass, ParentAndNativeTableAreCheckedByAssertion) {
  qvtest::AssertRecorder asserts;
  VmClass cls;
  // Both refused calls return after their assertion is recorded, which is why the total below is
  // 2.
  cls.setParent(kNoClassID);
  EXPECT_TRUE(asserts.fired("! newIndex.isNull()"));
  cls.setVTable(nullptr);
  EXPECT_TRUE(asserts.fired("newVTable"));
  EXPECT_EQ(asserts.count(), 2u);

  const NativeFunctionTable table(1);
  cls.setVTable(&table);
  // The class hands back the very address it was given, not a copy of the table.
  EXPECT_EQ(cls.getVTable(), &table);
}

TEST(VmClass, FieldsByIDAndName) {
  VmClass cls;
  cls.addField(0, "speed", VmField(VmTypeSpec(VMFLOAT)));
  cls.addField(1, "armed", VmField(VmTypeSpec(VMBOOL)));
  cls.addField(2, "name", VmField(VmTypeSpec(VMSTRING)));
  EXPECT_EQ(cls.findField("ARMED"), 1);
  // A negative result means not found; 0 can't, since it is a valid field ID.
  EXPECT_LT(cls.findField("fuel"), 0);
  EXPECT_EQ(cls.getFieldType(1), VMINT);  // booleans are held as integers
  EXPECT_EQ(cls.getFieldType(0), VMFLOAT);
  EXPECT_EQ(cls.getFieldName(2), "name");

  qvtest::LogCapture log;
  // Asking for a name outside the table quietly gives an empty string, but asking for a type there
  // throws, so callers can't treat the two alike.
  EXPECT_EQ(cls.getFieldName(3), "");
  EXPECT_EQ(cls.getFieldName(-1), "");
  EXPECT_EQ(log.text(), "");
  EXPECT_THROW(cls.getFieldType(7), nametableIndexRange);
}

TEST(VmClass, ACopyHasItsOwnIDAndNoPendingMethods) {
  VmClass cls;
  cls.setName("Racer");
  cls.setMethodRange(2, 5);
  cls.setFieldRange(1, 3);
  cls.setDestroyMethod(4);
  cls.addPendingMethod(2, false, namedMethod("go"));
  cls.getMethods().set(0, "init", namedMethod("init"));

  // The method table, ranges and destroy method carry over. The pending list stays with the
  // original, so its methods aren't committed twice.
  VmClass copy(cls);
  EXPECT_NE(copy.getID(), cls.getID());
  EXPECT_EQ(copy.pendingBegin(), copy.pendingEnd());
  EXPECT_NE(cls.pendingBegin(), cls.pendingEnd());
  EXPECT_EQ(copy.getName(), "Racer");
  EXPECT_EQ(copy.getMethodRange(), VmClass::IDRange(2, 5));
  EXPECT_EQ(copy.getFieldRange(), VmClass::IDRange(1, 3));
  EXPECT_EQ(copy.getDestroyMethod(), 4);
  EXPECT_EQ(copy.findMethod("INIT"), 0);
}

TEST(VmClass, PendingMethodsAreCommittedAtTheirFinalIDs) {
  VmClass cls;
  // The ID given here is the declared one, and commitPendingMethod() chooses the final one: "go"
  // is declared as 1 and ends up at 3.
  cls.addPendingMethod(1, false, namedMethod("go"));
  cls.addPendingMethod(0, true, namedMethod("stop"));
  auto pending = cls.pendingBegin();
  EXPECT_EQ(pending->mMethodID, 1);
  EXPECT_FALSE(pending->mDeclaredOverride);
  // The call returns the next pending entry, so a loop continues from that value.
  pending = cls.commitPendingMethod(3, pending);
  EXPECT_EQ(pending->mMethodID, 0);
  EXPECT_TRUE(pending->mDeclaredOverride);
  pending = cls.commitPendingMethod(0, pending);
  EXPECT_EQ(pending, cls.pendingEnd());

  // The table reaches up to the highest ID used, 3, so it counts 4 entries although two methods
  // were committed. IDs 1 and 2 are gaps with empty names, and 4 is past the end.
  EXPECT_EQ(cls.getMethods().count(), 4);
  EXPECT_EQ(cls.findMethod("go"), 3);
  EXPECT_EQ(cls.getMethodName(0), "stop");
  EXPECT_EQ(cls.getMethodName(1), "");  // a gap until a method fills it
  EXPECT_THROW(cls.getMethodName(4), nametableIndexRange);
}

TEST(VmClass, MethodOffsetsDumpTheTableUnderTheirLetterOnly) {
  RCPtr<VmCode> code(new VmCode("Vehicles/Racer.vmf"));
  VmClass cls(code.get());
  cls.setName("Racer");
  VmMethod go(VmCodeAddress(code.get(), 0x10));
  go.setName("go");
  cls.getMethods().set(0, "go", go);

  qvtest::LogCapture log("e");
  VmCodeAddress where;
  cls.getMethodOffset(0, where);
  EXPECT_EQ(where.getCode(), code.get());
  EXPECT_EQ(where.offset, 0x10);
  EXPECT_EQ(log.text(), "");

  // The letter O turns the dump on; with "e" alone the same lookup above logged nothing. Offsets
  // are printed in hexadecimal, so 0x10 appears as 10.
  ErrorLog::setFilter("eO");
  cls.getMethodOffset(0, where);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"VmClass(Racer)::getMethodOffset(0): dump of method table:",
                                                   "mMethodList[0]: SUB go(): offset 10 in Vehicles/Racer.vmf"}));

  // An ID from byte code that names no method ends the run, not the game.
  log.clear();
  ErrorLog::setFilter("e");
  EXPECT_THROW(cls.getMethodOffset(5, where), nametableIndexRange);
  EXPECT_TRUE(log.contains("VmClass(Racer)::getMethodOffset(5): no such method, the class has 1"));
}

TEST(VmClass, PrintsParentFieldsAndMethods) {
  // The parent is printed by ID, so the expected text is built from it. The method has no code
  // address, which leaves offset 0 and an empty file name.
  VmClass base;
  VmClass cls;
  cls.setParent(base.getID());
  cls.addField(0, "speed", VmField(VmTypeSpec(VMFLOAT)));
  cls.getMethods().set(0, "go", namedMethod("go", VmTypeSpec(VMINT)));
  std::ostringstream out;
  cls.print(out);
  EXPECT_EQ(out.str(), "Parent class: " + std::to_string(base.getID()) +
                           "\nFields: \n  VmField type is float \nMethods: \n  integer function go(): offset 0 in \n");
}
