#ifndef QV_VM_SYSTEMFUNCTION_H
#define QV_VM_SYSTEMFUNCTION_H

#include <string>
#include <vector>

class VirtualMachine;

// A native handler of a built-in method: it takes its object and arguments
// from the running machine's operand stack and leaves its result there.
using SystemFunctionHandler = void (*)(VirtualMachine* vm);

// One built-in method of an ICE system class: the ICE method name it is
// bound to (compared byte for byte), the texts of its ICE declaration, its
// handler and the access bits of the system classes that offer it.
struct SystemFunction {
  std::string mName;
  std::string mArgumentText;  // "text as string, colorIndex as integer"
  std::string mReturnText;    // "as boolean"; empty for a sub
  std::string mDescription;
  SystemFunctionHandler mHandler = nullptr;
  int mAccess = 0;
};

// The native methods of one system class. A method's position in the table
// is the operand of its INVOKENATIVE stub, so a table holds at most 256.
using FunctionTable = std::vector<SystemFunction>;

#endif
