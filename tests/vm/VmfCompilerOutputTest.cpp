/*
 * Takes class symbols and instructions through the compiler's writer and hands the resulting bytes
 * to the loader, so a difference between the two shows up as a wrong member, type, offset or
 * constant. Tank is written to the game folder first; Truck, compiled against a bodiless symbol of
 * that name, is then loaded and pulls Tank in. Symbols, types and tables refer to one another by
 * plain pointers, so these locals have to live until the bytes are written.
 */
#include "VmfTestSupport.h"

#include "language/ClassSymbol.h"
#include "language/CodeStream.h"
#include "language/GeneralSymbolTable.h"
#include "language/OpCode.h"
#include "language/ProcSymbol.h"
#include "language/TypeInfo.h"
#include "language/UserType.h"
#include "language/VarSymbol.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// An instruction of fixed bytes.
class RawOp : public OpCode {
public:
  // Takes a std::string so that zero bytes can be passed with an explicit length.
  explicit RawOp(std::string bytes) : mBytes(std::move(bytes)) {}
  uint32_t size() const override { return static_cast<uint32_t>(mBytes.size()); }
  bool VMF(ChuffOStream& out) const override {
    out.writeBytes(mBytes);
    return true;
  }

private:
  std::string mBytes;
};

// EXPECT_TRUE and not ASSERT_TRUE, because GoogleTest's fatal checks cannot be used in a function
// that returns a value.
std::string compiled(CodeStream& code, const std::vector<ClassSymbol*>& classes) {
  std::ostringstream out;
  EXPECT_TRUE(code.writeVMF(out, classes));
  return out.str();
}

class VmfCompilerOutput : public qvtest::GameFolderTest {};

}  // namespace

// What the compiler writes is what the loader reads: a class compiled
// against a base of another file loads with its members, their types and
// visibility, and its method bodies.
TEST_F(VmfCompilerOutput, CompiledClassesLoad) {
  IntegerType integer;
  FloatType real;

  GeneralSymbolTable baseMembers;
  baseMembers.add(std::make_unique<VarSymbol>("fuel", &real));
  // Symbol and type point at each other: the symbol is made first, the type gets its address, and
  // setType closes the circle.
  ClassSymbol base("Tank", &baseMembers);
  UserType baseType("Tank", 1, &base);
  base.setType(&baseType);
  base.setUsedAsBase(true);
  CodeStream baseCode;
  baseCode.append(std::make_unique<RawOp>("\xAF"));
  writeClass("Vehicles", "Tank", compiled(baseCode, {&base}));

  GeneralSymbolTable members;
  members.getIDs().reset(0, 1);  // the base's field comes first
  members.add(std::make_unique<VarSymbol>("gear", &integer));
  auto secret = std::make_unique<VarSymbol>("secret", &real);
  secret->setPublic(false);
  members.add(std::move(secret));
  auto drive = std::make_unique<ProcSymbol>("drive", &integer);
  VarSymbol speed("speed", &real);
  drive->addParam(&speed);
  // add() takes over the symbol and leaves drive empty, so the pointer it returns is kept for the
  // method's label.
  ProcSymbol* driveSymbol = static_cast<ProcSymbol*>(members.add(std::move(drive)));
  // Within Truck's file Tank is number 2, though its own file calls it 1. It has no member table;
  // fuel must come from the loaded file.
  ClassSymbol external("Tank", nullptr);
  UserType externalType("Tank", 2, &external);
  external.setType(&externalType);
  external.setDefinition(false);
  ClassSymbol truck("Truck", &members);
  UserType truckType("Truck", 1, &truck);
  truckType.setParent(&externalType);
  truck.setType(&truckType);

  CodeStream code;
  // Two bytes ahead of the label put the start of drive at offset 2.
  code.append(std::make_unique<RawOp>(std::string(2, '\0')));
  code.append(std::make_unique<MethodLabel>(driveSymbol));
  code.append(std::make_unique<RawOp>("\xAF"));
  code.addIntegerConstant(0, 42);
  code.addStringConstant(1, "vroom");
  qvtest::LoadedCode result = qvtest::loadVmf(compiled(code, {&external, &truck}), "Vehicles/Truck.vmf");
  ASSERT_TRUE(result.loaded);

  VmClass* cls = qvtest::classNamed(*result.code, "Truck");
  ASSERT_NE(cls, nullptr);
  EXPECT_TRUE(cls->derivesFrom(std::string("Tank")));
  EXPECT_EQ(cls->findField("fuel"), 0);
  EXPECT_EQ(cls->findField("gear"), 1);
  EXPECT_EQ(cls->findField("secret"), 2);
  EXPECT_TRUE(cls->getField(1).isPublic());
  EXPECT_FALSE(cls->getField(2).isPublic());
  EXPECT_EQ(cls->getFieldType(2), VMFLOAT);
  const int32_t driveID = cls->findMethod("drive");
  // Stops here if drive was not found, before the ID is used as an index.
  ASSERT_GE(driveID, 0);
  const VmMethod& method = cls->getMethod(driveID);
  EXPECT_TRUE(method.isPublic());
  EXPECT_EQ(method.getType(), VmTypeSpec(VMINT));
  ASSERT_EQ(method.param_count(), 1);
  EXPECT_EQ(*method.param_begin(), VmTypeSpec(VMFLOAT));
  EXPECT_EQ(method.getCodeAddress().offset, 2);
  EXPECT_EQ(result.code->getIntConst(0), 42);
  EXPECT_EQ(result.code->getStringConst(1), "vroom");
}
