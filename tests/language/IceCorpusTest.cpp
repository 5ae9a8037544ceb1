// The ICE test programs of tests/language/ice/, compiled with icec and run
// in the virtual machine: each one's check() answers what the program
// computed, or the machine's run budget ends it.

#include "CompilerTestSupport.h"

#include "icec/IceCompileCommand.h"
#include "support/TestHome.h"
#include "util/RCPtr.h"
#include "vm/CallFrame.h"
#include "vm/CallStack.h"
#include "vm/ExitState.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Large enough for the programs that return, and the bound that stops Runaway.
constexpr int32_t kTicks = 20000;

// The name serves as source file, compiled file, class and test name at once, so all four must
// agree. The result is compared only when the state is EXIT_RANUNTILRETURN.
struct Program {
  const char* name;
  int32_t state;
  int32_t result;
};

class IceCorpus : public ::testing::TestWithParam<Program> {
protected:
  qvtest::ProgramFolder mProgram;
};

// A file that cannot be opened gives an empty string, which the test turns into a failure before
// it compiles anything.
std::string readSource(const std::string& name) {
  std::ifstream in(std::string(QV_LANGUAGE_SOURCE_ROOT) + "/tests/language/ice/" + name + ".ice");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST_P(IceCorpus, CompilesAndComputesItsResult) {
  const Program& program = GetParam();
  const std::string source = readSource(program.name);
  ASSERT_FALSE(source.empty()) << program.name;
  const std::string path = qvtest::writePrefsFile(std::string("Vehicles/") + program.name + ".ice", source);
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(runIcec({path}, out, err), 0) << err.str();

  // The compiler puts the .vmf beside the source it was given, here in the Vehicles folder of the
  // preferences.
  std::ifstream in(qvtest::prefsDir() + "/Vehicles/" + program.name + ".vmf", std::ios::binary);
  // Declared before the machine, so the machine is destroyed first, while this pointer still holds
  // the code.
  RCPtr<VmCode> code = new VmCode(std::string("Vehicles/") + program.name + ".vmf");
  ASSERT_TRUE(code->Load(in));
  VmClass* cls = code->getClass(program.name, false);
  ASSERT_NE(cls, nullptr);
  VirtualMachine vm;
  vm.setMaxTicks(kTicks);
  vm.setCode(code.get());
  ASSERT_TRUE(vm.allocateObject(cls->getID()));
  StackOps& stack = vm.getStackOps();
  // Allocation leaves the new object on the stack. It is taken off here and pushed again once
  // check has been entered, as the object the method runs on.
  const VmData object = stack.pop();
  CallStack& calls = vm.getCallStack();
  // The native return frame is pushed last, so it lies on top when check is entered and is where
  // check returns to.
  ASSERT_TRUE(calls.push(0, code.get()) && calls.push(CallFrame::kNativeReturn, code.get()));
  ASSERT_TRUE(vm.enterMethod(*cls, cls->findMethod("check")));
  stack.push(object);
  vm.setRunning(true);
  const int32_t state = vm.run(0);
  ASSERT_EQ(state, program.state) << program.name;
  // A run ended by the tick budget has not returned, so there is no result to pop.
  if (state == EXIT_RANUNTILRETURN) {
    EXPECT_EQ(stack.popInt(), program.result) << program.name;
  }
}

// A new program needs a line here and a source file of the same name. The name also becomes the
// test's suffix, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Programs, IceCorpus,
                         ::testing::Values(Program{"Arithmetic", EXIT_RANUNTILRETURN, 127},
                                           Program{"Control", EXIT_RANUNTILRETURN, 255},
                                           Program{"Strings", EXIT_RANUNTILRETURN, 127},
                                           Program{"Builtins", EXIT_RANUNTILRETURN, 31},
                                           Program{"Arrays", EXIT_RANUNTILRETURN, 556},
                                           Program{"Objects", EXIT_RANUNTILRETURN, 900 + 20},
                                           Program{"Handlers", EXIT_RANUNTILRETURN, 3},
                                           Program{"Frames", EXIT_RANUNTILRETURN, 111},
                                           Program{"Runaway", EXIT_MAXTICKS, 0}),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });
