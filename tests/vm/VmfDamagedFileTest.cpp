/*
 * Checks that loading a compiled class file either gives a code whose parts agree or refuses it
 * and leaves no classes in the code. The fixture writes Base to the game folder and keeps the
 * bytes of a Sub file built on it. Sub is then loaded whole, cut short and with single bytes
 * altered, while the later tests build small files that each break a rule. Base has to be on disk
 * before Sub loads, because Sub only names it as an external class.
 */
#include "VmfTestSupport.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qvtest::LoadedCode;
using qvtest::VmfBuilder;
using qvtest::vmfU16;

namespace {

// Files made whole by the builder, then cut short or changed byte by byte:
// every one either loads into a consistent code or is refused, and none
// crashes, reads out of bounds or reaches an assertion.
class VmfDamagedFiles : public qvtest::GameFolderTest {
protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    VmfBuilder base;
    base.defineClass(1, "Base", 0, {0, 3}, {0, 2});
    base.field(0, "count", VMINT).field(1, "speed", VMFLOAT).field(2, "names", VMARRAY, VMSTRING);
    base.method(0, "init", 0).method(1, "steer", 1, VMINT, {VMFLOAT});
    writeClass("Vehicles", "Base", base.code("\xAF\xAF").bytes());

    VmfBuilder sub;
    sub.searchPath("Vehicles;Include");
    sub.externalClass(2, "Base").fieldReference(1, "speed", VMFLOAT).methodReference(1, "steer", VMINT, {VMFLOAT});
    // Sub's methods start at 2, where Base's end, but its fields also start at 2, an ID that Base
    // now uses for names. The file thus looks compiled against a smaller Base, and loading it
    // involves moved field IDs too.
    sub.defineClass(1, "Sub", 2, {2, 4}, {2, 4});
    sub.field(2, "gear", VMINT).field(3, "self", 1, 0, false);
    sub.method(2, "shift", 0, 0, {VMINT, 1}).method(3, "destroy", 6).method(0, "init", 9);
    sub.code("\x10" + vmfU16(1) + "\x11" + vmfU16(2) + "\x12" + vmfU16(3) + "\xAF\xAF\xAF");
    sub.integers({1, -2, 3}, {2, 0, 1}).floats({0.5f}).strings({{0, "zero"}, {4, std::string(300, 'L')}});
    // Each pair is a code offset and a class number of this file: the operand at 1 belongs to Base
    // (2), those at 4 and 7 to Sub (1). The offsets point at an operand's low byte, behind the
    // leading bytes at 0, 3 and 6.
    sub.patches(0, {{1, 2}, {4, 1}}).patches(1, {{7, 1}});
    mWhole = sub.bytes();
  }

  // A loaded code must hold together: its methods start inside its code
  // and its classes are all registered.
  static void expectConsistent(const VmCode& code) {
    for (const VmClass& cls : code.getClasses()) {
      EXPECT_EQ(VmCodeManager::getInstance().findClass(cls.getID()), &cls);
      EXPECT_EQ(cls.pendingBegin(), cls.pendingEnd());
      for (int i = 0; i < cls.getMethods().count(); ++i) {
        const VmCodeAddress& address = cls.getMethods().at(i).getCodeAddress();
        // Inherited methods can live in the code of the base class's file, where the offset says
        // nothing about this code. The cast turns a negative offset into a huge size, which then
        // fails the bound.
        if (address.code == &code) {
          EXPECT_LE(static_cast<size_t>(address.offset), code.getCodeBytes().size());
        }
      }
    }
  }

  std::string mWhole;
};

}  // namespace

TEST_F(VmfDamagedFiles, TheWholeFileLoads) {
  LoadedCode result = qvtest::loadVmf(mWhole, "Vehicles/Sub.vmf");
  ASSERT_TRUE(result.loaded);
  expectConsistent(*result.code);
  VmClass* sub = qvtest::classNamed(*result.code, "Sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->getDestroyMethod(), 3);
  // The builder's second list holds the index of each value: 1 goes to 2, -2 to 0 and 3 to 1,
  // which gives -2, 3, 1. The 300 characters below need a length that does not fit in one byte.
  EXPECT_EQ(result.code->getIntConsts(), (std::vector<int32_t>{-2, 3, 1}));
  EXPECT_EQ(result.code->getStringConst(4).size(), 300u);
}

TEST_F(VmfDamagedFiles, CutShortFilesAreRefusedOrLoadWhatTheyHold) {
  qvtest::LogCapture quiet("");
  const size_t headerEnd = mWhole.find('\n') + 1;
  size_t refused = 0;
  for (size_t length = 0; length < mWhole.size(); ++length) {
    LoadedCode result = qvtest::loadVmf(mWhole.substr(0, length), "Vehicles/Sub.vmf");
    // A code loaded without any records still counts one class, while a refused one counts none,
    // so the count tells the two outcomes apart.
    if (result.loaded && length < headerEnd) {
      EXPECT_EQ(result.code->getClassCount(), 1) << length;  // a header holds nothing
    } else if (result.loaded) {
      expectConsistent(*result.code);
    } else {
      EXPECT_EQ(result.code->getClassCount(), 0) << length;
      ++refused;
    }
  }
  // Only cuts at chunk boundaries can load.
  EXPECT_GT(refused, mWhole.size() * 9 / 10);
  // Sub carries a shorter search path of its own. After all these loads the manager must hold the
  // full list, or one file would change where later classes are looked for.
  EXPECT_EQ(VmCodeManager::getInstance().getSearchPath(),
            "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/");
}

TEST_F(VmfDamagedFiles, ChangedBytesNeverBreakTheLoader) {
  qvtest::LogCapture quiet("");
  const size_t headerEnd = mWhole.find('\n') + 1;
  for (size_t at = headerEnd; at < mWhole.size(); ++at) {
    for (unsigned char change : {0x00, 0x01, 0x80, 0xFF}) {
      std::string damaged = mWhole;
      // The change is XORed into the byte: 0x41 becomes 0x40 with 0x01, 0xC1 with 0x80 and 0xBE
      // with 0xFF. A change of 0 would leave the byte alone, so 0xFF takes its place.
      damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) ^ change ^ (change == 0 ? 0xFF : 0));
      LoadedCode result = qvtest::loadVmf(damaged, "Vehicles/Sub.vmf");
      if (result.loaded) {
        expectConsistent(*result.code);
      } else {
        EXPECT_EQ(result.code->getClassCount(), 0) << at;
      }
    }
  }
  EXPECT_EQ(VmCodeManager::getInstance().getSearchPath(),
            "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/");
}

// Every file here has to be refused with a line that gives the reason. Class records sit at level
// 0 and their members at level 1, so a chunk at level 1 after code, or at level 2 after a field,
// falls under a record that cannot own it. Class number 0 is refused like one in use; as a base
// number it stands for no base.
TEST_F(VmfDamagedFiles, RecordsInTheWrongPlaceAreRefused) {
  const std::string field =
      vmfU16(0) + vmfU16(static_cast<uint16_t>(VMINT)) + vmfU16(0) + "\x01" + qvtest::vmfString8("x");
  // Complete up to the name. The last case appends 01 02, too few bytes for a long offset, so the
  // read itself fails and the message differs from the others.
  const std::string method =
      vmfU16(0) + vmfU16(0) + vmfU16(0) + vmfU16(0) + vmfU16(0) + "\x01" + qvtest::vmfString8("m");
  struct Case {
    const char* what;
    std::string file;
    std::string line;
  } cases[] = {
      {"a field at the top", VmfBuilder().chunk("FL", field).bytes(),
       "CORRUPTED ASSET?: FieldReader::readData(Vehicles/Sub.vmf): record outside a class or method record"},
      {"a field under code", VmfBuilder().code("\xAF").chunkAtLevel("FL", field, 1).bytes(),
       "CORRUPTED ASSET?: FieldReader::readData(Vehicles/Sub.vmf): record outside a class or method record"},
      {"a field under a field",
       VmfBuilder().defineClass(1, "C", 0, {0, 1}, {0, 0}).field(0, "a", VMINT).chunkAtLevel("FL", field, 2).bytes(),
       "CORRUPTED ASSET?: FieldReader::readData(Vehicles/Sub.vmf): record outside a class or method record"},
      {"a method at the top", VmfBuilder().chunk("DM", method).bytes(),
       "CORRUPTED ASSET?: DefinedMethodReader::readData(Vehicles/Sub.vmf): record outside a class or method record"},
      {"a method body for another file's class", VmfBuilder().externalClass(2, "Base").member("DM", method).bytes(),
       "CORRUPTED ASSET?: DefinedMethodReader::readData(Vehicles/Sub.vmf): method m outside a class defined in the "
       "file"},
      {"a field for another file's class", VmfBuilder().externalClass(2, "Base").member("FL", field).bytes(),
       "CORRUPTED ASSET?: FieldReader::readData(Vehicles/Sub.vmf): field x defined for a class of another file"},
      {"a class number used twice",
       VmfBuilder().defineClass(1, "A", 0, {0, 0}, {0, 0}).defineClass(1, "B", 0, {0, 0}, {0, 0}).bytes(),
       "CORRUPTED ASSET?: ClassReader::readData(Vehicles/Sub.vmf): class B (1): class number used twice"},
      {"class number 0", VmfBuilder().defineClass(0, "A", 0, {0, 0}, {0, 0}).bytes(),
       "CORRUPTED ASSET?: ClassReader::readData(Vehicles/Sub.vmf): class A (0): class number used twice"},
      {"a class name that is no identifier", VmfBuilder().defineClass(1, "../A", 0, {0, 0}, {0, 0}).bytes(),
       "CORRUPTED ASSET?: ClassReader::readData(Vehicles/Sub.vmf): class ../A (1): not a class name"},
      {"a class of its own base", VmfBuilder().defineClass(1, "A", 1, {0, 0}, {0, 0}).bytes(),
       "CORRUPTED ASSET?: ClassReader::readData(Vehicles/Sub.vmf): class A (1): base class number 1 is no class of the "
       "file"},
      {"a backwards range", VmfBuilder().defineClass(1, "A", 0, {3, 1}, {0, 0}).bytes(),
       "CORRUPTED ASSET?: ClassReader::readData(Vehicles/Sub.vmf): class A (1): member ID range ends before it starts"},
      {"a field outside its class's field IDs",
       VmfBuilder().defineClass(1, "C", 0, {0, 1}, {0, 0}).field(0, "a", VMINT).field(60000, "far", VMINT).bytes(),
       "CORRUPTED ASSET?: FieldReader::readData(Vehicles/Sub.vmf): field far outside the field IDs of class C"},
      {"a class of more fields than a heap holds",
       VmfBuilder().defineClass(1, "C", 0, {0, 60001}, {0, 0}).field(60000, "far", VMINT).bytes(),
       "CORRUPTED ASSET?: VmCode::Load(Vehicles/Sub.vmf): class C: 60001 fields, more than a machine holds"},
      {"a method beyond the code",
       VmfBuilder().defineClass(1, "A", 0, {0, 0}, {0, 1}).method(0, "m", 5).code("\xAF").bytes(),
       "CORRUPTED ASSET?: VmCode::Load(Vehicles/Sub.vmf): method A.m starts outside the code"},
      {"a cut-off long offset",
       VmfBuilder().defineClass(1, "A", 0, {0, 0}, {0, 1}).member("DM", method + "\x01\x02").bytes(),
       "DefinedMethodReader::readData(Vehicles/Sub.vmf): error reading chunk from VMF file"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that a line logged for an earlier file cannot satisfy this
    // one.
    qvtest::LogCapture log;
    LoadedCode result = qvtest::loadVmf(c.file, "Vehicles/Sub.vmf");
    EXPECT_FALSE(result.loaded) << c.what;
    EXPECT_TRUE(log.contains(c.line + "\n")) << c.what << "\n" << log.text();
  }
}

// Wide ends both its ranges at 0xFFF0. A derived range that starts at 0 has to move behind that,
// so 0x20 members would end at 0x10010, more than 16 bits hold. In each file the other range is
// empty and has no need to move.
TEST_F(VmfDamagedFiles, IDsMovedBeyondSixteenBitsAreRefused) {
  VmfBuilder base;
  base.defineClass(1, "Wide", 0, {0, 0xFFF0}, {0, 0xFFF0});
  writeClass("Vehicles", "Wide", base.bytes());
  qvtest::LogCapture log;
  VmfBuilder fields;
  fields.externalClass(2, "Wide").defineClass(1, "Wider", 2, {0, 0x20}, {0xFFF0, 0xFFF0});
  EXPECT_FALSE(qvtest::loadVmf(fields.bytes()).loaded);
  EXPECT_TRUE(log.contains("class Wider (1): field IDs beyond 16 bits"));

  log.clear();
  VmfBuilder methods;
  methods.externalClass(2, "Wide").defineClass(1, "Wider", 2, {0xFFF0, 0xFFF0}, {0, 0x20});
  EXPECT_FALSE(qvtest::loadVmf(methods.bytes()).loaded);
  EXPECT_TRUE(log.contains("VmCode::Load(Vehicles/Test.vmf): class Wider: method IDs beyond 16 bits"));
}
