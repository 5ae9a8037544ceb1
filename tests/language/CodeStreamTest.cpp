/*
 * Builds small compilations by hand, writes them with CodeStream as compiled-class files in
 * memory, and checks the bytes chunk by chunk. Compilation supplies the symbols, and ChunkLister,
 * working on a ChuffReader, turns a written file back into a list of tags and bodies that the
 * tests address by position. Instructions and constants are appended first; writeVMF then settles
 * constant indexes, code offsets and patch tables, so these are checked after the write. The
 * failure tests expect a false result together with a logged error or an assertion, and the last
 * test exercises MemberIDPool alone.
 */
#include "assets/ChuffReader.h"
#include "assets/OutVMF.h"
#include "language/ClassSymbol.h"
#include "language/CodeStream.h"
#include "language/ArraySymbol.h"
#include "language/GeneralSymbolTable.h"
#include "language/HeapTracker.h"
#include "language/InstructionPrototypes.h"
#include "language/MethodLabel.h"
#include "language/OpCode.h"
#include "language/OpLabel.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/UserType.h"
#include "language/VarSymbol.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a compiled-class file back as "tag@level" entries and keeps the
// bodies by tag.
class ChunkLister : public ChuffChunkReader {
public:
  explicit ChunkLister(ChuffReader& reader) : ChuffChunkReader(reader) {}
  // Takes the whole body as raw bytes, so the tests see each field just as it was stored. The cast
  // is to a reference, so a header without levels throws instead of giving a wrong level.
  void* readChunk(const ChuffChunkHeader& header, void*, uint32_t length, ChuffIStream& body) override {
    std::string bytes;
    body.readBytes(bytes, length);
    int level = dynamic_cast<const ChuffChunkHeaderWithLevels&>(header).mLevel;
    mList.push_back(header.mType + "@" + std::to_string(level));
    mBodies.push_back(bytes);
    return this;
  }
  // Both lists grow together in readChunk, so mBodies[i] is the body of the chunk listed in
  // mList[i].
  std::vector<std::string> mList;
  std::vector<std::string> mBodies;
};

// Takes ints so that values above 127, such as 0xFF, need no cast at the call. Zero bytes are
// kept, because the string grows by one byte for each value.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// A class Foo (ID 5, parent Base with ID 2) with a field, an array and a
// method of two parameters. The symbols live in the compilation's arena,
// which the fixture clears.
struct Compilation {
  // Each class symbol is made before its type, because UserType takes the symbol, and setType then
  // links the symbol back to the type. Base comes first, since fooType needs baseType as its
  // parent. The two parameters live in a scope of their own made from Foo's member table.
  Compilation() {
    TypeList& types = *TypeList::getInstance();
    types.reset();
    base = new ClassSymbol("Base", nullptr);
    foo = new ClassSymbol("Foo", nullptr);
    baseType = new UserType("Base", nullptr, base, 2);
    fooType = new UserType("Foo", baseType, foo, 5);
    base->setType(baseType);
    foo->setType(fooType);
    base->setDefinition(false);
    base->setUsedAsBase(true);
    members = foo->getMembers();
    members->add(new VarSymbol("count", types.getInteger(), 0));
    members->add(new ArraySymbol("items", types.getFloat(), 0));
    GeneralSymbolTable* scope = members->newScope();
    auto speed = new VarSymbol("speed", types.getFloat(), 0);
    auto who = new VarSymbol("who", fooType, 0);
    scope->add(speed);
    scope->add(who);
    speed->setID(1);
    who->setID(2);
    who->setPublic(false);
    method = new UserProcSymbol("Go", types.getInteger(), 5, scope);
    members->add(method);
  }
  // The registry lets go of its types before the arena is deleted, so it is not left pointing at
  // freed symbols.
  ~Compilation() {
    TypeList::getInstance()->forget();
    HeapTracker::deleteAll();
  }

  ClassSymbol* base;
  ClassSymbol* foo;
  UserType* baseType;
  UserType* fooType;
  GeneralSymbolTable* members;
  ProcSymbol* method;
};

// The chunks of a written file.
struct ReadBack {
  // Uses EXPECT because a constructor cannot return early the way ASSERT does. Members are built
  // in the order of their declaration, so lister already exists on the reader when readAll runs.
  explicit ReadBack(const std::string& file) : in(file) {
    EXPECT_TRUE(reader.openFile(in, kVmfFileType, kVmfMajorVersion, kVmfMinorVersion));
    EXPECT_TRUE(reader.readAll());
  }
  std::istringstream in;
  ChuffReader reader;
  ChunkLister lister{reader};
};

const std::string kDefaultPath = "Vehicles;Components/Physical;Components/Logical;Include;Scenarios";

}  // namespace

TEST(CodeStream, TheHeaderLineAndSearchPathAreByteExact) {
  Compilation c;
  CodeStream code;
  std::ostringstream out;
  ASSERT_TRUE(code.writeVMF(out, {c.foo}));
  const std::string file = out.str();
  EXPECT_EQ(file.substr(0, 31), bytes({0x43, 0x48, 0x55, 0x46, 0x46, 0x2F, 0x56, 0x4D, 0x46, 0x3A, 0x56,
                                       0x31, 0x2E, 0x32, 0x2C, 0x53, 0x35, 0x2C, 0x54, 0x32, 0x2C, 0x4C,
                                       0x32, 0x2E, 0x32, 0x2C, 0x4E, 0x34, 0x2E, 0x31, 0x0A}));
  // The last two of the seven leading bytes hold the path length, 65, low byte first. With the 65
  // characters of the path that makes the 72 bytes compared.
  EXPECT_EQ(file.substr(31, 72), bytes({0x53, 0x50, 0x43, 0x00, 0x00, 0x41, 0x00}) + kDefaultPath);
  // No constants: no constant chunks; without member operands both patch
  // tables hold only their type.
  ReadBack back(file);
  const ChunkLister& lister = back.lister;
  EXPECT_EQ(lister.mList, (std::vector<std::string>{"SP@0", "CL@0", "FL@1", "FL@1", "DM@1", "FL@2", "FL@2", "CD@0",
                                                    "PT@0", "PT@0"}));
  EXPECT_EQ(lister.mBodies[8], bytes({0, 0}));
  EXPECT_EQ(lister.mBodies[9], bytes({1, 0}));
}

TEST(CodeStream, ConstantLoadsTakeAWideIndexFrom256On) {
  CodeStream code;
  ConstantPool& pool = code.getPool();
  std::vector<ConstantPool::handle> handles;
  for (int i = 0; i < 257; ++i) handles.push_back(pool.add(100000 + i));
  // The vector is full before the addresses of its elements are taken; a later push_back could
  // move them. Index 255 still fits the one-byte form, 0x40 0xFF, while 256 takes the wide form,
  // 0x42 0x00 0x01.
  code.append(OPCODE_LDIC2->make(&handles[254], nullptr));
  code.append(OPCODE_LDIC2->make(&handles[255], nullptr));
  ConstantPool::handle text = pool.add(std::string(255, 's'));
  ConstantPool::handle longText = pool.add(std::string(256, 'l'));
  // This second use lifts the long string above the constants used once, which gives it index 0.
  pool.add(std::string(256, 'l'));
  code.append(OPCODE_LDSC2->make(&longText, nullptr));
  code.append(OPCODE_LDSC2->make(&text, nullptr));
  std::ostringstream out;
  ASSERT_TRUE(code.writeVMF(out, {}));
  ReadBack back(out.str());
  const ChunkLister& lister = back.lister;
  EXPECT_EQ(lister.mList, (std::vector<std::string>{"SP@0", "II@0", "IC@0", "SS@0", "ST@0", "CD@0", "PT@0", "PT@0"}));
  // The twice-used long string is index 0, the integers 1 to 257 (100254
  // at 255, 100255 at 256), the short string 258.
  EXPECT_EQ(lister.mBodies[5], bytes({0x40, 0xFF, 0x42, 0x00, 0x01, 0x49, 0x00, 0x4B, 0x02, 0x01}));
  // A short string is stored as its index, 258 as 0x02 0x01, then one length byte, then its text.
  // A long one has only the index in front, hence 2 + 256 = 258 bytes.
  EXPECT_EQ(lister.mBodies[3], bytes({0x02, 0x01, 0xFF}) + std::string(255, 's'));
  EXPECT_EQ(lister.mBodies[4].size(), 258u);
  EXPECT_EQ(lister.mBodies[4], bytes({0x00, 0x00}) + std::string(256, 'l'));
  EXPECT_EQ(lister.mBodies[1].size(), 257u * 2);
  EXPECT_EQ(lister.mBodies[1].substr(0, 4), bytes({1, 0, 2, 0}));
  // 100000 is 0x000186A0, stored low byte first.
  EXPECT_EQ(lister.mBodies[2].substr(0, 4), bytes({0xA0, 0x86, 0x01, 0x00}));
  OpCode::resetCounters();
  // The text shows the constant's value, not its index, which is 1 here.
  EXPECT_EQ(OPCODE_LDIC2->make(&handles[0], nullptr)->text(), "ldic2 100000");
}

TEST(CodeStream, PatchEntriesStoreTheDistanceFromThePreviousOperand) {
  Compilation c;
  Symbol* count = *c.members->begin();
  count->setParent(c.foo);
  CodeStream code;
  // Fifteen one-byte instructions put the first member instruction at offset 15 and its operand at
  // 16.
  for (int i = 0; i < 0x0F; ++i) code.append(OPCODE_NOP->make(nullptr, nullptr));
  code.append(OPCODE_GETIFIELD->make(count, nullptr));
  code.append(OPCODE_SETIFIELD->make(count, nullptr));
  std::ostringstream out;
  ASSERT_TRUE(code.writeVMF(out, {c.foo}));
  ReadBack back(out.str());
  const ChunkLister& lister = back.lister;
  // After the table type 1 come pairs of distance and class ID. The first operand is at 16 (0x10);
  // the second instruction starts at 18, so its operand is at 19, a distance of 3. Both pairs name
  // class 5, Foo.
  EXPECT_EQ(lister.mBodies.back(), bytes({1, 0, 0x10, 0, 5, 0, 3, 0, 5, 0}));
}

TEST(CodeStream, AFileIsReplacedOnlyByAWholeClassFile) {
  const std::string dir = qvtest::makeTempDir();
  const std::string path = dir + "/Robot.vmf";
  qvtest::writeFile(path, "old");
  Compilation c;
  {
    qvtest::LogCapture log("e");
    CodeStream code;
    // The jump keeps a plain pointer to the label while the stream takes ownership of it after the
    // filler. Moving the unique_ptr does not move the label, so the pointer stays good.
    auto far = std::make_unique<OpLabel>();
    code.append(OPCODE_GOTO->make(far.get(), nullptr));
    // 40000 one-byte instructions put the label farther away than the 32767 a signed 16-bit offset
    // reaches.
    for (int i = 0; i < 40000; ++i) code.append(OPCODE_NOP->make(nullptr, nullptr));
    code.append(std::move(far));
    EXPECT_FALSE(code.writeVMFFile(path, {c.foo}));
    EXPECT_TRUE(log.contains("more than 16 bits hold"));
  }
  // The failed write must leave the old contents in place and no temporary file beside them.
  EXPECT_EQ(qvtest::readFile(path), "old");
  EXPECT_FALSE(std::ifstream(path + ".tmp").good());
  CodeStream code;
  ASSERT_TRUE(code.writeVMFFile(path, {c.foo}));
  std::ostringstream expected;
  CodeStream same;
  ASSERT_TRUE(same.writeVMF(expected, {c.foo}));
  EXPECT_EQ(qvtest::readFile(path), expected.str());
  EXPECT_FALSE(std::ifstream(path + ".tmp").good());
}

TEST(CodeStream, WritesACompiledClassFileThatReadsBack) {
  Compilation c;
  CodeStream code;
  Symbol* count = *c.members->begin();
  count->setParent(c.foo);
  code.append(OPCODE_ISHL->make(nullptr, nullptr));
  code.append(OPCODE_ISHR->make(nullptr, nullptr));
  code.append(OPCODE_IUSHR->make(nullptr, nullptr));
  // The label takes no bytes itself. It follows three one-byte shifts, so writing gives the method
  // the code offset 3.
  code.append(std::make_unique<MethodLabel>(c.method));
  code.append(OPCODE_LDICONST_0->make(nullptr, nullptr));
  code.append(OPCODE_GETIFIELD->make(count, nullptr));
  ConstantPool& pool = code.getPool();
  // One constant of each kind, with a string on either side of the 255-character limit, so that
  // each constant chunk appears once.
  pool.add(42);
  pool.add(0.5f);
  pool.add(std::string("short"));
  pool.add(std::string(400, 'L'));

  std::ostringstream out;
  ASSERT_TRUE(code.writeVMF(out, {c.base, c.foo}));
  EXPECT_EQ(c.method->getCodeOffset(), 3u);
  EXPECT_EQ(out.str().substr(0, 31), "CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1\n");

  std::istringstream in(out.str());
  ChuffReader reader;
  ChunkLister lister(reader);
  ASSERT_TRUE(reader.openFile(in, kVmfFileType, kVmfMajorVersion, kVmfMinorVersion));
  ASSERT_TRUE(reader.readAll());
  EXPECT_EQ(lister.mList, (std::vector<std::string>{"SP@0", "II@0", "IC@0", "FI@0", "FC@0", "SS@0", "ST@0", "CL@0",
                                                    "CL@0", "FL@1", "FL@1", "DM@1", "FL@2", "FL@2", "CD@0", "PT@0",
                                                    "PT@0"}));
  const std::vector<std::string>& b = lister.mBodies;
  EXPECT_EQ(b[0], bytes({65, 0}) + "Vehicles;Components/Physical;Components/Logical;Include;Scenarios");
  EXPECT_EQ(b[7], bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 4, 'B', 'a', 's', 'e'}));
  // Foo's ID 5 is followed by its parent's ID 2, where Base has 0 for no parent. The name closes
  // the body after its length byte.
  EXPECT_EQ(b[8], bytes({5, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 3, 'F', 'o', 'o'}));
  EXPECT_EQ(b[9], bytes({0, 0, 0xFF, 0xFF, 0, 0, 1, 5}) + "count");
  // Built-in types have negative IDs: 0xFFFD is the array type and 0xFFFE its Float element type,
  // while 0xFFFF above is Integer.
  EXPECT_EQ(b[10], bytes({1, 0, 0xFD, 0xFF, 0xFE, 0xFF, 1, 5}) + "items");
  EXPECT_EQ(b[11], bytes({0, 0, 0xFF, 0xFF, 0, 0, 2, 0, 3, 0, 1, 2, 'G', 'o', 3, 0, 0, 0}));
  // The byte before the name length is 0 because who was made non-public; count has 1 there.
  EXPECT_EQ(b[13], bytes({2, 0, 5, 0, 0, 0, 0, 3}) + "who");
  EXPECT_EQ(b[14], bytes({0x10, 0x11, 0x12, 0x20, 0xD0, 0, 0}));
  EXPECT_EQ(b[15], bytes({0, 0}));
  // Three shifts and the constant load fill offsets 0 to 3 and the member instruction is at 4, so
  // its operand is at 5. The second 5 is Foo's ID.
  EXPECT_EQ(b[16], bytes({1, 0, 5, 0, 5, 0}));
}

TEST(CodeStream, AReferencedClassWritesOnlyTheMembersItsUsersNeed) {
  Compilation c;
  // With Foo no longer defined here, the unreferenced count and items are left out. The method's
  // parameters are stored as types inside its own body, Float as 0xFFFE and Foo as 5, not as
  // chunks of their own.
  c.foo->setDefinition(false);
  c.method->setReferenced(true);
  CodeStream code;
  std::ostringstream out;
  ASSERT_TRUE(code.writeVMF(out, {c.foo}));
  std::istringstream in(out.str());
  ChuffReader reader;
  ChunkLister lister(reader);
  ASSERT_TRUE(reader.openFile(in, kVmfFileType, kVmfMajorVersion, kVmfMinorVersion));
  ASSERT_TRUE(reader.readAll());
  EXPECT_EQ(lister.mList, (std::vector<std::string>{"SP@0", "CL@0", "RM@1", "CD@0", "PT@0", "PT@0"}));
  EXPECT_EQ(lister.mBodies[2], bytes({0, 0, 0xFF, 0xFF, 0, 0, 2, 0, 0xFE, 0xFF, 0, 0, 5, 0, 0, 0, 2, 'G', 'o'}));
}

TEST(CodeStream, AClassWithoutAClassTypeIsReportedAndFailsTheFile) {
  qvtest::AssertRecorder asserts;
  Compilation c;
  // Gets no setType call, which is what the writer must report.
  ClassSymbol* loose = new ClassSymbol("Loose", nullptr);
  CodeStream code;
  std::ostringstream out;
  EXPECT_FALSE(code.writeVMF(out, {loose}));
  EXPECT_TRUE(asserts.firedIn("ClassSymbol", "type"));
}

TEST(CodeStream, ANameTooLongForItsChunkFailsTheFileWithAnError) {
  qvtest::LogCapture log("e");
  Compilation c;
  // 300 characters exceed what the single length byte before a name can hold.
  c.members->add(new VarSymbol(std::string(300, 'n'), TypeList::getInteger(), 0));
  CodeStream code;
  std::ostringstream out;
  EXPECT_FALSE(code.writeVMF(out, {c.foo}));
  EXPECT_TRUE(log.contains("CodeStream::writeVMF(): a value does not fit its field"));
}

TEST(MemberIDPool, CountsPerCategory) {
  MemberIDPool pool;
  pool.reset(1, 7);
  EXPECT_EQ(pool.allocate(1), 7);
  EXPECT_EQ(pool.allocate(1), 8);
  EXPECT_EQ(pool.getNext(1), 9);
  EXPECT_EQ(pool.getFirst(1), 7);
  // Category 0 is untouched by the reset of category 1, and getFirst keeps the start value while
  // getNext moves on. Category 3 is out of range: it asserts and yields 0.
  EXPECT_EQ(pool.getNext(0), 0);
  qvtest::AssertRecorder asserts;
  EXPECT_EQ(pool.allocate(3), 0);
  EXPECT_TRUE(asserts.fired("0 <= cat && cat < hbound(IDs)"));
}
