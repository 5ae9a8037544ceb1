#include "ScriptFolder.h"

#include "support/LogCapture.h"
#include "system/BuiltinRegistration.h"
#include "system/SystemObject.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> argumentTypes(const std::string& text) {
  std::vector<std::string> types;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find(", ", start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    types.push_back(item.substr(item.rfind(" as ") + 4));
    start = end + 2;
  }
  return types;
}

}  // namespace

// Every built-in whose family is not built yet takes exactly its arguments
// and leaves exactly its neutral result, whatever its argument list.
TEST(NotBuilt, EveryUnbuiltBuiltInKeepsTheCallingConvention) {
  qvtest::ScriptFolder folder;
  const std::string program = folder.compile("Values/Everything.ice",
                                             "class Everything\n"
                                             "  a as Point\n  b as Vector\n  c as Position\n  d as Cone\n"
                                             "  e as Box\n  f as Line\n  g as VisualProperties\n"
                                             "  h as EventBinding\n  i as Component\n  j as SlowProjectile\n"
                                             "end class\n");
  ASSERT_FALSE(program.empty());
  qvtest::TestMachine vm;
  ASSERT_TRUE(vm->loadVMF(program, true));
  StackOps& ops = vm->getStackOps();
  const std::vector<SystemFunction>& all = SystemObject::getInstance().getRegistrations();
  const BuiltinRegistration* list = BuiltinRegistration::list();
  int checked = 0;
  for (size_t index = 0; index < all.size(); ++index) {
    if (list[index].handler != nullptr) continue;  // built
    const SystemFunction& builtin = all[index];
    ops.pushInt(-7);  // what the caller keeps below the call
    const std::vector<std::string> types = argumentTypes(builtin.argumentText);
    for (auto type = types.rbegin(); type != types.rend(); ++type) {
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
    EXPECT_EQ(log.text(), std::string(list[index].nativeClass) + "::sys_" + builtin.name + "(): not built yet\n");
    const std::string result = builtin.returnText;
    if (result.empty()) {
      EXPECT_EQ(ops.depth(), 1) << builtin.name;
    } else {
      ASSERT_EQ(ops.depth(), 2) << builtin.name;
      const VmData value = ops.pop();
      if (result == "as string") {
        EXPECT_STREQ(value.c_str(), "") << builtin.name;
      } else if (result == "as float") {
        EXPECT_TRUE(value.isa(VMFLOAT) && static_cast<float>(value) == 0.0f) << builtin.name;
      } else if (result == "as integer" || result == "as boolean") {
        EXPECT_TRUE(value.isa(VMINT) && value.getPayload() == 0) << builtin.name;
      } else {
        EXPECT_TRUE(value.isNull()) << builtin.name << " " << result;
      }
    }
    EXPECT_EQ(ops.popInt(), -7) << builtin.name;
    ++checked;
  }
  EXPECT_EQ(checked, 40);  // the layout built-ins, whose screens are not there yet
}
