/*
 * Answers calls to built-ins without a handler of their own, guided by their registration texts. A
 * table built at compile time holds one small function per list index; each hands its list entry
 * to run, which clears the call's values off the stack, logs, and pushes a neutral result.
 */
#include "system/NotBuiltHandler.h"

#include "system/StackOpsX.h"
#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"

#include <array>
#include <utility>

namespace {

// A handler is given the machine alone, so the index has to be part of the function itself; the
// list is read at call time.
template <std::size_t Index>
void notBuilt(VirtualMachine& vm) {
  NotBuiltHandler::run(vm, BuiltinRegistration::list()[Index]);
}

template <std::size_t... Indices>
constexpr std::array<SystemFunctionHandler, sizeof...(Indices)> makeHandlers(std::index_sequence<Indices...>) {
  return {&notBuilt<Indices>...};
}

constexpr std::array<SystemFunctionHandler, BuiltinRegistration::kCount> kHandlers =
    makeHandlers(std::make_index_sequence<BuiltinRegistration::kCount>());

// The type of one "name as type" item.
std::string typeOf(const std::string& item) {
  const std::string::size_type as = item.rfind(" as ");
  return as == std::string::npos ? item : item.substr(as + 4);
}

void popOne(StackOpsX& ops, const std::string& type) {
  if (type == "integer") {
    ops.popInt();
  } else if (type == "float") {
    ops.popFloat();
  } else if (type == "string") {
    ops.popString();
  } else if (type == "boolean") {
    ops.popBool();
  } else if (type == "Point") {
    ops.popPoint();
  } else if (type == "Vector") {
    ops.popVector();
  } else if (type == "Position") {
    ops.popPosition();
  } else if (type == "Cone") {
    ops.popCone2D();
  } else if (type == "Box") {
    ops.popBox2D();
  } else if (type == "Line") {
    ops.popLine();
  } else if (type == "VisualProperties") {
    ops.popVisualProperties();
  } else {
    ops.discard();  // handlers and objects read through their own methods
  }
}

}  // namespace

SystemFunctionHandler NotBuiltHandler::forIndex(std::size_t index) {
  return index < kHandlers.size() ? kHandlers[index] : nullptr;
}

void NotBuiltHandler::run(VirtualMachine& vm, const BuiltinRegistration& builtin) {
  StackOpsX ops(vm.getStackOps());
  // The receiver lies above the arguments, so it has to go first.
  ops.discard();
  popArguments(ops, builtin.argumentText);
  ErrorLog::printError("%s::sys_%s(): not built yet\n", builtin.nativeClass, builtin.name);
  pushNeutral(ops, builtin.returnText);
}

// Pops in text order, so the first argument must lie nearest the top. For "id as integer, at as
// Point" the first item ends at 13 and the next starts at 15; after the last, start passes the
// size and the loop ends.
void NotBuiltHandler::popArguments(StackOpsX& ops, const std::string& argumentText) {
  std::string::size_type start = 0;
  while (start < argumentText.size()) {
    std::string::size_type end = argumentText.find(", ", start);
    if (end == std::string::npos) end = argumentText.size();
    popOne(ops, typeOf(argumentText.substr(start, end - start)));
    start = end + 2;
  }
}

void NotBuiltHandler::pushNeutral(StackOpsX& ops, const std::string& returnText) {
  if (returnText.empty()) return;
  // The added blank lets a text that begins with "as", like "as boolean", match the search for "
  // as ".
  const std::string type = typeOf(" " + returnText);
  if (type == "boolean") {
    ops.pushBool(false);
  } else if (type == "integer") {
    ops.pushInt(0);
  } else if (type == "float") {
    ops.pushFloat(0.0f);
  } else if (type == "string") {
    ops.pushString("");
  } else {
    ops.push(VmData());  // no object
  }
}
