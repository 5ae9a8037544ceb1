/*
 * Checks how symbol tables look up, number, copy and write their symbols. A compiler scope is set
 * up before the first symbol, and symbols made with new are left to its arena instead of being
 * deleted by the tests. Where an assertion is expected to fail, an AssertRecorder is created first
 * and then asked which text fired.
 */
#include "CompilerTestSupport.h"

#include "assets/ChuffReader.h"
#include "assets/OutVMF.h"
#include "assets/VmfClassWriters.h"
#include "language/ClassSymbol.h"
#include "language/ClassSymbolTable.h"
#include "language/GeneralSymbolTable.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/VarSymbol.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

VarSymbol* var(const std::string& name) { return new VarSymbol(name, TypeList::getInteger(), 8); }
UserProcSymbol* sub(const std::string& name) { return new UserProcSymbol(name, nullptr, 4, nullptr); }

// A base table with a field and a method, and a subclass scope of it that
// continues the base's IDs.
struct Scopes {
  Scopes() {
    base->add(var("speed"));
    base->add(var("heading"));
    base->add(sub("Drive"));
    // The base has used field IDs 0 and 1 and procedure ID 0. Starting the new pools at the base's
    // next values makes them begin at 2 and 1, so new members don't collide with inherited ones.
    derived = base->newScope();
    derived->getIDPool().reset(kFieldCategory, base->getIDPool().getNext(kFieldCategory));
    derived->getIDPool().reset(kProcedureCategory, base->getIDPool().getNext(kProcedureCategory));
  }
  // Declared before the tables so that it is constructed before they are allocated.
  qvtest::CompilerScope scope;
  GeneralSymbolTable* base = new GeneralSymbolTable;
  GeneralSymbolTable* derived;
};

}  // namespace

TEST(GeneralSymbolTable, LookupsIgnoreCaseAndFallThroughToTheParentOnlyWhenAsked) {
  Scopes s;
  EXPECT_NE(s.derived->find("SPEED", true), nullptr);
  EXPECT_EQ(s.derived->find("speed", false), nullptr);
  EXPECT_EQ(s.derived->find("nothing", true), nullptr);
  EXPECT_EQ(s.derived->getParent(), s.base);
  VarSymbol* first = var("Twin");
  s.derived->add(first);
  // A second symbol of the same name is stored and counted, but lookups keep returning the first.
  s.derived->add(var("twin"));
  EXPECT_EQ(s.derived->find("TWIN", false), first);
  EXPECT_EQ(s.derived->count(), 2);

  qvtest::AssertRecorder asserts;
  // Asking a root table for its parent trips an assertion and still returns null.
  EXPECT_EQ(s.base->getParent(), nullptr);
  EXPECT_TRUE(asserts.fired("mParent"));
}

TEST(GeneralSymbolTable, ARedefinitionOfTheSameCategoryKeepsTheInheritedID) {
  Scopes s;
  UserProcSymbol* drive = sub("DRIVE");
  VarSymbol* field = var("drive2");
  UserProcSymbol* fresh = sub("Stop");
  VarSymbol* clash = var("Drive");  // a field named like the base's method
  s.derived->add(drive);
  s.derived->add(field);
  s.derived->add(fresh);
  s.derived->add(clash);
  // DRIVE matches the base's method regardless of case and takes over its ID 0, while Stop gets
  // the next free one, 1. The field named Drive finds a method under that name, not a field, so it
  // gets a new ID: 3, after drive2 took 2. The inherited ID uses up no number, which leaves the
  // procedure pool at 2.
  EXPECT_EQ(drive->getID(), 0);
  EXPECT_EQ(fresh->getID(), 1);
  EXPECT_EQ(field->getID(), 2);
  EXPECT_EQ(clash->getID(), 3);
  EXPECT_EQ(s.derived->getIDPool().getFirst(kFieldCategory), 2);
  EXPECT_EQ(s.derived->getIDPool().getNext(kFieldCategory), 4);
  EXPECT_EQ(s.derived->getIDPool().getNext(kProcedureCategory), 2);
}

TEST(GeneralSymbolTable, CopyingAndClearing) {
  Scopes s;
  auto locals = new GeneralSymbolTable;
  locals->add(var("This"));
  locals->add(var("a"));
  locals->add(var("this"));
  locals->add(var("b"));
  auto target = new GeneralSymbolTable;
  // Both spellings of "this" are left out wherever they stand, so two of the four are copied. The
  // full copy then adds four more.
  target->addAllButThis(*locals);
  EXPECT_EQ(target->count(), 2);
  target->addAll(*locals);
  EXPECT_EQ(target->count(), 6);
  // Source and target are the same table: it must copy the 6 entries present at the start and not
  // chase the ones it appends.
  target->addAll(*target);
  EXPECT_EQ(target->count(), 12);

  Symbol* speed = s.base->find("speed", false);
  s.derived->add(var("x"));
  s.derived->clear();
  EXPECT_EQ(s.derived->count(), 0);
  EXPECT_FALSE(s.derived->hasParent());
  EXPECT_EQ(speed->getName(), "speed");  // still alive: the arena owns it
}

TEST(GeneralSymbolTable, AReferencedClassWritesOnlyItsReferencedMembers) {
  qvtest::CompilerScope scope;
  auto members = new GeneralSymbolTable;
  members->add(var("used"));
  members->add(var("unused"));
  members->find("used", false)->setReferenced(true);

  std::ostringstream bytes;
  OutVMF file;
  file.attachStream(bytes);
  file.defineChunkHeader();
  ClassDef cl(file, VmfClassRecord());
  ASSERT_TRUE(cl.write());
  // Marks the end of the class record, so that the searches below see the member records alone.
  size_t classBytes = bytes.str().size();
  ASSERT_TRUE(members->writeMembers(cl, false));
  std::string written = bytes.str().substr(classBytes);
  EXPECT_NE(written.find("used"), std::string::npos);
  // The name "unused" contains "used", so the search above could match the wrong member; this
  // check rules that out.
  EXPECT_EQ(written.find("unused"), std::string::npos);

  auto none = new GeneralSymbolTable;
  none->add(var("idle"));
  size_t before = bytes.str().size();
  // With nothing referenced, writing no bytes counts as success. Passing true writes the members
  // whether they are referenced or not.
  EXPECT_TRUE(none->writeMembers(cl, false));
  EXPECT_EQ(bytes.str().size(), before);
  EXPECT_TRUE(none->writeMembers(cl, true));
  EXPECT_GT(bytes.str().size(), before);
}

TEST(ClassSymbolTable, HoldsClassesOnlyAndFindsThemIgnoringCase) {
  qvtest::CompilerScope scope;
  ClassSymbolTable table(nullptr);
  auto tank = new ClassSymbol("Tank", nullptr);
  table.add(tank);
  EXPECT_EQ(table.find("TANK", false), tank);
  EXPECT_EQ(table.find("Tanks", true), nullptr);
  qvtest::AssertRecorder asserts;
  // A symbol that is not a class trips the assertion and is not stored, so the count stays at 1.
  table.add(var("notAClass"));
  EXPECT_TRUE(asserts.fired("pClSym"));
  EXPECT_EQ(table.count(), 1);
  EXPECT_EQ(table.findExternalClass("Tank2"), nullptr);
  GeneralSymbolTable* scopeOfIt = table.newScope();
  EXPECT_EQ(scopeOfIt->getParent(), &table);
}
