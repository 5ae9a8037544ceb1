#ifndef QV_SYSTEM_SYSTEMFUNCTION_H
#define QV_SYSTEM_SYSTEMFUNCTION_H

#include <string>
#include <vector>

class VirtualMachine;

// The native side of one built-in: called with the running machine, whose
// operand stack holds the receiver on top and the arguments below it (the
// first directly under the receiver). It drops the receiver, pops the
// arguments first to last and pushes one value for a function, none for a
// sub.
using SystemFunctionHandler = void (*)(VirtualMachine& vm);

// One built-in as ICE sees it: the method name, its parameter list and
// result as ICE text ("text as string, colorIndex as integer", "as
// boolean"; empty for none and for a sub), a description for the generated
// headers, the handler and the access bits of the system classes that
// declare it.
struct SystemFunction {
  std::string name;
  std::string argumentText;
  std::string returnText;
  std::string description;
  SystemFunctionHandler handler = nullptr;
  int accessBits = 0;
};

// The built-ins of one system class in the order of their function offsets.
using FunctionTable = std::vector<SystemFunction>;

#endif
