#ifndef QV_TESTS_VM_INTERPRETERTESTFIXTURE_H
#define QV_TESTS_VM_INTERPRETERTESTFIXTURE_H

#include "vm/OperandStack.h"
#include "vm/VirtualMachine.h"
#include "vm/VmTestCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A machine and a code file for running hand-built code.
class InterpreterTest : public ::testing::Test {
protected:
  using Assembler = vmtest::Assembler;

  // Appends the code to the program and runs it from its first byte.
  int32_t run(const Assembler& code, int32_t budget = 0) { return run(code.bytes(), budget); }
  int32_t run(const std::vector<uint8_t>& bytes, int32_t budget = 0) {
    const int32_t offset = program.addCode(bytes);
    return vmtest::runAt(vm, program.code(), offset, budget);
  }

  OperandStack& stack() { return vm.getStackOps().getOperandStack(); }
  // The operand stack from the bottom up, as the trace prints it.
  std::vector<std::string> stackText() {
    std::vector<std::string> result;
    for (const VmData* it = stack().begin(); it != stack().end(); ++it) result.push_back(it->toString());
    return result;
  }
  const VmData& top() { return stack().top(); }

  // A class "Probe" with the fields and methods; its file-local number.
  int32_t addProbeClass(const std::vector<vmtest::FieldSpec>& fields, const std::vector<vmtest::MethodSpec>& methods = {}) {
    program.addClass("Probe", fields, methods);
    return program.lastClassNumber();
  }
  // A new object of the class, taken off the stack.
  VmData newObject(const VmClass& cls) {
    EXPECT_TRUE(vm.allocateObject(cls.getID()));
    return stack().pop();
  }

  vmtest::TestProgram program;
  VirtualMachine vm;
};

#endif
