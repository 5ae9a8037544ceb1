#ifndef QV_SYSTEM_NOTBUILTHANDLER_H
#define QV_SYSTEM_NOTBUILTHANDLER_H

#include "system/BuiltinRegistration.h"
#include "system/SystemFunction.h"

#include <string>

class StackOpsX;
class VirtualMachine;

// The handler of a built-in whose family is not built yet. It keeps the
// calling convention, so that a program calling it runs on with a balanced
// stack: it drops the receiver, pops the arguments as the argument text
// types them, logs "Class::sys_name(): not built yet" and pushes the neutral
// value of the return text (false, 0, 0.0, "" or null).
class NotBuiltHandler {
public:
  // The handler for entry index of the built-in list.
  static SystemFunctionHandler forIndex(std::size_t index);

  static void run(VirtualMachine& vm, const BuiltinRegistration& builtin);

  // The calling convention's two halves, also used by built-ins whose
  // neighbour is not installed.
  static void popArguments(StackOpsX& ops, const std::string& argumentText);
  static void pushNeutral(StackOpsX& ops, const std::string& returnText);
};

#endif
