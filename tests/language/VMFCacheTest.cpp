/*
 * Checks how compiled class files are found on a search path and turned into class symbols. A test
 * writes files into the preferences folder with a class file builder, then opens a fresh compiler
 * scope and asks the class table, or the cache behind it, for a class by name. What comes back is
 * compared by member names and IDs, base classes, the cache's search path and the captured log.
 * The builder's block closes before the reading scope opens, and a log capture has to exist before
 * the lookup whose messages it collects.
 */
#include "CompilerTestSupport.h"

#include "language/ArraySymbol.h"
#include "language/ClassSymbol.h"
#include "language/ClassSymbolTable.h"
#include "language/GeneralSymbolTable.h"
#include "language/ICEParser.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/UserType.h"
#include "language/VMFCache.h"
#include "language/VMFClass.h"
#include "language/VarSymbol.h"
#include "support/ConfigScope.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/RegEntry.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// For example, directory "Include" and name "Foo" give "Include/Foo.vmf" below the preferences
// folder.
std::string classFile(const std::string& directory, const std::string& name) {
  return qvtest::prefsDir() + "/" + directory + "/" + name + ".vmf";
}

// A compiled class with one public field of the given name.
void writeOneField(const std::string& directory, const std::string& name, const std::string& field) {
  qvtest::ClassFileBuilder b;
  ClassSymbol* cls = b.define(name);
  b.field(cls, field, TypeList::getInteger());
  // A fatal assertion leaves only this helper, so after a failed write the calling test still runs
  // on and fails at its lookup.
  ASSERT_TRUE(b.write(classFile(directory, name), {cls}));
}

// Asks the parser for its table on each call, so a test gets the one in use at that moment and
// keeps no reference from an earlier scope.
ClassSymbolTable& classTable() { return ICEParser::getInstance()->getClassTable(); }

// Gives "name#ID" for each member in table order, so one comparison pins down which members
// entered, their order and their numbers.
std::vector<std::string> memberNames(ClassSymbol* cls) {
  std::vector<std::string> names;
  for (Symbol* member : *cls->getMembers()) names.push_back(member->getName() + "#" + std::to_string(member->getID()));
  return names;
}

}  // namespace

TEST(VMFCache, SearchesTheBuiltInDirectoriesThenThoseOfTheSetting) {
  qvtest::ConfigScope config;
  qvtest::CompilerScope scope;
  VMFCache plain;
  EXPECT_EQ(plain.getSearchDirectories(), (std::vector<std::string>{"Vehicles/", "Components/Physical/",
                                                                    "Components/Logical/", "Include/", "Scenarios/"}));
  // The directories come back with a closing slash on each, whereas the parser's search path below
  // is the plain constant.
  EXPECT_EQ(plain.getSearchPath(), "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/");
  EXPECT_EQ(ICEParser::getInstance()->getSearchPath(), VMFCache::kBaseSearchPath);

  // The setting is read when a cache is constructed: it is written after "plain" was made and
  // shows up in "extended" as a sixth directory, behind the five built-in ones.
  util::RegistryMap::lookup(VMFCache::kSearchPathSetting).setString("Mods");
  VMFCache extended;
  EXPECT_EQ(extended.getSearchDirectories().size(), 6u);
  EXPECT_EQ(extended.getSearchDirectories().back(), "Mods/");
  EXPECT_EQ(extended.getBaseSearchPath(), std::string(VMFCache::kBaseSearchPath) + ";Mods");

  // Empty pieces are dropped and a slash is added only where it is lacking, so ";A;;B/;" leaves
  // just "A/" and "B/".
  extended.setSearchPath(";A;;B/;");
  EXPECT_EQ(extended.getSearchPath(), "A/;B/");
}

// Include comes before Scenarios in the search path, but its file is written second. The differing
// field names tell which file was read, so neither the last directory nor the first file written
// can win unnoticed.
TEST(VMFCache, AClassIsTakenFromTheFirstDirectoryThatHoldsIt) {
  writeOneField("Scenarios", "Foo", "fromScenarios");
  writeOneField("Include", "Foo", "fromInclude");
  qvtest::CompilerScope scope;
  ClassSymbol* foo = classTable().findExternalClass("Foo");
  ASSERT_NE(foo, nullptr);
  EXPECT_EQ(memberNames(foo), (std::vector<std::string>{"fromInclude#0"}));
  EXPECT_FALSE(foo->isDefinition());
  EXPECT_TRUE(foo->getMembers()->isClosed());
  EXPECT_TRUE(foo->isPublicClass());
  // Class lookup ignores case and returns the very same symbol.
  EXPECT_EQ(classTable().find("FOO", false), foo);
}

TEST(VMFCache, OnlyPublicMembersEnterAndTheClassesIDsContinue) {
  {
    qvtest::ClassFileBuilder b;
    ClassSymbol* radar = b.define("Radar");
    b.field(radar, "range", TypeList::getFloat());
    // The last argument makes the member private. It still uses up field ID 1, as Hidden does
    // method ID 0.
    b.field(radar, "secret", TypeList::getInteger(), false);
    b.arrayField(radar, "blips", radar->getType());
    b.method(radar, "Hidden", nullptr, {}, false);
    // One parameter has the class's own type, so reading the method has to resolve a class that is
    // still being loaded.
    b.method(radar, "Scan", TypeList::getInteger(), {{"spread", TypeList::getFloat()}, {"who", radar->getType()}});
    b.method(radar, "Reset", nullptr, {});
    ASSERT_TRUE(b.write(classFile("Components/Logical", "Radar"), {radar}));
  }
  qvtest::CompilerScope scope;
  ClassSymbol* radar = classTable().findExternalClass("Radar");
  ASSERT_NE(radar, nullptr);
  // Fields and methods are numbered separately. The private members leave gaps: blips keeps 2
  // although only range stands before it, and Scan keeps 1 although it is the first method to
  // enter.
  EXPECT_EQ(memberNames(radar), (std::vector<std::string>{"range#0", "blips#2", "Scan#1", "Reset#2"}));

  auto blips = dynamic_cast<ArraySymbol*>(radar->getMembers()->find("blips", false));
  ASSERT_NE(blips, nullptr);
  EXPECT_EQ(blips->getElementType(), radar->getType());
  EXPECT_EQ(blips->getToken(), 8);
  EXPECT_EQ(blips->getParent(), radar);

  // The member was declared as "Scan", so this lookup also shows that member names ignore case.
  auto scan = dynamic_cast<UserProcSymbol*>(radar->getMembers()->find("scan", false));
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(scan->getToken(), 5);
  EXPECT_EQ(scan->getType(), TypeList::getInteger());
  ASSERT_EQ(scan->getParamCount(), 2u);
  EXPECT_EQ(scan->getParams()[0]->getName(), "spread");
  EXPECT_EQ(scan->getParams()[0]->getToken(), 6);
  EXPECT_EQ(scan->getParams()[1]->getType(), radar->getType());
  EXPECT_EQ(scan->getScope()->getOwner(), scan);
  EXPECT_EQ(radar->getMembers()->find("Reset", false)->getToken(), 4);

  const MemberIDPool& ids = radar->getMembers()->getIDPool();
  // Three fields and three methods were declared, private ones included, so the next free ID is 3
  // in both categories. Counting only the members that entered would give 2 and hand out a number
  // already in use.
  EXPECT_EQ(ids.getNext(kFieldCategory), 3);
  EXPECT_EQ(ids.getNext(kProcedureCategory), 3);
}

TEST(VMFCache, TheBaseClassComesFirstAndItsMembersAreInherited) {
  {
    qvtest::ClassFileBuilder b;
    ClassSymbol* vehicle = b.define("Vehicle");
    b.field(vehicle, "speed", TypeList::getFloat());
    b.method(vehicle, "Drive", nullptr, {});
    ClassSymbol* tank = b.define("Tank", vehicle);
    b.field(tank, "armour", TypeList::getInteger());
    b.method(tank, "Drive", nullptr, {});
    ASSERT_TRUE(b.write(classFile("Vehicles", "Tank"), {vehicle, tank}));
  }
  qvtest::CompilerScope scope;
  ClassSymbol* tank = classTable().findExternalClass("Tank");
  ASSERT_NE(tank, nullptr);
  ASSERT_EQ(classTable().count(), 2);
  auto vehicle = static_cast<ClassSymbol*>(classTable().find("Vehicle", false));
  // The base has to enter the table before the class that derives from it, although only Tank was
  // asked for.
  EXPECT_EQ(*classTable().begin(), vehicle);
  EXPECT_EQ(tank->getParent(), vehicle);
  // Vehicle entered merely as a base and is not public, unlike a class asked for by name.
  EXPECT_FALSE(vehicle->isPublicClass());
  EXPECT_EQ(tank->getMembers()->find("speed", true)->getID(), 0);
  // Numbering goes on from the base: speed has field ID 0, so armour gets 1. Drive overrides the
  // base's method and therefore takes over its ID 0 instead of a new one.
  EXPECT_EQ(memberNames(tank), (std::vector<std::string>{"armour#1", "Drive#0"}));
  auto tankType = dynamic_cast<UserType*>(tank->getType());
  ASSERT_NE(tankType, nullptr);
  EXPECT_TRUE(tankType->isSubclassOf(static_cast<UserType*>(vehicle->getType())));

  // Asked again, the cache answers from what it read.
  EXPECT_EQ(classTable().findExternalClass("tank"), tank);
  EXPECT_EQ(classTable().count(), 2);
}

// A type the registry already knows by this name wins over the one in the file. makeType hands
// back the declared type, and the class table stays empty, which also shows that findClass alone
// makes no symbols.
TEST(VMFCache, AClassTheRegistryHoldsAlreadyMakesNoSymbols) {
  writeOneField("Vehicles", "Foo", "speed");
  qvtest::CompilerScope scope;
  ClassSymbolTable& table = classTable();
  auto own = new ClassSymbol("Foo", nullptr);
  TypeInfo* declared = TypeList::getInstance()->getUserType("Foo", nullptr, own);
  RCPtr<VMFClass> cached = table.getCache()->findClass("Foo", table);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->makeType(*TypeList::getInstance(), table), declared);
  EXPECT_EQ(table.count(), 0);
}

TEST(VMFCache, ExternalClassesFollowTheSearchPathTheFileWasCompiledWith) {
  writeOneField("Elsewhere", "Part", "size");
  {
    qvtest::ClassFileBuilder b;
    ClassSymbol* part = b.external("Part");
    ClassSymbol* holder = b.define("Holder");
    b.field(holder, "part", part->getType());
    // The third argument is the search path recorded in the file. It names Elsewhere, the only
    // directory that holds Part.
    ASSERT_TRUE(b.write(classFile("Include", "Holder"), {part, holder}, "Elsewhere"));
  }
  qvtest::CompilerScope scope;
  VMFCache& cache = ICEParser::getInstance()->getCache();
  // This path leaves out Elsewhere, so Part can be found only through the path recorded in
  // Holder's file. That path must not stick: afterwards the cache has its own again.
  cache.setSearchPath("Vehicles;Include");
  ClassSymbol* holder = classTable().findExternalClass("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(cache.getSearchPath(), "Vehicles/;Include/");
  Symbol* part = holder->getMembers()->find("part", false);
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->getType(), nullptr);
  EXPECT_EQ(part->getType()->getName(), "Part");
  auto partClass = static_cast<ClassSymbol*>(classTable().find("Part", false));
  ASSERT_NE(partClass, nullptr);
  EXPECT_NE(partClass->getMembers()->find("size", false), nullptr);
}

TEST(VMFCache, AnExternalClassThatCannotBeLoadedFailsTheWholeFile) {
  {
    qvtest::ClassFileBuilder b;
    // No file is written for Gone, so Holder's field has a type that cannot be resolved, and
    // Holder is refused as a whole rather than entered without the field.
    ClassSymbol* gone = b.external("Gone");
    ClassSymbol* holder = b.define("Holder");
    b.field(holder, "gone", gone->getType());
    ASSERT_TRUE(b.write(classFile("Vehicles", "Holder"), {gone, holder}));
  }
  qvtest::CompilerScope scope;
  qvtest::LogCapture log("e");
  EXPECT_EQ(classTable().findExternalClass("Holder"), nullptr);
  EXPECT_TRUE(log.contains("Can't load external class Gone!"));
}

TEST(VMFCache, MissingFilesAreLookedForAgainAndOneNameIsOneEntry) {
  qvtest::CompilerScope scope;
  ClassSymbolTable& table = classTable();
  VMFCache& cache = *table.getCache();
  // A miss must not be remembered, or the file written next would stay invisible to this cache.
  EXPECT_FALSE(cache.findClass("Late", table));
  writeOneField("Vehicles", "Late", "x");
  RCPtr<VMFClass> late = cache.findClass("Late", table);
  ASSERT_TRUE(late);
  // With the file gone, the last lookup can be answered only from memory. It uses another case and
  // must still give the same entry, not a second one.
  ASSERT_EQ(std::remove(classFile("Vehicles", "Late").c_str()), 0);
  EXPECT_EQ(cache.findClass("LATE", table), late);
}

TEST(VMFCache, FilesThatDoNotDefineTheClassOrAreNotClassFilesGiveNothing) {
  writeOneField("Vehicles", "Other", "x");
  // The renamed file is intact, but the class inside is called Other, not Wrong.
  ASSERT_EQ(std::rename(classFile("Vehicles", "Other").c_str(), classFile("Vehicles", "Wrong").c_str()), 0);
  ASSERT_TRUE(qvtest::writeFile(classFile("Vehicles", "Text"), "CHUFF/TXT:V1.0,S5,T2,L2.2,N4.1\n"));
  writeOneField("Include", "Cut", "x");
  std::string whole = qvtest::readFile(classFile("Include", "Cut"));
  // Dropping the last three bytes gives a file that starts as a proper class file and ends too
  // early.
  ASSERT_TRUE(qvtest::writeFile(classFile("Include", "Cut"), whole.substr(0, whole.size() - 3)));
  {
    qvtest::ClassFileBuilder b;
    ClassSymbol* quiet = b.define("Quiet");
    // The class is in the file under the right name but is not part of its interface, so it counts
    // as not found.
    quiet->setInInterface(false);
    ASSERT_TRUE(b.write(classFile("Vehicles", "Quiet"), {quiet}));
  }
  {
    qvtest::ClassFileBuilder b;  // a base class whose record the file lacks
    ClassSymbol* orphan = b.define("Orphan", b.define("Missing"));
    ASSERT_TRUE(b.write(classFile("Vehicles", "Orphan"), {orphan}));
  }

  qvtest::CompilerScope scope;
  qvtest::LogCapture log("e");
  VMFCache& cache = ICEParser::getInstance()->getCache();
  for (const char* name : {"Wrong", "Text", "Cut", "Quiet", "Orphan", "../Vehicles/Wrong", ""}) {
    EXPECT_EQ(classTable().findExternalClass(name), nullptr) << name;
    // Looked at after each name, because a failed load must also leave the cache's search path as
    // it was.
    EXPECT_EQ(cache.getSearchPath(), "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/");
  }
  EXPECT_TRUE(log.contains("NameTable cannot find entry 'Wrong'."));
  EXPECT_TRUE(log.contains("NameTable::validIndex(1) out of range 0 .. 0."));
  // None of the failures may leave a half-loaded class behind in the table.
  EXPECT_EQ(classTable().count(), 0);
}

TEST(VMFCache, RecordsAreEchoedWhileTheLetterIsOn) {
  {
    qvtest::ClassFileBuilder b;
    ClassSymbol* vehicle = b.define("Vehicle");
    b.field(vehicle, "speed", TypeList::getFloat());
    b.method(vehicle, "Hidden", nullptr, {{"x", TypeList::getInteger()}}, false);
    ClassSymbol* tank = b.define("Tank", vehicle);
    ASSERT_TRUE(b.write(classFile("Vehicles", "Tank"), {vehicle, tank}));
  }
  qvtest::CompilerScope scope;
  qvtest::LogCapture log("v");
  ASSERT_NE(classTable().findExternalClass("Tank"), nullptr);
  // The ID ranges exclude their upper end: Vehicle's one field gives 0..1, and Tank, with no
  // members of its own, gets the empty 1..1 starting where Vehicle stopped. Parent 0 means no
  // base, and parent 1 is Vehicle's ID. The private method is echoed too, although private members
  // do not enter the class table.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "SP chunk: Vehicles;Components/Physical;Components/Logical;Include;Scenarios",
                "CL chunk: Vehicle, ID 1, parent 0, field IDs 0..1, method IDs 0..1, interface, definition, used as "
                "base class",
                "FL chunk: speed, ID 0, type (-2,0), definition, public",
                "DM chunk: Hidden, ID 0, type (0,0), 1 params, offset 0000, private",
                "CL chunk: Tank, ID 2, parent 1, field IDs 1..1, method IDs 1..1, interface, definition"}));
}

TEST(VMFCache, ClassesNestedTooDeeplyAreRefused) {
  {
    qvtest::ClassFileBuilder b;
    std::vector<ClassSymbol*> chain{b.define("Level0")};
    // Each class derives from the one before it, which makes a chain of 301 classes from Level0 to
    // Level300.
    for (int i = 1; i <= 300; ++i) chain.push_back(b.define("Level" + std::to_string(i), chain.back()));
    ASSERT_TRUE(b.write(classFile("Vehicles", "Level300"), chain));
  }
  qvtest::CompilerScope scope;
  qvtest::LogCapture log("e");
  EXPECT_EQ(classTable().findExternalClass("Level300"), nullptr);
  // Loading starts at Level300 and goes down through the bases. Level300 is the first class and
  // Level45 the 256th, so Level44 is the one that goes past the limit.
  EXPECT_TRUE(log.contains("CORRUPTED ASSET?: class Level44 nests more than 256 classes deep"));
}

TEST(VMFCache, AClassNamedLikeABuiltInTypeIsRefusedAsADamagedFile) {
  {
    // The compiler never writes such a class: the name is put into a good
    // file afterwards, as damage or a hand-made file would.
    qvtest::ClassFileBuilder b;
    ClassSymbol* fake = b.define("Integex");
    ASSERT_TRUE(b.write(classFile("Vehicles", "Integer"), {fake}));
  }
  {
    // Mode "r+b" allows reading and writing without emptying the file.
    std::FILE* file = std::fopen(classFile("Vehicles", "Integer").c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::string bytes;
    // The character is kept as an int so that a byte of 255 is not mistaken for the end of the
    // file.
    for (int c; (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
    const std::size_t at = bytes.find("Integex");
    ASSERT_NE(at, std::string::npos);
    // The x is the seventh letter, hence 6 past the start of the name. The seek also takes the
    // stream from reading over to writing.
    std::fseek(file, static_cast<long>(at + 6), SEEK_SET);
    std::fputc('r', file);
    std::fclose(file);
  }
  qvtest::CompilerScope scope;
  qvtest::LogCapture log("e");
  EXPECT_EQ(classTable().findExternalClass("Integer"), nullptr);
  EXPECT_TRUE(log.contains("CORRUPTED ASSET?: class Integer is named like a built-in type"));
}
