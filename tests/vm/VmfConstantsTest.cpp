/*
 * Checks what the loader makes of constants, code bytes, headers and search paths, and how a code
 * counts its instructions. The files are put together in memory, and the pools are read back
 * through the code's getters. A constant goes to the slot its ID names; a pool grows to its
 * highest ID, and the gaps hold zeros or empty strings. The code manager is shared by all tests in
 * the process, so those that change its search path set the default again at the end.
 */
#include "VmfTestSupport.h"

#include "support/LogCapture.h"
#include "vm/VmCodeManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using qvtest::loadVmf;
using qvtest::VmfBuilder;
using qvtest::vmfString8;
using qvtest::vmfU16;

// Without IDs the values keep their order; with them, the ID 5 alone gives a pool of six entries.
// The lowest 32-bit integer is written as -2147483647 - 1 because the literal 2147483648 does not
// fit an int.
TEST(VmfConstants, IntegerPoolsFromValuesAndIDs) {
  struct Case {
    const char* what;
    std::vector<uint16_t> ids;
    std::vector<int32_t> values;
    std::vector<int32_t> pool;
  } cases[] = {
      {"no IDs: file order", {}, {4, -5, 6, 2147483647, -2147483647 - 1}, {4, -5, 6, 2147483647, -2147483647 - 1}},
      {"an ID beyond the pool grows it with zeros", {5}, {7}, {0, 0, 0, 0, 0, 7}},
      {"a later ID overwrites an earlier one", {2, 2}, {1, 9}, {0, 0, 9}},
      {"IDs in any order", {1, 0}, {10, 20}, {20, 10}},
  };
  for (const Case& c : cases) {
    qvtest::LoadedCode result = loadVmf(VmfBuilder().integers(c.values, c.ids).bytes());
    ASSERT_TRUE(result.loaded) << c.what;
    EXPECT_EQ(result.code->getIntConsts(), c.pool) << c.what;
  }
}

TEST(VmfConstants, FloatPoolsAndTrailingBytes) {
  // 2.5 goes to slot 3 and -1 to slot 0; slots 1 and 2 were not named and stay 0.
  qvtest::LoadedCode floats = loadVmf(VmfBuilder().floats({2.5f, -1.0f}, {3, 0}).bytes());
  ASSERT_TRUE(floats.loaded);
  EXPECT_EQ(floats.code->getFloatConsts(), (std::vector<float>{-1.0f, 0.0f, 0.0f, 2.5f}));

  // Ten bytes hold two whole integers; the last two bytes are ignored.
  qvtest::LoadedCode cut =
      loadVmf(VmfBuilder().chunk("IC", qvtest::vmfU32(3) + qvtest::vmfU32(0xFFFFFFFE) + vmfU16(1)).bytes());
  ASSERT_TRUE(cut.loaded);
  // 0xFFFFFFFE, read as a signed 32-bit number, is -2.
  EXPECT_EQ(cut.code->getIntConsts(), (std::vector<int32_t>{3, -2}));
}

TEST(VmfConstants, IDListsAndValueListsOfDifferentLengthAreRefused) {
  qvtest::LogCapture log;
  // Two IDs against a single value.
  qvtest::LoadedCode result = loadVmf(VmfBuilder().chunk("II", vmfU16(1) + vmfU16(2)).integers({5}).bytes());
  EXPECT_FALSE(result.loaded);
  EXPECT_TRUE(log.contains(
      "CORRUPTED ASSET?: VmCode::Load(Vehicles/Test.vmf): integer constants and their IDs differ in number"));
  // The one value is dropped as well, not stored under the first ID.
  EXPECT_TRUE(result.code->getIntConsts().empty());
}

TEST(VmfConstants, StringsAreStoredAtTheirIDs) {
  // Longer than 255 characters, the most a one-byte length could express.
  const std::string longText(300, 'x');
  // The length is given because the text holds a zero byte, at which a plain literal would end. In
  // the ST chunk the text follows the two-byte ID, and the zero must survive there too.
  const std::string binary("a\0b\xff", 4);
  qvtest::LoadedCode result = loadVmf(VmfBuilder()
                                          .strings({{10, "ten"}, {1, "one"}, {3, longText}})
                                          .chunk("ST", vmfU16(4) + binary)
                                          .chunk("ST", vmfU16(6))               // an empty text
                                          .chunk("ST", std::string(1, '\x07'))  // too short for its ID: nothing
                                          .bytes());
  ASSERT_TRUE(result.loaded);
  const std::vector<std::string>& strings = result.code->getStringConsts();
  // The highest ID is 10, so the pool has eleven entries, whatever order the IDs came in.
  ASSERT_EQ(strings.size(), 11u);
  EXPECT_EQ(strings[10], "ten");
  EXPECT_EQ(strings[1], "one");
  EXPECT_EQ(strings[3], longText);
  EXPECT_EQ(strings[4], binary);
  EXPECT_EQ(strings[6], "");
  // Slots without a text read as empty, just like slot 6, whose text was stored empty. Slot 7 is
  // among them, as the one-byte chunk adds nothing.
  for (size_t id : {0u, 2u, 5u, 7u, 8u, 9u}) EXPECT_EQ(strings[id], "") << id;
  EXPECT_EQ(result.code->getStringConst(10), "ten");
}

TEST(VmfConstants, ConstantsOutsideThePoolsThrow) {
  qvtest::LoadedCode result = loadVmf(VmfBuilder().integers({1}).strings({{0, "a"}}).bytes());
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(result.code->getIntConst(0), 1);
  try {
    result.code->getIntConst(1);
    FAIL() << "no exception";
  } catch (const std::out_of_range& error) {
    // The exception's text matters here, so it is caught by hand; the two checks below look at its
    // type only.
    EXPECT_STREQ(error.what(), "vector");
  }
  EXPECT_THROW(result.code->getFloatConst(0), std::out_of_range);
  EXPECT_THROW(result.code->getStringConst(1), std::out_of_range);
}

TEST(VmfConstants, CodeChunksAreConcatenated) {
  qvtest::LoadedCode result = loadVmf(VmfBuilder().code("\x01\x02").code("").code("\x03").bytes());
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(result.code->getCodeBytes(), (std::vector<uint8_t>{1, 2, 3}));
  // appendByte() returns the offset of the new byte, which is the size before the call: 3.
  EXPECT_EQ(result.code->appendByte(9), 3);
}

TEST(VmfConstants, VerboseDumpsAnnounceTheEstimatedItemCount) {
  std::string pairs;
  for (uint16_t id = 0; id < 6; ++id) pairs += vmfU16(id) + vmfString8(id % 2 ? "abc" : "");
  // Three pairs with an empty text take 2 + 1 bytes and three with abc take 2 + 1 + 3, so 9 + 18 =
  // 27.
  ASSERT_EQ(pairs.size(), 27u);
  qvtest::LogCapture log("ev");
  // The three bytes added are a pair cut short: ID 9 and a length of 5 with no text behind it.
  qvtest::LoadedCode result = loadVmf(VmfBuilder().chunk("SS", pairs + std::string("\x09\x00\x05", 3)).bytes());
  ASSERT_TRUE(result.loaded);
  const std::vector<std::string> lines = log.lines();
  ASSERT_GE(lines.size(), 2u);
  // The estimate divides the chunk's size by the smallest possible pair, 30 / 3 = 10, although
  // just six pairs are whole.
  EXPECT_EQ(lines[0], "SS chunk: probably 10 items");
  EXPECT_EQ(lines[1], "  0,");
  EXPECT_EQ(lines[2], "  1,abc");
  // Had the cut pair been stored under its ID 9, the pool would have ten entries and not six.
  EXPECT_TRUE(log.contains("Dump of mStringConsts (6 items):\n  0: \"\"\n  1: \"abc\"\n"));
}

TEST(VmfConstants, EveryCodeStartsWithThePlaceholderClass) {
  qvtest::LoadedCode result = loadVmf(VmfBuilder().bytes());
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(result.code->getClassCount(), 1);
  EXPECT_EQ(result.code->getClassTable().getName(0), "_null_");
  ASSERT_NE(result.code->getClassAt(0), nullptr);
  // The name _null_ exists in the class table only; the class itself was given none and answers
  // with this default text.
  EXPECT_EQ(result.code->getClassAt(0)->getName(), "Unknown class name");
  // Class numbers outside the table give null, unlike constants, which throw.
  EXPECT_EQ(result.code->getClassAt(1), nullptr);
  EXPECT_EQ(result.code->getClassAt(-1), nullptr);
}

TEST(VmfConstants, RefusedHeadersLeaveTheSearchPathAlone) {
  // A path unlike the default, so that any change by the loads would show. The manager adds the
  // closing slash, hence Mine/ below.
  VmCodeManager::getInstance().setSearchPath("Mine");
  qvtest::LogCapture log;
  // Refused in turn: a newer format, another kind of file, and no header at all.
  EXPECT_FALSE(loadVmf("CHUFF/VMF:V2.0,S5,T2,L2.2,N4.1\n").loaded);
  EXPECT_FALSE(loadVmf("CHUFF/COB:V1.0,S5,T2,L2.2,N4.1\n").loaded);
  EXPECT_FALSE(loadVmf("").loaded);
  EXPECT_TRUE(log.contains("VmCode::Load(Vehicles/Test.vmf): not a compiled-class file of format 1 or older"));
  EXPECT_EQ(VmCodeManager::getInstance().getSearchPath(), "Mine/");
  VmCodeManager::getInstance().setSearchPath(VmCodeManager::getDefaultSearchPath());
}

TEST(VmfConstants, ASearchPathLongerThanItsChunkEndsTheLoad) {
  VmCodeManager::getInstance().setSearchPath("Mine");
  qvtest::LogCapture log;
  // The chunk announces 40 characters but holds the 8 of Vehicles.
  qvtest::LoadedCode result = loadVmf(VmfBuilder().chunk("SP", vmfU16(40) + "Vehicles").integers({1}).bytes());
  EXPECT_FALSE(result.loaded);
  EXPECT_TRUE(log.contains("SearchPathReader::readData(Vehicles/Test.vmf): couldn't read chunk"));
  EXPECT_TRUE(log.contains("CORRUPTED ASSET?: VmCode::Load(Vehicles/Test.vmf): a chunk is cut off or refused"));
  // The integer chunk behind the bad one is not read any more.
  EXPECT_TRUE(result.code->getIntConsts().empty());
  EXPECT_EQ(VmCodeManager::getInstance().getSearchPath(), "Mine/");
  VmCodeManager::getInstance().setSearchPath(VmCodeManager::getDefaultSearchPath());
}

TEST(VmCodeStatistics, CountInstructionsPerTick) {
  RCPtr<VmCode> code(new VmCode("Vehicles/Counter.vmf"));
  // The statistics are logged under c, so the filter has to include it.
  qvtest::LogCapture log("ec");
  // Nothing counted: the average of no ticks is 0.
  code->printStatistics();
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"VM instructions 'Vehicles/Counter.vmf': total/ticks/avg/max 0 0 0 0 "});

  for (int i = 0; i < 5; ++i) code->countInstruction();
  log.clear();
  code->printStatistics();  // the unfinished tick counts as the maximum
  // Total 5 and maximum 5, but no tick has ended, so both the tick count and the average are 0.
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"VM instructions 'Vehicles/Counter.vmf': total/ticks/avg/max 5 0 0 5 "});

  code->endTick();
  code->endTick();  // a tick without instructions is not counted
  for (int i = 0; i < 2; ++i) code->countInstruction();
  code->endTick();
  EXPECT_EQ(code->getTicks(), 2);
  EXPECT_EQ(code->getMostInOneTick(), 5);
  log.clear();
  code->printStatistics();
  // Ticks of 5 and 2 instructions give a total of 7; the average is the whole-number quotient 7 /
  // 2 = 3.
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"VM instructions 'Vehicles/Counter.vmf': total/ticks/avg/max 7 2 3 5 "});

  log.clear();
  // With c taken out of the filter the same call logs nothing.
  ErrorLog::setFilter("e");
  code->printStatistics();
  EXPECT_EQ(log.text(), "");
}
