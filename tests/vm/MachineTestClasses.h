#ifndef QV_TESTS_VM_MACHINETESTCLASSES_H
#define QV_TESTS_VM_MACHINETESTCLASSES_H

// A compiled class file made with the .vmf builder for the tests of
// machines, native calls and instantiation: Vehicles/Calc.vmf, found along
// the class search path of the test's own game folder.
//
//   Layout, ShadowLayout   a system class and its shadow
//   Calc                   the main class: fields count (integer), ratio
//                          (float), label (string), items (array), peer
//                          (untyped), h (handler); init sets count to 1,
//                          add(a, b) answers a + b, greet answers "hello",
//                          ratio answers 1.0, fail divides by zero, bump
//                          adds 1 to count, minus(a, b) answers a - b
//   Keeper                 destroy sets count of its peer to 99
//   Panel                  init(Layout) keeps its argument in field system
//   Counter, Flagged       init(integer) and init(boolean)
//   NamedData, Note        a NamedData class whose init(name) keeps the
//                          name and adds 1 to count
//   Point                  float fields x, y, z; where answers the Point
//                          (1, 0, -1)

#include "VmfTestSupport.h"
#include "vm/Opcode.h"
#include "vm/VirtualMachine.h"
#include "vm/VmTestCode.h"

#include <memory>
#include <string>

namespace vmtest {

// File-local class numbers of the classes in Calc.vmf.
enum CalcClass : uint16_t {
  kLayout = 1,
  kShadowLayout,
  kCalc,
  kKeeper,
  kPanel,
  kCounter,
  kFlagged,
  kNamedData,
  kNote,
  kPoint,
};

// Field numbers of Calc.
enum CalcField : uint16_t { kCount, kRatio, kLabel, kItems, kPeer, kHandler };

inline std::string calcFile() {
  Assembler code;
  const auto here = [&code] { return static_cast<uint32_t>(code.size()); };
  qvtest::VmfBuilder file;
  file.strings({{0, "hello"}});
  file.defineClass(kLayout, "Layout", 0, {0, 0}, {0, 0});
  file.defineClass(kShadowLayout, "ShadowLayout", 0, {0, 0}, {0, 0});

  file.defineClass(kCalc, "Calc", 0, {0, 6}, {0, 7});
  file.field(kCount, "count", VMINT).field(kRatio, "ratio", VMFLOAT).field(kLabel, "label", VMSTRING);
  file.field(kItems, "items", VMARRAY, VMINT).field(kPeer, "peer", VMUNKNOWN).field(kHandler, "h", VMHANDLER);
  file.method(0, "init", here());
  code.op(OPCODE_SETFRAME).op(OPCODE_LDICONST_1).op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD, kCount).op(OPCODE_RETURN);
  file.method(1, "add", here(), VMINT, {VMINT, VMINT});
  code.op(OPCODE_SETFRAME).op(OPCODE_IADD).op(OPCODE_RETURN);
  file.method(2, "greet", here(), VMSTRING);
  code.op(OPCODE_SETFRAME).op8(OPCODE_LDSC1, 0).op(OPCODE_RETURN);
  file.method(3, "ratio", here(), VMFLOAT);
  code.op(OPCODE_SETFRAME).op(OPCODE_LDFCONST_1).op(OPCODE_RETURN);
  file.method(4, "fail", here());
  code.op(OPCODE_SETFRAME).op(OPCODE_LDICONST_1).op(OPCODE_LDICONST_0).op(OPCODE_IDIV).op(OPCODE_RETURN);
  file.method(5, "bump", here());
  code.bumpField(kCount);
  file.method(6, "minus", here(), VMINT, {VMINT, VMINT});
  code.op(OPCODE_SETFRAME).op(OPCODE_SWAP).op(OPCODE_ISUB).op(OPCODE_RETURN);

  file.defineClass(kKeeper, "Keeper", 0, {0, 1}, {0, 1});
  file.field(0, "peer", VMUNKNOWN);
  file.method(0, "destroy", here());
  code.op(OPCODE_SETFRAME).op8(OPCODE_BIPUSH, 99).op(OPCODE_GETFRAME).op16(OPCODE_GETOFIELD, 0);
  code.op16(OPCODE_SETIFIELD, kCount).op(OPCODE_RETURN);

  file.defineClass(kPanel, "Panel", 0, {0, 1}, {0, 1});
  file.field(0, "system", VMUNKNOWN);
  file.method(0, "init", here(), VMUNKNOWN, {static_cast<int16_t>(kLayout)});
  code.op(OPCODE_SETFRAME).op(OPCODE_GETFRAME).op16(OPCODE_SETOFIELD, 0).op(OPCODE_RETURN);

  const uint32_t dropArgument = here();
  code.op(OPCODE_SETFRAME).op(OPCODE_POP).op(OPCODE_RETURN);
  file.defineClass(kCounter, "Counter", 0, {0, 0}, {0, 1});
  file.method(0, "init", dropArgument, VMUNKNOWN, {VMINT});
  file.defineClass(kFlagged, "Flagged", 0, {0, 0}, {0, 1});
  file.method(0, "init", dropArgument, VMUNKNOWN, {VMBOOL});

  file.defineClass(kNamedData, "NamedData", 0, {0, 0}, {0, 0});
  file.defineClass(kNote, "Note", kNamedData, {0, 2}, {0, 1});
  file.field(0, "count", VMINT).field(1, "name", VMSTRING);
  file.method(0, "init", here(), VMUNKNOWN, {VMSTRING});
  code.op(OPCODE_SETFRAME).op(OPCODE_GETFRAME).op16(OPCODE_SETSFIELD, 1);
  code.op(OPCODE_GETFRAME).op16(OPCODE_GETIFIELD, 0).op(OPCODE_LDICONST_1).op(OPCODE_IADD);
  code.op(OPCODE_GETFRAME).op16(OPCODE_SETIFIELD, 0).op(OPCODE_RETURN);

  file.defineClass(kPoint, "Point", 0, {0, 3}, {0, 1});
  file.field(0, "x", VMFLOAT).field(1, "y", VMFLOAT).field(2, "z", VMFLOAT);
  file.method(0, "where", here(), static_cast<int16_t>(kPoint));
  code.op(OPCODE_SETFRAME).op16(OPCODE_B2CPUSH, kPoint).op(OPCODE_NEWOBJ);
  code.op(OPCODE_DUP).op(OPCODE_LDFCONST_1).op(OPCODE_SWAP).op16(OPCODE_SETFFIELD, 0);
  code.op(OPCODE_DUP).op(OPCODE_LDFCONST_M1).op(OPCODE_SWAP).op16(OPCODE_SETFFIELD, 2).op(OPCODE_RETURN);

  const std::vector<uint8_t> bytes = code.bytes();
  return file.code(std::string(bytes.begin(), bytes.end())).bytes();
}

// A game folder holding Vehicles/Calc.vmf and a machine of its own for each
// test (made through VirtualMachine::create, destroyed after the test).
class MachineTest : public qvtest::GameFolderTest {
protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    writeClass("Vehicles", "Calc", calcFile());
    mID = VirtualMachine::create();
    vm = VirtualMachine::findByID(mID);
    ASSERT_NE(vm, nullptr);
  }
  void TearDown() override {
    VirtualMachine::destroyByID(mID);
    GameFolderTest::TearDown();
  }

  // The machine with Calc instantiated as its main object.
  void loadCalc() { ASSERT_TRUE(vm->loadClass("Calc")); }
  // A class of the machine's code by name.
  VmClass& classNamed(const std::string& name) { return *vm->getCode()->getClass(name, false); }
  StackOps& ops() { return vm->getStackOps(); }

  int16_t mID = 0;
  VirtualMachine* vm = nullptr;
};

}  // namespace vmtest

#endif
