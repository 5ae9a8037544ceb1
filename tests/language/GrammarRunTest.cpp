// ICE source compiled by the whole compiler runs in the virtual machine:
// what the grammar builds is code the machine accepts and computes right.

#include "CompilerTestSupport.h"

#include "language/ICECompiler.h"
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
#include <memory>
#include <string>

namespace {

const char kProgram[] =
    "const BONUS = 7\n"
    "class Part\n"
    "  w as integer\n"
    "  sub init(x as integer)\n    w = x\n  end sub\n"
    "  function weight() as integer\n    weight = w\n  end function\n"
    "end class\n"
    "class Heavy extends Part\n"
    "  extra as integer\n"
    "  sub init(x as integer)\n    extra = 2\n  end sub\n"
    "  function weight() as integer\n    weight = super.weight() * extra\n  end function\n"
    "end class\n"
    "class Rack extends Part\n"
    "  slots(2) as integer\n"
    "end class\n"
    "class Calc\n"
    "  total as integer\n"
    "  function sum(n as integer) as integer\n"
    "    i as integer\n"
    "    total = 0\n"
    "    for i = 1 to n\n"
    "      if i mod 2 = 0 then\n        total = total + i * 10\n"
    "      elseif i = 3 then\n        total = total + 100\n"
    "      else\n        total = total + 1\n      end if\n"
    "    next\n"
    "    select case total\n    case 1, 2\n      sum = -1\n    case else\n      sum = total + BONUS\n    end select\n"
    "  end function\n"
    "  function parts(n as integer) as integer\n"
    "    list(3) as Part\n"
    "    i as integer\n"
    "    acc as integer\n"
    "    for i = 1 to 3\n"
    "      if i = 2 then\n        list(i) = new Heavy(n)\n      else\n        list(i) = new Part(i)\n      end if\n"
    "    next\n"
    "    i = 3\n"
    "    do\n      acc = acc + list(i).weight()\n      i = i - 1\n    loop until (i = 0)\n"
    "    parts = acc + len(\"abc\" & \"de\")\n"
    "  end function\n"
    "  function stacked(n as integer) as integer\n"
    "    r as Rack\n"
    "    r = new Rack(n)\n"
    "    r.slots(2) = 30\n"
    "    stacked = r.weight() + r.slots(2) + hbound(r.slots)\n"
    "  end function\n"
    "  sub bump()\n    total = total + 1000\n  end sub\n"
    "  function mixed(n as integer) as integer\n"
    "    f as float\n"
    "    k as integer\n"
    "    s as string\n"
    "    h as handler\n"
    "    for f = 2.5 to 0 step -0.5\n      k = k + 1\n    next\n"
    "    s = \"a\" & str(n) & \"b\"\n"
    "    if len(s) > 2 and (k = 6 or n = 0) and not (n < 0) then\n      k = k + 100\n    end if\n"
    "    do\n"
    "      select case k\n      case 106\n        exit do\n      end select\n"
    "      k = 0\n"
    "    loop\n"
    "    total = 0\n"
    "    h = this.bump\n"
    "    exec h\n"
    "    exec h\n"
    "    call sum(1)\n"
    "    mixed = k * 10 + total + (n xor 1)\n"
    "  end function\n"
    "end class\n";

class GrammarRun : public ::testing::Test {
protected:
  void SetUp() override {
    qvtest::writePrefsFile("Vehicles/Calc.ice", kProgram);
    ICECompiler compiler;
    std::string errors;
    ASSERT_TRUE(compiler.compile("Vehicles/Calc.ice", errors)) << errors;
    std::ifstream in(qvtest::prefsDir() + "/Vehicles/Calc.vmf", std::ios::binary);
    mCode = new VmCode("Vehicles/Calc.vmf");
    ASSERT_TRUE(mCode->Load(in));
  }

  // Calls the function on a new object of Calc with one argument; the exit
  // state, and the integer it answered.
  int32_t call(const std::string& name, int32_t argument, int32_t* result) {
    VmClass* cls = mCode->getClass("Calc", false);
    if (!cls) return -1;
    mVM = std::make_unique<VirtualMachine>();
    mVM->setCode(mCode.get());
    if (!mVM->allocateObject(cls->getID())) return -1;
    StackOps& stack = mVM->getStackOps();
    const VmData object = stack.pop();
    CallStack& calls = mVM->getCallStack();
    if (!calls.push(0, mCode.get()) || !calls.push(CallFrame::kNativeReturn, mCode.get())) return -1;
    if (!mVM->enterMethod(*cls, cls->findMethod(name))) return -1;
    stack.pushInt(argument);
    stack.push(object);
    mVM->setRunning(true);
    const int32_t state = mVM->run(100000);
    if (state == EXIT_RANUNTILRETURN) *result = static_cast<int32_t>(stack.pop());
    return state;
  }

  qvtest::ProgramFolder mProgram;
  RCPtr<VmCode> mCode;
  std::unique_ptr<VirtualMachine> mVM;
};

}  // namespace

TEST_F(GrammarRun, LoopsConditionsSelectAndConstantsComputeInTheMachine) {
  int32_t result = 0;
  // 1 + 20 + 100 + 40 + 1, plus BONUS.
  ASSERT_EQ(call("sum", 5, &result), EXIT_RANUNTILRETURN);
  EXPECT_EQ(result, 162 + 7);
  ASSERT_EQ(call("sum", 1, &result), EXIT_RANUNTILRETURN);
  EXPECT_EQ(result, -1);
}

TEST_F(GrammarRun, HandlersStringsChainsAndExitsComputeInTheMachine) {
  int32_t result = 0;
  // Six passes of the float loop, the condition holds, EXIT DO leaves 106;
  // the handler runs twice, CALL of sum drops its result but sets total.
  ASSERT_EQ(call("mixed", 4, &result), EXIT_RANUNTILRETURN);
  EXPECT_EQ(result, 1060 + 1 + (4 ^ 1));
}

TEST_F(GrammarRun, ObjectsInitsOverridesAndSuperComputeInTheMachine) {
  int32_t result = 0;
  // Part(3) + Heavy(5), whose implicit base Init keeps 5 and which doubles
  // it through SUPER, + Part(1), + the length of "abcde".
  ASSERT_EQ(call("parts", 5, &result), EXIT_RANUNTILRETURN);
  EXPECT_EQ(result, 3 + 10 + 1 + 5);
  // The Init made for Rack's array hands its argument to Part's Init.
  ASSERT_EQ(call("stacked", 4, &result), EXIT_RANUNTILRETURN);
  EXPECT_EQ(result, 4 + 30 + 2);
}
