/*
 * Checks the registry of built-in functions: one flat list of registrations and eight tables
 * selected from it. A table can be reached by index through getTable or by access bits through
 * getSystemFunctionTable and getFunctionTable, and the tests hold these views against each other.
 * A built-in's place in a table depends on which others are registered before it and reach the
 * same table, so adding, removing or moving a registration can change the sizes and offsets
 * written here. The tests share the single instance and, apart from the child process, only read
 * it.
 */
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "system/SystemObject.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

SystemObject& registry() { return SystemObject::getInstance(); }

// Keeps the table's order, so an index into the result is also the built-in's offset.
std::vector<std::string> namesOf(const FunctionTable& table) {
  std::vector<std::string> names;
  for (const SystemFunction& function : table) names.push_back(function.name);
  return names;
}

// The offset of a built-in in table index, or -1.
int offsetIn(int index, const std::string& name) {
  const std::vector<std::string> names = namesOf(registry().getTable(index));
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::vector<int> tableSizes() {
  std::vector<int> sizes;
  for (int k = 0; k < SystemObject::kTableCount; ++k) sizes.push_back(static_cast<int>(registry().getTable(k).size()));
  return sizes;
}

// Indexed by table. The sizes add up to 903, far more than the 228 registrations, because one
// built-in can sit in several tables. A change to the access bits of a single built-in may
// therefore alter several of these numbers.
const std::vector<int> kTableSizes = {126, 138, 123, 59, 140, 148, 154, 15};

}  // namespace

TEST(SystemObject, RegistersEveryBuiltInOnceAndFillsTheEightTables) {
  const std::vector<SystemFunction>& all = registry().getRegistrations();
  ASSERT_EQ(all.size(), 228u);
  std::set<std::string> names;
  for (const SystemFunction& function : all) {
    names.insert(function.name);
    EXPECT_NE(function.handler, nullptr) << function.name;
  }
  // A set drops duplicates, so an equal count proves that no name was registered twice.
  EXPECT_EQ(names.size(), 228u);
  EXPECT_EQ(tableSizes(), kTableSizes);

  // The loader's view of each table is the same list, in the same order.
  const int bits[] = {64, 32, 8, 2, 128, 256, 16, 4};
  // bits[k] is the one access bit that selects table k. The array follows the table index, not the
  // size of the bit.
  for (int k = 0; k < SystemObject::kTableCount; ++k) {
    const NativeFunctionTable* native = registry().getFunctionTable(bits[k]);
    ASSERT_NE(native, nullptr);
    const FunctionTable& table = registry().getTable(k);
    // Fatal, because the loop below indexes both lists up to this size.
    ASSERT_EQ(native->size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
      EXPECT_EQ(std::string((*native)[i].name), table[i].name);
      EXPECT_EQ((*native)[i].function, table[i].handler);
    }
  }
}

TEST(SystemObject, AnAccessSpecifierChoosesTheTableOfItsHighestBit) {
  struct Case {
    int specifier;
    int table;  // -1: none
  };
  // For example, 24 is 16 + 8, so bit 16 picks table 6, and 169 is 128 + 32 + 8 + 1, so bit 128
  // picks table 4. Bit 1 alone has no table, and values outside 1..511 are refused.
  const Case cases[] = {{24, 6}, {3, 3}, {169, 4}, {511, 5}, {64, 0}, {4, 7}, {1, -1}, {0, -1}, {-1, -1}, {512, -1}};
  for (const Case& c : cases) {
    qvtest::LogCapture log;
    const FunctionTable* table = registry().getSystemFunctionTable(c.specifier);
    if (c.table < 0) {
      EXPECT_EQ(table, nullptr) << c.specifier;
      EXPECT_EQ(registry().getFunctionTable(c.specifier), nullptr);
      EXPECT_TRUE(log.contains("SystemObject::getFunctionTable: accessSpecifier " + std::to_string(c.specifier) +
                               " is invalid.\n"))
          << log.text();
    } else {
      // Compares addresses: the lookup must hand out the registry's own table, not a copy.
      EXPECT_EQ(table, &registry().getTable(c.table)) << c.specifier;
      EXPECT_EQ(log.text(), "");
    }
  }
}

TEST(SystemObject, ClassNamesAndSpecifiers) {
  {
    qvtest::LogCapture log;
    // A class name needs one exact bit. The value 3 is 2 + 1, which the table lookup resolves to
    // table 3 but the name lookup refuses.
    EXPECT_EQ(registry().getSystemClassNameFromSpecifier(3), "InvalidClassName");
    EXPECT_EQ(log.text(), "SystemObject::getSystemClassNameFromSpecifier: accessSpecifier 3 is invalid.\n");
  }
  EXPECT_EQ(registry().getSystemClassNameFromSpecifier(256), "PhysicalComponentSystemObject");
  qvtest::LogCapture quiet;
  // Names match without regard to case but only as a whole: a longer name ending in
  // LayoutSystemObject gives 0, and no log line is written.
  EXPECT_EQ(registry().getSpecifierFromSystemClassName("layoutsystemobject"), 2);
  EXPECT_EQ(registry().getSpecifierFromSystemClassName("ShadowLayoutSystemObject"), 0);
  EXPECT_EQ(registry().getSpecifierFromSystemClassName("GeneralSystemObject"), 1);
  // The general class has a specifier, 1, but no table of its own, so the two questions must be
  // asked separately.
  EXPECT_FALSE(registry().hasFunctionTable("GeneralSystemObject"));
  EXPECT_TRUE(registry().hasFunctionTable("vehiclesystemobject"));
  EXPECT_FALSE(registry().hasFunctionTable("Tank"));
  EXPECT_EQ(quiet.text(), "");
}

TEST(SystemObject, OffsetsFollowTheRegistrationOrder) {
  const std::vector<std::string> vehicle = {
      "display",         "printToLog",        "printFloatToLog",        "printIntToLog",
      "getAllocatedHeapSize", "getAllocatedPoolSize", "unregisterCollisionHandler", "registerNamedHandler",
      "unregisterNamedHandler", "displayString", "getGlobalProperty", "getNamedData",
      "getComponent",    "placePhysicalComponent", "getComponentPosition"};
  EXPECT_EQ(namesOf(registry().getTable(7)), vehicle);

  // loadSound in each table: ArenaObject, Component, GameSystem, Layout,
  // LogicalComponent, PhysicalComponent, Scenario, Vehicle.
  const std::vector<int> loadSound = {46, 44, 44, -1, 44, 50, 48, -1};
  // Offsets differ because each table counts only its own built-ins. The -1 entries are the two
  // tables that lack loadSound.
  for (int k = 0; k < SystemObject::kTableCount; ++k) EXPECT_EQ(offsetIn(k, "loadSound"), loadSound[k]) << k;

  // Which tables a built-in reaches follows its access bits.
  struct Reach {
    const char* name;
    std::set<int> tables;
  };
  // Some bits reach beyond their own table. 340 is 256 + 64 + 16 + 4 and gives just tables 5, 0, 6
  // and 7, but 52 is 32 + 16 + 4 and also reaches both kinds of component, 4 and 5. Bit 8 alone
  // reaches six tables, all but 3 and 7.
  const Reach reaches[] = {
      {"unregisterCollisionHandler", {0, 5, 6, 7}},       // 340
      {"registerUpdateHandler", {0, 1, 2, 4, 5, 6}},      // 24
      {"getComponentPosition", {1, 4, 5, 6, 7}},          // 52
      {"display", {0, 1, 2, 3, 4, 5, 6, 7}},              // 1
      {"registerCollisionHandler", {0, 1, 2, 4, 5, 6}},   // 8
      {"setGlobalProperty", {0, 6}},                      // 80
  };
  for (const Reach& reach : reaches) {
    std::set<int> found;
    for (int k = 0; k < SystemObject::kTableCount; ++k) {
      if (offsetIn(k, reach.name) >= 0) found.insert(k);
    }
    EXPECT_EQ(found, reach.tables) << reach.name;
  }
}

TEST(SystemObject, ClearingTheHeaderStateKeepsTheTables) {
  // The registry is the process's own; the clearing happens in a child.
  const qvtest::ChildResult child = qvtest::runInChild([] {
    // Fetched before the clearing and used after it, so the child also checks that the table stays
    // at its address. Each return code names the check that failed.
    const FunctionTable* scenario = registry().getSystemFunctionTable(16);
    const SystemFunctionHandler before = (*scenario)[48].handler;
    registry().clearHeaderState();
    if (!registry().getRegistrations().empty()) return 1;
    if (tableSizes() != kTableSizes) return 2;
    // 48 is the offset of loadSound in the scenario table, the same number the offsets test
    // expects, so both change together.
    if ((*scenario)[48].name != "loadSound" || (*scenario)[48].handler != before) return 3;
    return 0;
  });
  EXPECT_TRUE(child.exited);
  EXPECT_EQ(child.status, 0) << child.err;
}
