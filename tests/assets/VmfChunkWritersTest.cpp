// Compiled alone: its helper bytes() has the name of a helper of another test here.
#include "ChuffTestSupport.h"

#include "assets/ChuffError.h"
#include "assets/OutVMF.h"
#include "assets/VmfClassWriters.h"
#include "assets/VmfCodeWriters.h"
#include "assets/VmfConstantWriters.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Takes ints so that values above 127, such as 0xFE, can be listed without a narrowing error.
// Zeros are kept as ordinary bytes, which a string built from a C literal would cut off.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

struct Chunk {
  std::string tag;
  int level;
  std::string body;
  bool operator==(const Chunk& o) const { return tag == o.tag && level == o.level && body == o.body; }
};

// Shows only the body's size in a failed comparison, as in "PT@0[14]". Two chunks that differ only
// in their bytes therefore print alike.
std::ostream& operator<<(std::ostream& out, const Chunk& c) {
  return out << c.tag << "@" << c.level << "[" << c.body.size() << "]";
}

// A compiled-class file in memory, split back into its chunks.
struct VmfFile {
  VmfFile() {
    file.defineChunkHeader();
    file.attachStream(out);
  }
  // Walks the file by its five-byte chunk headers: two tag characters, a 16-bit length with the
  // low byte first, and the level. The length counts the body alone, so length bytes 2, 1 mean 258
  // body bytes and the next header starts 263 bytes on.
  std::vector<Chunk> chunks() const {
    std::vector<Chunk> result;
    const std::string data = out.str();
    size_t at = 0;
    while (at + 5 <= data.size()) {
      // The unsigned casts keep bytes from 0x80 up from being sign-extended and spoiling the sum.
      size_t length = static_cast<unsigned char>(data[at + 2]) | static_cast<unsigned char>(data[at + 3]) << 8;
      result.push_back({data.substr(at, 2), static_cast<unsigned char>(data[at + 4]), data.substr(at + 5, length)});
      at += 5 + length;
    }
    // Catches both kinds of damage: substr shortens a cut-off body silently but leaves the
    // position past the end, while a leftover of fewer than five bytes leaves it before the end.
    EXPECT_EQ(at, data.size());
    return result;
  }
  std::ostringstream out;  // outlives the file, which flushes it when closed
  OutVMF file;
};

VmfMethodRecord twoParameterMethod() {
  VmfMethodRecord method;
  method.mMember = {7, false, "Go"};
  method.mReturnTypeCode = -1;
  method.mParameters = {{{1, false, "speed"}, -2}, {{2, true, "who"}, 5}};
  // An offset that needs more than 16 bits, so that a writer keeping only the low half gives other
  // bytes.
  method.mCodeOffset = 0x12345;
  return method;
}

class FixedCode : public VmfCode {
public:
  explicit FixedCode(std::vector<std::string> instructions) : mInstructions(std::move(instructions)) {}
  size_t instructionCount() const override { return mInstructions.size(); }
  // The text "bad" stands for an instruction that cannot be written. The index must be below
  // instructionCount(), as it is not checked here.
  bool writeInstruction(size_t index, ChuffOStream& out) const override {
    if (mInstructions[index] == "bad") return false;
    out.writeBytes(mInstructions[index]);
    return true;
  }

private:
  std::vector<std::string> mInstructions;
};

}  // namespace

// Integer ids and values go into two parallel chunks, II and IC; 70000 is 0x11170, hence 70 11 01
// 00. Strings of up to 255 characters share one SS chunk with a one-byte length each. From 256 on,
// each gets its own ST chunk without a length, which follows from the chunk: 258 bytes less the
// two of the id.
TEST(VmfChunkWriters, ConstantChunksOnlyForWhatTheClassHas) {
  VmfFile f;
  ConstantChunkSet constants(f.file);
  constants.addInteger(3, -2);
  constants.addInteger(9, 70000);
  constants.addString(4, std::string(10, 'a'));
  constants.addString(5, std::string(255, 'b'));
  constants.addString(6, std::string(256, 'c'));
  constants.addString(8, std::string(300, 'd'));
  ASSERT_TRUE(constants.write());
  std::vector<Chunk> expected = {
      {"II", 0, bytes({3, 0, 9, 0})},
      {"IC", 0, bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
      {"SS", 0, bytes({4, 0, 10}) + std::string(10, 'a') + bytes({5, 0, 255}) + std::string(255, 'b')},
      {"ST", 0, bytes({6, 0}) + std::string(256, 'c')},
      {"ST", 0, bytes({8, 0}) + std::string(300, 'd')},
  };
  EXPECT_EQ(f.chunks(), expected);
  EXPECT_EQ(f.chunks()[3].body.size(), 258u);

  VmfFile floats;
  ConstantChunkSet onlyFloats(floats.file);
  onlyFloats.addFloat(1, 1.0f);
  ASSERT_TRUE(onlyFloats.write());
  EXPECT_EQ(floats.chunks(), (std::vector<Chunk>{{"FI", 0, bytes({1, 0})}, {"FC", 0, bytes({0, 0, 0x80, 0x3F})}}));

  // With no constants at all, write() still succeeds but leaves not even an empty chunk.
  VmfFile empty;
  ConstantChunkSet none(empty.file);
  EXPECT_TRUE(none.write());
  EXPECT_EQ(empty.out.str(), "");
}

// Each entry is stored as its distance from the one before, starting at 0, and its value, both in
// 16 bits. The pair 65535, 0 is the escape: it only moves on by 65535. So from 4 to 70000 the
// distance 69996 becomes one escape and 4461 (6D 11). A distance of exactly 65535 is escaped
// whatever its value, leaving a distance of 0; 131070 takes two escapes, and a repeated position
// is simply distance 0.
TEST(VmfChunkWriters, PatchTablesEscapeEveryDistanceThatCouldBeMistakenForTheEscape) {
  struct Case {
    std::vector<VmfPatchTable::Entry> entries;
    std::string body;
  } cases[] = {
      {{{4, 7}, {70000, 9}}, bytes({3, 0, 4, 0, 7, 0, 0xFF, 0xFF, 0, 0, 0x6D, 0x11, 9, 0})},
      {{{65534, 1}}, bytes({3, 0, 0xFE, 0xFF, 1, 0})},
      {{{65535, 0}}, bytes({3, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0})},
      {{{65535, 2}}, bytes({3, 0, 0xFF, 0xFF, 0, 0, 0, 0, 2, 0})},
      {{{131070, 2}}, bytes({3, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 2, 0})},
      {{{10, 1}, {10, 2}}, bytes({3, 0, 10, 0, 1, 0, 0, 0, 2, 0})},
      {{}, bytes({3, 0})},
  };
  for (const Case& c : cases) {
    VmfFile f;
    VmfPatchTable table;
    table.mType = 3;
    table.mEntries = c.entries;
    PatchTableWriter writer(f.file, table);
    ASSERT_TRUE(writer.write());
    EXPECT_EQ(f.chunks(), (std::vector<Chunk>{{"PT", 0, c.body}})) << c.entries.size();
  }

  VmfFile f;
  VmfPatchTable backwards;
  // Going from 20 back to 10 would need a negative distance, which the format cannot hold, so the
  // entries must come in ascending order.
  backwards.mEntries = {{20, 1}, {10, 2}};
  PatchTableWriter writer(f.file, backwards);
  EXPECT_FALSE(writer.write());
  EXPECT_TRUE(f.file.failed());
}

TEST(VmfChunkWriters, ClassChunk) {
  VmfFile f;
  VmfClassRecord foo;
  foo.mClassID = 5;
  foo.mParentClassID = 2;
  foo.mFieldIDs = {0, 3};
  foo.mMethodIDs = {1, 4};
  foo.mName = "Foo";
  ClassDef cl(f.file, foo);
  ASSERT_TRUE(cl.write());
  EXPECT_EQ(f.chunks(), (std::vector<Chunk>{{"CL", 0, bytes({5, 0, 2, 0, 0, 0, 3, 0, 1, 0, 4, 0, 2, 3, 'F', 'o', 'o'})}}));

  VmfFile flags;
  VmfClassRecord external;
  external.mDefinition = false;
  external.mUsedAsBase = true;
  external.mInterface = true;
  external.mName = "X";
  ClassDef referenced(flags.file, external);
  ASSERT_TRUE(referenced.write());
  // The byte before the name's length holds the flags: 5 here, against 2 for Foo above. The ids
  // left unset are written as 0.
  EXPECT_EQ(flags.chunks()[0].body, bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 1, 'X'}));

  VmfFile tooLong;
  VmfClassRecord named;
  // The name's length has a single byte, so 256 cannot be stored. This failure is thrown, unlike
  // the false returned for a backwards patch table.
  named.mName = std::string(256, 'n');
  ClassDef longName(tooLong.file, named);
  EXPECT_THROW(longName.write(), ChuffOError);
  EXPECT_TRUE(tooLong.file.failed());
}

// Nesting is told by the level alone: the chunks lie flat in the file, with CL at 0, DM at 1 and
// its parameters as FL chunks at 2 right after it. RM has no children and carries the parameters'
// type codes, -2 and 5, in its own body.
TEST(VmfChunkWriters, DefinedMethodsHaveTheirParametersAsChildren) {
  VmfFile f;
  ClassDef cl(f.file, VmfClassRecord());
  ASSERT_TRUE(cl.write());
  DefinedMethodWriter dm(cl, twoParameterMethod());
  ASSERT_TRUE(dm.write());
  ReferencedMethodWriter rm(cl, twoParameterMethod());
  ASSERT_TRUE(rm.write());
  FieldWriter field(cl, {3, true, "count"}, -3, -1, false);
  ASSERT_TRUE(field.write());

  std::vector<Chunk> chunks = f.chunks();
  ASSERT_EQ(chunks.size(), 6u);
  EXPECT_EQ(chunks[1], (Chunk{"DM", 1,
                              bytes({7, 0, 0xFF, 0xFF, 0, 0, 2, 0, 0x45, 0x23, 1, 2, 'G', 'o', 0x45, 0x23, 1, 0})}));
  EXPECT_EQ(chunks[2], (Chunk{"FL", 2, bytes({1, 0, 0xFE, 0xFF, 0, 0, 1}) + "\x05" "speed"}));
  EXPECT_EQ(chunks[3], (Chunk{"FL", 2, bytes({2, 0, 5, 0, 0, 0, 0}) + "\x03" "who"}));
  EXPECT_EQ(chunks[4], (Chunk{"RM", 1, bytes({7, 0, 0xFF, 0xFF, 0, 0, 2, 0, 0xFE, 0xFF, 0, 0, 5, 0, 0, 0, 2, 'G', 'o'})}));
  // The literal must stay split: in one piece, the "c" of "count" would be read as another hex
  // digit of the escape.
  EXPECT_EQ(chunks[5], (Chunk{"FL", 1, bytes({3, 0, 0xFD, 0xFF, 0xFF, 0xFF, 2}) + "\x05" "count"}));
}

TEST(VmfChunkWriters, SearchPathAndCode) {
  VmfFile f;
  PathWriter sp(f.file, "Vehicles;Include");
  ASSERT_TRUE(sp.write());
  // The empty third instruction is accepted and adds nothing, so the CD body has three bytes.
  FixedCode code({"\x01", "\x02\x03", ""});
  BytecodeStream cd(f.file, code);
  ASSERT_TRUE(cd.write());
  EXPECT_EQ(f.chunks(), (std::vector<Chunk>{{"SP", 0, bytes({16, 0}) + "Vehicles;Include"}, {"CD", 0, "\x01\x02\x03"}}));

  VmfFile broken;
  FixedCode bad({"\x01", "bad", "\x02"});
  BytecodeStream badCode(broken.file, bad);
  EXPECT_FALSE(badCode.write());
  EXPECT_TRUE(broken.file.failed());
  // Nothing of the failed chunk may reach the stream, neither its header nor the instruction that
  // precedes the bad one.
  EXPECT_EQ(broken.out.str(), "");
}
