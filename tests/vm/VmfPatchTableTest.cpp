/*
 * Checks the tables that tell the loader which code operands hold member IDs, and the map that
 * says which IDs have changed. PT chunks are read into tables of offsets and class numbers, the
 * map collects old and new IDs per class, and a lookup with both rewrites the listed operands in
 * place. The last test takes bad offsets through a whole file load.
 */
#include "VmfTestSupport.h"

#include "assets/ChuffReader.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "vm/FixIDsMap.h"
#include "vm/LoaderPatchTable.h"
#include "vm/PatchTableReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using qvtest::VmfBuilder;
using qvtest::vmfU16;

namespace {

using Entries = std::vector<std::pair<uint32_t, uint32_t>>;

// Reads the PT chunks of a file into two tables; false when reading fails.
bool readPatchTables(const std::string& bytes, LoaderPatchTable* tables) {
  std::istringstream in(bytes);
  ChuffReader reader;
  if (!reader.openFile(in, "VMF", 1, 2)) return false;
  // pt is not called again, but it is what fills the tables while readAll runs, so it must stay in
  // scope until then.
  PatchTableReader pt(reader, tables);
  return reader.readAll();
}

Entries entriesOf(const LoaderPatchTable& table) {
  Entries result;
  for (const LoaderPatchTable::Entry& entry : table.entries()) result.emplace_back(entry.mOffset, entry.mClass);
  return result;
}

std::string pairs(std::initializer_list<unsigned> values) {
  std::string body;
  for (unsigned value : values) body += vmfU16(value);
  return body;
}

}  // namespace

// After the kind, a chunk holds pairs of an advance and a class. In the first, 4 gives offset 4,
// the pair 0, 0 adds no entry, and 6 gives 10. The step from 4 to 70000 is 69996, more than 16
// bits hold, so it takes a pair of class 0 on the way.
TEST(VmfPatchTables, OffsetsAreRunningSumsAndClassZeroOnlyMoves) {
  LoaderPatchTable tables[PatchTableReader::kTableCount];
  qvtest::LogCapture log("ev");
  ASSERT_TRUE(readPatchTables(VmfBuilder()
                                  .chunk("PT", pairs({1, 4, 3, 0, 0, 6, 3}))
                                  .chunk("PT", pairs({2, 1, 1}))  // a kind without table: ignored
                                  .chunk("PT", pairs({1, 2, 5}))  // appends, counting from 0 again
                                  .patches(0, {{4, 7}, {70000, 9}})
                                  .bytes(),
                              tables));
  EXPECT_EQ(entriesOf(tables[1]), (Entries{{4, 3}, {10, 3}, {2, 5}}));
  EXPECT_EQ(entriesOf(tables[0]), (Entries{{4, 7}, {70000, 9}}));
  EXPECT_TRUE(log.contains("PT chunk: type 1\n  operand at 0004 is for class 3\n  operand at 000a is for class 3\n"));
  EXPECT_FALSE(log.contains("PT chunk: type 2"));
}

// The first chunk ends after the advance 6, before its class; the second is too short even for the
// two-byte kind.
TEST(VmfPatchTables, BrokenChunksFailTheFile) {
  qvtest::LogCapture log;
  LoaderPatchTable tables[PatchTableReader::kTableCount];
  EXPECT_FALSE(readPatchTables(VmfBuilder().chunk("PT", pairs({0, 4, 3, 6})).bytes(), tables));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Corrupted PT chunk entry"});
  EXPECT_FALSE(readPatchTables(VmfBuilder().chunk("PT", "\x01").bytes(), tables));
}

// Selecting a class drops the previous one if that stayed empty, so 2 is gone once 3 is chosen. A
// class that has renumberings cannot be selected a second time, only made current. A lookup that
// finds nothing returns the old ID.
TEST(VmfPatchTables, RenumberingsAreKeptPerClass) {
  qvtest::LogCapture log("eT");
  FixIDsMap map;
  ASSERT_TRUE(map.selectClass(2));  // nothing recorded for class 2
  ASSERT_TRUE(map.selectClass(3));
  EXPECT_TRUE(map.addPatch(5, 7));
  EXPECT_TRUE(map.addPatch(5, 7));   // the same renumbering again changes nothing
  EXPECT_FALSE(map.addPatch(5, 8));  // another one is refused, the first kept
  ASSERT_TRUE(map.selectClass(4));
  EXPECT_FALSE(map.selectClass(3));

  EXPECT_EQ(map.getMap().count(2), 0u);
  EXPECT_EQ(map.getMap().count(3), 1u);
  EXPECT_EQ(map.getMap().count(4), 1u);  // the last class keeps its entry
  EXPECT_EQ(map.count(), 1u);
  EXPECT_EQ(map.lookup(3, 5), 7);
  EXPECT_EQ(map.lookup(3, 6), 6);
  EXPECT_EQ(map.lookup(9, 5), 5);
  EXPECT_TRUE(log.contains("FixIDsMap::addPatch: for class 3, change ID 5 to 7\n"));
  EXPECT_TRUE(log.contains("FixIDsMap::lookup(3,5) returning 7\n"));
  EXPECT_TRUE(log.contains("FixIDsMap::lookup(3,6) didn't find old ID 6\n"));
  EXPECT_TRUE(log.contains("FixIDsMap::lookup(9,5) didn't find class 9\n"));

  map.setCurrentClass(3);  // an entry that exists is made current again
  EXPECT_TRUE(map.addPatch(1, 2));
  EXPECT_EQ(map.lookup(3, 1), 2);
}

TEST(VmfPatchTables, AddingWithoutAClassIsAnAssertion) {
  qvtest::AssertRecorder asserts;
  FixIDsMap map;
  EXPECT_FALSE(map.addPatch(1, 2));
  EXPECT_TRUE(asserts.fired("mCurrentValid"));
}

TEST(VmfPatchTables, ListedOperandsAreRewrittenLowByteFirst) {
  FixIDsMap map;
  map.setCurrentClass(3);
  map.addPatch(5, 7);
  map.addPatch(0x0102, 0x0304);
  LoaderPatchTable table;
  table.add(10, 3);
  table.add(0, 4);  // another class: untouched
  table.add(2, 3);  // holds the new ID already
  table.add(5, 3);
  table.add(12, 3);  // does not fit: left alone
  // Operands take two bytes, so 2, 1 at offset 5 reads as 0x0102 (258) and becomes 4, 3 for 0x0304
  // (772). The operand at 12 would need a byte 13, which the code lacks. The log follows the order
  // of the table, not of the offsets.
  std::vector<uint8_t> code = {5, 0, 7, 0, 0, 2, 1, 0, 0, 0, 5, 0, 5};
  qvtest::LogCapture log("eZ");
  map.lookup(code, table);
  EXPECT_EQ(code, (std::vector<uint8_t>{5, 0, 7, 0, 0, 4, 3, 0, 0, 0, 7, 0, 5}));
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Patching 000a: operand 5 to 7", "Patching 0005: operand 258 to 772"}));
}

TEST(VmfPatchTables, AnOperandOutsideTheCodeIsACorruptFile) {
  // In four bytes of code an operand can start at 2 at the latest: 3 leaves room for one byte, 4
  // for none.
  for (uint32_t offset : {3u, 4u, 70000u}) {
    qvtest::LogCapture log;
    qvtest::LoadedCode result =
        qvtest::loadVmf(VmfBuilder().code("\x01\x02\x03\x04").patches(1, {{offset, 1}}).bytes());
    EXPECT_FALSE(result.loaded) << offset;
    EXPECT_TRUE(log.contains("CORRUPTED ASSET?: VmCode::Load(Vehicles/Test.vmf): patch table operand at " +
                             std::to_string(offset) + " lies outside the code"));
  }
  EXPECT_TRUE(qvtest::loadVmf(VmfBuilder().code("\x01\x02\x03\x04").patches(1, {{2, 1}}).bytes()).loaded);
}
