/*
 * Checks what happens to a compiled file when the class it refers to has changed since. The
 * fixture writes the present Base; userFile builds a User file with references as they were when
 * it was compiled, and one operand that names a member ID. Loading finds each referenced member in
 * Base by name: one that is gone, private or of another type refuses the file, while one that only
 * moved has its ID replaced in the code.
 */
#include "VmfTestSupport.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using qvtest::LoadedCode;
using qvtest::VmfBuilder;
using qvtest::vmfU16;

namespace {

const char* const kUser = "Vehicles/User.vmf";

// Vehicles/Base.vmf as it is now, after it was recompiled: the members that
// the user files below were compiled against have changed in many ways.
class VmfReferences : public qvtest::GameFolderTest {
protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    VmfBuilder base;
    base.defineClass(1, "Base", 0, {0, 10}, {0, 6});
    // count is a field here and a method below, so a reference has to be looked up among members
    // of its own kind. The fields g3 to g8 put speed at ID 9.
    base.field(0, "count", VMINT).field(1, "hidden", VMINT, 0, false).field(2, "table", VMARRAY, VMFLOAT);
    for (uint16_t id = 3; id < 9; ++id) base.field(id, "g" + std::to_string(id), VMINT);
    base.field(9, "speed", VMFLOAT);
    base.method(0, "go", 0).method(1, "hide", 0, 0, {}, false).method(2, "turn", 0, 0, {VMINT, VMINT});
    base.method(3, "aim", 0, 0, {VMINT, VMINT, VMINT}).method(4, "count", 0, VMINT).method(5, "steer", 0, 0, {VMFLOAT});
    writeClass("Vehicles", "Base", base.code("\xAF").bytes());
    forget("User");
  }

  // A user file whose code uses Base (file-local 2) through the given
  // references; its one operand (offset 1, holding `operand`) names an ID
  // of kind `kind`.
  static std::string userFile(const std::function<void(VmfBuilder&)>& references, unsigned operand = 0,
                              uint16_t kind = 1) {
    VmfBuilder user;
    user.externalClass(2, "Base");
    // The references have to come right after the record for Base, since a reference belongs to
    // the class record above it. The operand's two bytes start at offset 1, behind the leading
    // 0x10, and the patch pair {1, 2} ties them to class 2, Base.
    references(user);
    user.defineClass(1, "User", 0, {0, 0}, {0, 0});
    return user.code("\x10" + vmfU16(operand)).patches(kind, {{1, 2}}).bytes();
  }
};

}  // namespace

// The messages go from the type the user file was compiled with to the one Base has now: a
// reference to count as float gives "from float to integer". A return type of 0 is reported as
// SUB, and parameters are numbered from 1.
TEST_F(VmfReferences, ChangedMembersMakeTheFileIncompatible) {
  const std::string field =
      "FieldReader::readData(Vehicles/User.vmf): file is INCOMPATIBLE and must be recompiled; "
      "referenced field Base.";
  const std::string method =
      "ReferencedMethodReader::readData(Vehicles/User.vmf): file is INCOMPATIBLE and must be "
      "recompiled; referenced method Base.";
  struct Case {
    std::function<void(VmfBuilder&)> reference;
    std::string line;
  } cases[] = {
      {[](VmfBuilder& b) { b.fieldReference(0, "gone", VMINT); }, field + "gone no longer exists"},
      {[](VmfBuilder& b) { b.fieldReference(1, "hidden", VMINT); }, field + "hidden has been changed to private"},
      {[](VmfBuilder& b) { b.fieldReference(0, "count", VMFLOAT); }, field + "count has changed from float to integer"},
      {[](VmfBuilder& b) { b.fieldReference(2, "table", VMARRAY, VMINT); },
       field + "table has changed from array of integer to array of float"},
      {[](VmfBuilder& b) { b.methodReference(0, "vanished"); }, method + "vanished no longer exists"},
      {[](VmfBuilder& b) { b.methodReference(1, "hide"); }, method + "hide has been changed to private"},
      {[](VmfBuilder& b) { b.methodReference(4, "count"); },
       method + "count has changed from SUB to function returning integer"},
      {[](VmfBuilder& b) {
         b.methodReference(3, "aim", 0, {VMINT, VMINT});
       },
       method + "aim has changed from 2 to 3 parameters"},
      {[](VmfBuilder& b) {
         b.methodReference(2, "turn", 0, {VMINT, VMFLOAT});
       },
       method + "turn's parameter 2 has changed from float to integer"},
  };
  for (const Case& c : cases) {
    qvtest::LogCapture log;
    LoadedCode result = qvtest::loadVmf(userFile(c.reference), kUser);
    EXPECT_FALSE(result.loaded) << c.line;
    EXPECT_EQ(log.lines().at(0), c.line);
    // A refused file must not stay registered under its class name.
    EXPECT_EQ(VmCodeManager::getInstance().getCode("User"), nullptr);
  }
}

TEST_F(VmfReferences, MovedFieldsAreRenumberedInTheCode) {
  qvtest::LogCapture log("eI");
  // speed had ID 6 when User was compiled and has 9 in Base now, so the operand 6 must become 9.
  LoadedCode result = qvtest::loadVmf(userFile([](VmfBuilder& b) { b.fieldReference(6, "speed", VMFLOAT); }, 6), kUser);
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(qvtest::operandAt(*result.code, 1), 9u);
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"VMF Vehicles/User.vmf: referenced field Base.speed has changed ID from 6 to 9"});
}

// Names are matched without regard to case, so both references lead to steer and ask for the same
// change from 1 to 5. Kind 0 marks the operand as a method ID, where the default 1 stands for a
// field ID.
TEST_F(VmfReferences, MovedMethodsAreRenumberedInTheCode) {
  qvtest::LogCapture log("eI");
  LoadedCode result = qvtest::loadVmf(
      userFile(
          [](VmfBuilder& b) { b.methodReference(1, "steer", 0, {VMFLOAT}).methodReference(1, "STEER", 0, {VMFLOAT}); },
          1, 0),
      kUser);
  ASSERT_TRUE(result.loaded);  // the same renumbering twice is recorded once
  EXPECT_EQ(qvtest::operandAt(*result.code, 1), 5u);
  EXPECT_TRUE(log.contains("VMF Vehicles/User.vmf: referenced method Base.steer has changed ID from 1 to 5"));
}

TEST_F(VmfReferences, OnlyArrayTypesCompareTheirElementTypes) {
  LoadedCode result =
      qvtest::loadVmf(userFile([](VmfBuilder& b) {
                        // The element type given for count is ignored because count is no array;
                        // for table it is compared, and it matches.
                        b.fieldReference(0, "count", VMINT, VMSTRING).fieldReference(2, "table", VMARRAY, VMFLOAT);
                      }),
                      kUser);
  EXPECT_TRUE(result.loaded);
}

// 9, 7 and 8 are class numbers that no record of the file has introduced, so there is nothing to
// compare them with. They are logged and passed over, even though Base declares speed as float and
// turn as a SUB.
TEST_F(VmfReferences, TypesNamingUnknownClassesAreNotValidated) {
  qvtest::LogCapture log;
  LoadedCode result = qvtest::loadVmf(userFile([](VmfBuilder& b) {
                                        b.methodReference(2, "turn", 9, {VMINT, 7}).fieldReference(9, "speed", 8);
                                      }),
                                      kUser);
  EXPECT_TRUE(result.loaded);
  EXPECT_TRUE(
      log.contains("ReferencedMethodReader::readData(Vehicles/User.vmf, Base.turn): forward ID reference, "
                   "can't validate return type"));
  EXPECT_TRUE(
      log.contains("ReferencedMethodReader::readData(Vehicles/User.vmf, Base.turn, param 2): forward ID "
                   "reference, can't validate type"));
  EXPECT_TRUE(
      log.contains("FieldReader::readData(Vehicles/User.vmf, Base.speed): forward ID reference, can't validate type"));

  // The parameters are still checked.
  log.clear();
  // The unknown return type 9 must not end the comparison: parameter 1 is float here but integer
  // in Base, and that refuses the file.
  EXPECT_FALSE(qvtest::loadVmf(userFile([](VmfBuilder& b) {
                                 b.methodReference(2, "turn", 9, {VMFLOAT, VMINT});
                               }),
                               kUser)
                   .loaded);
  EXPECT_TRUE(log.contains("referenced method Base.turn's parameter 1 has changed from float to integer"));
}

TEST_F(VmfReferences, ReferencesBelongUnderAClassRecord) {
  qvtest::LogCapture log;
  VmfBuilder user;
  user.externalClass(2, "Base").defineClass(1, "User", 0, {0, 0}, {0, 1}).method(0, "run", 0);
  // Level 2 puts the reference under the method run; at level 1 it would be a member of the class
  // record.
  user.chunkAtLevel("RM", vmfU16(0) + vmfU16(0) + vmfU16(0) + vmfU16(0) + qvtest::vmfString8("go"), 2);
  EXPECT_FALSE(qvtest::loadVmf(user.code("\xAF").bytes(), kUser).loaded);
  EXPECT_TRUE(
      log.contains("CORRUPTED ASSET?: ReferencedMethodReader::readData(Vehicles/User.vmf): method reference "
                   "go under a method"));
}
