/*
 * Takes a small program from the compiler's symbols and code stream through a class file and into
 * the virtual machine's loader. Two classes, three constants and two method bodies are built by
 * hand, written to a string and loaded from it, with no file on disk. The loaded classes, method
 * offsets and code bytes are then compared with what was put in. The byte positions at the end
 * depend on the exact instructions appended, so a change to either method body moves them.
 */
#include "CompilerTestSupport.h"

#include "language/ClassSymbol.h"
#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/MethodLabel.h"
#include "language/OpCode.h"
#include "language/OpLabel.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/VarSymbol.h"
#include "util/RCPtr.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// The compiler's class files as the virtual machine's loader reads them.
TEST(VmfLoaderRoundTrip, ClassesMembersConstantsCodeAndPatchesArriveAsWritten) {
  qvtest::CompilerScope compilation;
  OpCode::resetCounters();
  qvtest::ClassFileBuilder build;
  ClassSymbol* vehicle = build.define("Vehicle");
  VarSymbol* fuel = build.field(vehicle, "fuel", TypeList::getFloat());
  ClassSymbol* robot = build.define("Robot", vehicle);
  VarSymbol* speed = build.field(robot, "speed", TypeList::getInteger());
  build.field(robot, "name", TypeList::getString());
  UserProcSymbol* drive = build.method(robot, "drive", nullptr, {{"gear", TypeList::getInteger()}});
  UserProcSymbol* range = build.method(robot, "range", TypeList::getFloat(), {});
  speed->setParent(robot);
  fuel->setParent(vehicle);

  CodeStream code;
  ConstantPool& pool = code.getPool();
  ConstantPool::handle big = pool.add(123456);
  ConstantPool::handle half = pool.add(0.5f);
  ConstantPool::handle text = pool.add(std::string("wheels"));
  // The label is made before the code because the jump needs its address as an operand. The stream
  // takes ownership only when the label is appended, so the jump has to be built first, while this
  // pointer still holds it.
  auto done = std::make_unique<OpLabel>();
  code.append(std::make_unique<MethodLabel>(drive));
  code.append(OPCODE_GETFRAME->make(nullptr, nullptr));
  code.append(OPCODE_LDIC2->make(&big, nullptr));
  code.append(OPCODE_SETIFIELD->make(speed, nullptr));
  code.append(OPCODE_LDSC2->make(&text, nullptr));
  code.append(OPCODE_POP->make(nullptr, nullptr));
  code.append(OPCODE_GOTO->make(done.get(), nullptr));
  code.append(OPCODE_NOP->make(nullptr, nullptr));
  code.append(std::move(done));
  code.append(OPCODE_RETURN->make(nullptr, nullptr));
  code.append(std::make_unique<MethodLabel>(range));
  code.append(OPCODE_GETFRAME->make(nullptr, nullptr));
  code.append(OPCODE_GETFFIELD->make(fuel, nullptr));
  code.append(OPCODE_LDFC2->make(&half, nullptr));
  code.append(OPCODE_FMUL->make(nullptr, nullptr));
  code.append(OPCODE_RETURN->make(nullptr, nullptr));
  std::ostringstream file;
  // The base class is listed ahead of the class derived from it.
  ASSERT_TRUE(code.writeVMF(file, {vehicle, robot}));

  RCPtr<VmCode> loaded = new VmCode("Vehicles/Robot.vmf");
  std::istringstream in(file.str(), std::ios::in | std::ios::binary);
  ASSERT_TRUE(loaded->Load(in));

  VmClass* base = loaded->getClass("Vehicle", false);
  VmClass* cls = loaded->getClass("Robot", false);
  ASSERT_NE(base, nullptr);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->getParentID(), base->getID());
  // The count includes the inherited field: fuel keeps number 0 from Vehicle, and Robot's speed
  // and name follow as 1 and 2.
  ASSERT_EQ(cls->getFields().count(), 3);
  EXPECT_EQ(cls->getFieldName(0), "fuel");
  EXPECT_EQ(cls->getFieldName(1), "speed");
  EXPECT_EQ(cls->getFieldName(2), "name");
  EXPECT_EQ(cls->getFieldType(1), VMINT);
  EXPECT_EQ(cls->getFieldType(2), VMSTRING);
  const int32_t driveID = cls->findMethod("drive");
  const int32_t rangeID = cls->findMethod("range");
  // A negative ID would mean the method was not found, so the test stops before using it as an
  // index.
  ASSERT_GE(driveID, 0);
  ASSERT_GE(rangeID, 0);
  EXPECT_EQ(cls->getMethod(driveID).param_count(), 1);
  EXPECT_EQ(cls->getMethod(rangeID).getType(), VmTypeSpec(VMFLOAT));
  VmCodeAddress start;
  cls->getMethodOffset(rangeID, start);
  // The code of drive fills bytes 0 to 13, so range starts at 14, where its own GETFRAME is
  // expected below.
  EXPECT_EQ(start.offset, static_cast<int32_t>(range->getCodeOffset()));

  // The code is the stream's bytes with the member operands patched to the
  // loaded classes' field numbers; the constant loads find their values
  // under the indices they carry.
  const std::vector<uint8_t>& bytes = loaded->getCodeBytes();
  // Drive takes 14 bytes and range 8: each constant load has a one-byte index, and the field
  // accesses and the jump have two-byte operands. Stopping on another size keeps the fixed indices
  // below within the vector.
  ASSERT_EQ(bytes.size(), 22u);
  EXPECT_EQ(loaded->getIntConst(bytes[2]), 123456);
  EXPECT_EQ(loaded->getStringConst(bytes[7]), "wheels");
  EXPECT_EQ(loaded->getFloatConst(bytes[19]), 0.5f);
  EXPECT_EQ(bytes[0], 162);  // GETFRAME
  EXPECT_EQ(bytes[1], 64);   // the one-byte-index integer load
  EXPECT_EQ(bytes[3], 210);  // SETIFIELD speed
  // Two-byte operands are stored low byte first.
  EXPECT_EQ(bytes[4] | (bytes[5] << 8), cls->findField("speed"));
  EXPECT_EQ(bytes[8], 48);   // POP
  EXPECT_EQ(bytes[9], 111);  // GOTO over the NOP, counted from the next instruction
  // The jump ends at byte 11, so the next instruction is the NOP at 12. The label stands at the
  // RETURN at 13, which gives a distance of 1.
  EXPECT_EQ(bytes[10] | (bytes[11] << 8), 1);
  EXPECT_EQ(bytes[14], 162);
  EXPECT_EQ(bytes[15], 216);  // GETFFIELD fuel
  EXPECT_EQ(bytes[16] | (bytes[17] << 8), cls->findField("fuel"));
}
