#ifndef QV_TESTS_SYSTEM_ICECALL_H
#define QV_TESTS_SYSTEM_ICECALL_H

#include "vm/ICEfunc.h"
#include "vm/ICEsub.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <string>

namespace qvtest {

inline void pushArgument(StackOps& stack, int value) { stack.pushInt(value); }
inline void pushArgument(StackOps& stack, float value) { stack.pushFloat(value); }
inline void pushArgument(StackOps& stack, const char* value) { stack.pushString(value); }

inline void pushArguments(StackOps&) {}
// The last argument goes first, as ICE calls push them.
template <class First, class... Rest>
void pushArguments(StackOps& stack, First first, Rest... rest) {
  pushArguments(stack, rest...);
  pushArgument(stack, first);
}

// Calls a function of the machine's main object with the arguments; the
// call must succeed and leave the stack empty.
template <class T, class... Args>
T callMain(VirtualMachine* vm, const std::string& method, Args... args) {
  ICEfunc<T> function(vm, nullptr);
  pushArguments(function.getStackOps(), args...);
  EXPECT_TRUE(function.call(method)) << method;
  EXPECT_TRUE(vm->getStackOps().isEmpty()) << method;
  return function.getResult();
}

// Calls a sub of the machine's main object; it must succeed and leave the
// stack empty.
template <class... Args>
void callSub(VirtualMachine* vm, const std::string& method, Args... args) {
  ICEsub sub(vm, nullptr);
  pushArguments(sub.getStackOps(), args...);
  EXPECT_TRUE(sub.call(method)) << method;
  EXPECT_TRUE(vm->getStackOps().isEmpty()) << method;
}

}  // namespace qvtest

#endif
