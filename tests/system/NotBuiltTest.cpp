/*
 * Checks the table of registered built-ins as a whole instead of one function at a time. The first
 * test requires a handler in each registration. The second reads the argument types of each layout
 * built-in from its registration, pushes matching values, calls the handler directly without a
 * script, and then inspects the log and the stack. Both depend on SystemObject's registrations and
 * BuiltinRegistration::list() having the same order, since one index is used for both.
 */
#include "ScriptFolder.h"

#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "system/LayoutHost.h"
#include "system/BuiltinRegistration.h"
#include "system/SystemObject.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the type names out of a declaration text: "name as string, x as integer" gives string and
// integer, an empty text gives an empty list. Each item must contain " as ", because the position
// found there is used without a check.
std::vector<std::string> argumentTypes(const std::string& text) {
  std::vector<std::string> types;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find(", ", start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    types.push_back(item.substr(item.rfind(" as ") + 4));
    // Steps over the comma and the blank. After the last item this lies beyond the end of the
    // text, which ends the loop.
    start = end + 2;
  }
  return types;
}

}  // namespace

// Every registration has its own handler: no family answers "not built
// yet" any more.
TEST(NotBuilt, EveryRegisteredBuiltInHasAHandler) {
  const std::vector<SystemFunction>& all = SystemObject::getInstance().getRegistrations();
  const BuiltinRegistration* list = BuiltinRegistration::list();
  for (size_t index = 0; index < all.size(); ++index) {
    EXPECT_NE(list[index].handler, nullptr) << all[index].name;
  }
}

// Every layout built-in, with no GUI installed, takes exactly its
// arguments, writes its one line and leaves exactly its neutral result.
TEST(NotBuilt, EveryLayoutBuiltInWithoutAGuiKeepsTheCallingConvention) {
  qvtest::ScriptFolder folder;
  // One field for each object type, so that the loaded program knows the classes that newObject is
  // asked for by name below.
  const std::string program = folder.compile("Values/Everything.ice",
                                             "class Everything\n"
                                             "  a as Point\n  b as Vector\n  c as Position\n  d as Cone\n"
                                             "  e as Box\n  f as Line\n  g as VisualProperties\n"
                                             "  h as EventBinding\n  i as Component\n  j as SlowProjectile\n"
                                             "end class\n");
  ASSERT_FALSE(program.empty());
  qvtest::TestMachine vm;
  ASSERT_TRUE(vm->loadVMF(program, true));
  LayoutHost* saved = LayoutHost::install(nullptr);
  qvtest::AssertRecorder asserts;
  StackOps& ops = vm->getStackOps();
  const std::vector<SystemFunction>& all = SystemObject::getInstance().getRegistrations();
  const BuiltinRegistration* list = BuiltinRegistration::list();
  int checked = 0;
  for (size_t index = 0; index < all.size(); ++index) {
    if (std::string(list[index].nativeClass) != "SystemLayout") continue;
    const SystemFunction& builtin = all[index];
    // A marker: if a handler takes one value too many or leaves one behind, the depth or the value
    // checked at the end no longer fits.
    ops.pushInt(-7);  // what the caller keeps below the call
    const std::vector<std::string> types = argumentTypes(builtin.argumentText);
    // Pushed from last to first, as a compiled call does, so that the first argument lies nearest
    // the receiver.
    for (auto type = types.rbegin(); type != types.rend(); ++type) {
      // Booleans and handlers travel on the stack as integers.
      if (*type == "integer" || *type == "boolean" || *type == "handler") {
        ops.pushInt(1);
      } else if (*type == "float") {
        ops.pushFloat(1.0f);
      } else if (*type == "string") {
        ops.pushString("x");
      } else {
        ASSERT_TRUE(ops.newObject(*type)) << builtin.name << " " << *type;
      }
    }
    ASSERT_TRUE(ops.newObject("Point"));  // the receiver
    qvtest::LogCapture log;
    builtin.handler(*vm);
    const std::string name = builtin.name;
    if (name == "createVehicleSlot") {
      // The name is checked before the GUI is asked for.
      EXPECT_NE(log.text().find("Vehicle slot 'x' must be of form"), std::string::npos) << log.text();
    } else {
      const std::string handler = name == "createRoot" || name == "createNonMouseRoot" ? "internalCreateRoot"
                                                                                        : "sys_" + name;
      // A range's angles are checked (and reported) before the GUI is asked.
      const std::vector<std::string> lines = log.lines();
      ASSERT_EQ(lines.size(), name == "createVCRange" ? 3u : 1u) << log.text();
      EXPECT_EQ(lines.back(), "SystemLayout::" + handler + "(): no GUI is installed.");
    }
    const std::string result = builtin.returnText;
    // Without a result only the marker remains, a depth of 1; with one, the result lies above it,
    // a depth of 2. The neutral boolean is the integer 0.
    if (result.empty()) {
      EXPECT_EQ(ops.depth(), 1) << builtin.name;
    } else {
      ASSERT_EQ(result, "as boolean") << builtin.name;
      ASSERT_EQ(ops.depth(), 2) << builtin.name;
      const VmData value = ops.pop();
      EXPECT_TRUE(value.isa(VMINT) && value.getPayload() == 0) << builtin.name;
    }
    // Also takes the marker off, so the next built-in starts from a clear stack.
    EXPECT_EQ(ops.popInt(), -7) << builtin.name;
    ++checked;
  }
  LayoutHost::install(saved);
  // Keeps the test from passing because the class filter skipped entries. The number has to change
  // whenever a layout built-in is added or removed.
  EXPECT_EQ(checked, 48);
}
