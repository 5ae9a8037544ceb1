// Class files that load but whose byte code the compiler never writes: each
// call ends its own run with a VM error in the log, never with a failed
// assertion (which ends the game) or a native stack overflow.

#include "VmfTestSupport.h"

#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "vm/ExitState.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <string>

using qvtest::VmfBuilder;
using qvtest::vmfU16;

namespace {

const char kInvoke[] = "\xAB";       // INVOKEBUILTIN number
const char kBuildHandler[] = "\xA8";  // BUILDHANDLER method
const char kReturn[] = "\xAF";
const char kFloatOne[] = "\x2B";      // LDFCONST_1
const char kIntegerZero[] = "\x20";   // LDICONST_0
const char kIntegerMinusOne[] = "\x22";

class DamagedCodeRun : public qvtest::GameFolderTest {
protected:
  // Loads a class "Broken" whose one method "run" is the given code into a
  // new machine, and calls it.
  int32_t loadAndRun(const std::string& code) {
    VmfBuilder file;
    file.defineClass(1, "Broken", 0, {0, 0}, {0, 1});
    file.method(0, "run", 0);
    writeClass("Vehicles", "Broken", file.code(code).bytes());
    VirtualMachine vm;
    const int32_t state = vm.loadVMF("Vehicles/Broken") ? vm.callMethod("run") : -1;
    VmCodeManager::getInstance().erase("Broken");
    return state;
  }
};

}  // namespace

TEST_F(DamagedCodeRun, CallsOfBuiltInsTheCompilerNeverWritesEndTheRun) {
  struct Case {
    const char* what;
    std::string code;
    const char* message;
  } cases[] = {
      {"number 0", kInvoke + vmfU16(0) + kReturn, "0 == \"INVALID BUILTIN CALL\""},
      {"number 26", kInvoke + vmfU16(26) + kReturn, "0 == \"INVALID BUILTIN CALL\""},
      {"number 65535", kInvoke + vmfU16(65535) + kReturn, "0 == \"INVALID BUILTIN CALL\""},
      {"positive power of 0", std::string(kFloatOne) + kIntegerZero + kInvoke + vmfU16(18) + kReturn, "exp > 0"},
      {"positive power of -1", std::string(kFloatOne) + kIntegerMinusOne + kInvoke + vmfU16(18) + kReturn, "exp > 0"},
  };
  for (const Case& c : cases) {
    qvtest::AssertRecorder asserts;
    qvtest::LogCapture log("e");
    EXPECT_EQ(EXIT_ABORT, loadAndRun(c.code)) << c.what;
    EXPECT_EQ(0u, asserts.count()) << c.what;
    EXPECT_TRUE(log.contains(std::string(" '") + c.message + "' thrown; VM aborted")) << c.what << log.text();
    EXPECT_TRUE(log.contains("File: VMBuiltins Line: ")) << c.what << log.text();
  }
}

// The error's trace dump prints the machine's stack; a handler on it that
// names a method beyond its class prints without a name.
TEST_F(DamagedCodeRun, AHandlerOfAnUnknownMethodPrintsInTheErrorReport) {
  qvtest::AssertRecorder asserts;
  qvtest::LogCapture log("e");
  EXPECT_EQ(EXIT_ABORT, loadAndRun(kBuildHandler + vmfU16(999) + kInvoke + vmfU16(300) + kReturn));
  EXPECT_EQ(0u, asserts.count());
  EXPECT_TRUE(log.contains(").(999)")) << log.text();
  EXPECT_FALSE(log.contains("NameTable::validIndex")) << log.text();
}
