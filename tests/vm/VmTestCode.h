#ifndef QV_TESTS_VM_VMTESTCODE_H
#define QV_TESTS_VM_VMTESTCODE_H

// Hand-built byte code for the interpreter's tests and benchmarks: a small
// assembler, a code file with classes whose methods point into it, and the
// way native code starts a method on a machine.

#include "vm/CallFrame.h"
#include "vm/ExitState.h"
#include "vm/Opcode.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmField.h"
#include "vm/VmMethod.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vmtest {

// Writes instructions byte by byte; jumps name labels, resolved by bytes().
class Assembler {
public:
  Assembler& op(Opcode opcode) { return byte(opcode); }
  Assembler& byte(uint8_t value) {
    mBytes.push_back(value);
    return *this;
  }
  Assembler& word(uint16_t value) { return byte(static_cast<uint8_t>(value & 0xFF)).byte(static_cast<uint8_t>(value >> 8)); }
  Assembler& op8(Opcode opcode, uint8_t operand) { return op(opcode).byte(operand); }
  Assembler& op16(Opcode opcode, uint16_t operand) { return op(opcode).word(operand); }
  Assembler& jump(Opcode opcode, const std::string& label) {
    op(opcode);
    mFixups.emplace_back(static_cast<int32_t>(mBytes.size()), label);
    return word(0);
  }
  Assembler& label(const std::string& name) {
    mLabels[name] = static_cast<int32_t>(mBytes.size());
    return *this;
  }
  int32_t size() const { return static_cast<int32_t>(mBytes.size()); }

  // The body of a method that adds 1 to an integer field of its object.
  Assembler& bumpField(uint16_t field) {
    return op(OPCODE_SETFRAME)
        .op(OPCODE_GETFRAME)
        .op16(OPCODE_GETIFIELD, field)
        .op(OPCODE_LDICONST_1)
        .op(OPCODE_IADD)
        .op(OPCODE_GETFRAME)
        .op16(OPCODE_SETIFIELD, field)
        .op(OPCODE_RETURN);
  }

  // A loop that turns [sum, n] with n > 0 into [sum + n + ... + 1, 0],
  // closed by a backward conditional jump.
  Assembler& sumDown() {
    const std::string loop = "sum" + std::to_string(mBytes.size());
    return label(loop)
        .op(OPCODE_DUP)
        .op8(OPCODE_BUBBLE, 2)
        .op(OPCODE_IADD)
        .op(OPCODE_SWAP)
        .op(OPCODE_LDICONST_1)
        .op(OPCODE_ISUB)
        .op(OPCODE_DUP)
        .jump(OPCODE_IFGT, loop);
  }

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> result = mBytes;
    for (const auto& fixup : mFixups) {
      auto found = mLabels.find(fixup.second);
      if (found == mLabels.end()) throw std::logic_error("no label " + fixup.second);
      const int32_t displacement = found->second - (fixup.first + 2);
      result[static_cast<size_t>(fixup.first)] = static_cast<uint8_t>(displacement & 0xFF);
      result[static_cast<size_t>(fixup.first) + 1] = static_cast<uint8_t>((displacement >> 8) & 0xFF);
    }
    return result;
  }

private:
  std::vector<uint8_t> mBytes;
  std::vector<std::pair<int32_t, std::string>> mFixups;
  std::map<std::string, int32_t> mLabels;
};

struct FieldSpec {
  std::string name;
  VmType type;
};

struct MethodSpec {
  std::string name;
  int32_t offset;  // into the program's code
};

// One code file: class number 0 is the placeholder, further classes are
// added with fields and methods whose bodies lie in the file's code.
class TestProgram {
public:
  explicit TestProgram(const std::string& path = "Vehicles/Probe.vmf") : mCode(new VmCode(path)) {
    mCode->addClass("_null_", VmClass(mCode.get()));
  }
  TestProgram(const TestProgram&) = delete;
  TestProgram& operator=(const TestProgram&) = delete;
  // Methods hold their code: the references are dropped so the code goes.
  ~TestProgram() {
    for (int32_t i = 0; i < mCode->getClassCount(); ++i) {
      VmClass* cls = mCode->getClassAt(i);
      if (cls != nullptr) cls->getMethods().clear();
    }
  }

  VmCode& code() { return *mCode; }
  VmCode* get() { return mCode.get(); }

  // Appends a method body; returns its offset.
  int32_t addCode(const std::vector<uint8_t>& bytes) {
    const int32_t offset = mCode->getCodeSize();
    for (uint8_t b : bytes) mCode->appendByte(b);
    return offset;
  }
  int32_t addCode(const Assembler& code) { return addCode(code.bytes()); }

  // Adds a class; its file-local class number is getClassCount() - 1.
  VmClass& addClass(const std::string& name, const std::vector<FieldSpec>& fields,
                    const std::vector<MethodSpec>& methods, const VmClass* parent = nullptr) {
    VmClass cls(mCode.get());
    cls.setName(name);
    if (parent != nullptr) cls.setParent(parent->getID());
    for (size_t i = 0; i < fields.size(); ++i) {
      cls.addField(static_cast<int32_t>(i), fields[i].name, VmField(VmTypeSpec(fields[i].type)));
    }
    for (size_t i = 0; i < methods.size(); ++i) {
      VmMethod method(VmCodeAddress(mCode.get(), methods[i].offset));
      method.setName(methods[i].name);
      cls.getMethods().set(static_cast<int32_t>(i), methods[i].name, method);
    }
    return mCode->addClass(name, cls);
  }
  int32_t lastClassNumber() const { return mCode->getClassCount() - 1; }

private:
  RCPtr<VmCode> mCode;
};

// Starts a method of the target's class as native code does: a frame for
// where the machine was, the frame that returns to native code, the method
// entered and the target pushed above its arguments. Then runs it.
inline int32_t callMethod(VirtualMachine& vm, const VmData& target, int32_t methodID, int32_t budget = 0) {
  VmClass* cls = target.getClass();
  if (cls == nullptr) return 10;
  CallStack& calls = vm.getCallStack();
  const RCPtr<VmCode> code = vm.getCode();
  if (!calls.push(vm.getIP(), code.get()) || !calls.push(CallFrame::kNativeReturn, code.get())) return EXIT_ABORT;
  if (!vm.enterMethod(*cls, methodID)) return EXIT_ABORT;
  vm.getStackOps().push(target);
  vm.setRunning(true);
  return vm.run(budget);
}

// Runs the code from the offset with no frame at all, as a program's main
// entry point.
inline int32_t runAt(VirtualMachine& vm, VmCode& code, int32_t offset, int32_t budget = 0) {
  vm.setCode(&code);
  vm.setIP(offset);
  vm.setRunning(true);
  return vm.run(budget);
}

}  // namespace vmtest

#endif
