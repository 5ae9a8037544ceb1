#include "assets/ChuffReader.h"
#include "assets/OutVMF.h"
#include "language/ClassSymbol.h"
#include "language/CodeStream.h"
#include "language/ArraySymbol.h"
#include "language/GeneralSymbolTable.h"
#include "language/HeapTracker.h"
#include "language/OpCode.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/UserType.h"
#include "language/VarSymbol.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// An instruction of fixed bytes.
class RawOp : public OpCode {
public:
  explicit RawOp(std::string bytes) : mBytes(std::move(bytes)) {}
  uint32_t size() const override { return static_cast<uint32_t>(mBytes.size()); }
  bool VMF(ChuffOStream& out) const override {
    out.writeBytes(mBytes);
    return true;
  }

private:
  std::string mBytes;
};

// Reads a compiled-class file back as "tag@level" entries and keeps the
// bodies by tag.
class ChunkLister : public ChuffChunkReader {
public:
  explicit ChunkLister(ChuffReader& reader) : ChuffChunkReader(reader) {}
  void* readChunk(const ChuffChunkHeader& header, void*, uint32_t length, ChuffIStream& body) override {
    std::string bytes;
    body.readBytes(bytes, length);
    int level = dynamic_cast<const ChuffChunkHeaderWithLevels&>(header).mLevel;
    mList.push_back(header.mType + "@" + std::to_string(level));
    mBodies.push_back(bytes);
    return this;
  }
  std::vector<std::string> mList;
  std::vector<std::string> mBodies;
};

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// A class Foo (ID 5, parent Base with ID 2) with a field, an array and a
// method of two parameters. The symbols live in the compilation's arena,
// which the fixture clears.
struct Compilation {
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

}  // namespace

TEST(CodeStream, WritesACompiledClassFileThatReadsBack) {
  Compilation c;
  CodeStream code;
  code.append(std::make_unique<RawOp>("\x10\x11\x12"));
  code.append(std::make_unique<MethodLabel>(c.method));
  code.append(std::make_unique<RawOp>("\x20"));
  code.addIntegerConstant(0, 42);
  code.addFloatConstant(1, 0.5f);
  code.addStringConstant(2, "short");
  code.addStringConstant(3, std::string(400, 'L'));
  code.patchList(0).mEntries.push_back({4, 5});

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
  EXPECT_EQ(b[8], bytes({5, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 3, 'F', 'o', 'o'}));
  EXPECT_EQ(b[9], bytes({0, 0, 0xFF, 0xFF, 0, 0, 1, 5}) + "count");
  EXPECT_EQ(b[10], bytes({1, 0, 0xFD, 0xFF, 0xFE, 0xFF, 1, 5}) + "items");
  EXPECT_EQ(b[11], bytes({0, 0, 0xFF, 0xFF, 0, 0, 2, 0, 3, 0, 1, 2, 'G', 'o', 3, 0, 0, 0}));
  EXPECT_EQ(b[13], bytes({2, 0, 5, 0, 0, 0, 0, 3}) + "who");
  EXPECT_EQ(b[14], "\x10\x11\x12\x20");
  EXPECT_EQ(b[15], bytes({0, 0, 4, 0, 5, 0}));
  EXPECT_EQ(b[16], bytes({1, 0}));
}

TEST(CodeStream, AReferencedClassWritesOnlyTheMembersItsUsersNeed) {
  Compilation c;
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
  ClassSymbol* loose = new ClassSymbol("Loose", nullptr);
  CodeStream code;
  std::ostringstream out;
  EXPECT_FALSE(code.writeVMF(out, {loose}));
  EXPECT_TRUE(asserts.fired("type"));
}

TEST(CodeStream, ANameTooLongForItsChunkFailsTheFileWithAnError) {
  qvtest::LogCapture log("e");
  Compilation c;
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
  EXPECT_EQ(pool.getNext(0), 0);
  qvtest::AssertRecorder asserts;
  EXPECT_EQ(pool.allocate(3), 0);
  EXPECT_TRUE(asserts.fired("0 <= cat && cat < hbound(IDs)"));
}
