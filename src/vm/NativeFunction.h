#ifndef QV_VM_NATIVEFUNCTION_H
#define QV_VM_NATIVEFUNCTION_H

#include <vector>

class VirtualMachine;

// One native method of a system class: its name as the ICE class declares
// it, and the function that runs it on the calling machine. The function
// pops its arguments and the object and pushes its result through the
// machine's StackOps. The script bindings fill the tables; a class bound to
// a system class points at one and its methods call into it by index
// (INVOKENATIVE).
struct NativeFunction {
  const char* name;
  void (*function)(VirtualMachine& vm);
};

using NativeFunctionTable = std::vector<NativeFunction>;

#endif
