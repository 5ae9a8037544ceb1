#ifndef QV_VM_STACKOPS_H
#define QV_VM_STACKOPS_H

#include "vm/OperandStack.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

class VirtualMachine;

// The owner of a machine's operand stack and the interface through which
// native code (built-in functions, native methods, the machine itself) pops
// and pushes typed values.
//
// A typed pop of a null value logs "StackOps::popX(): stack top is NULL",
// writes the trace stack and answers 0, 0.0 or the empty string; a value of
// another type raises VmInvalidType ("data.isa(VMINT)" ...) after writing
// the trace stack. The popped value is gone in every case. An empty stack
// raises VmUnderflow.
class StackOps {
public:
  explicit StackOps(VirtualMachine* vm);
  StackOps(const StackOps&) = delete;
  StackOps& operator=(const StackOps&) = delete;
  virtual ~StackOps();

  OperandStack& getOperandStack() { return mOperandStack; }
  const OperandStack& getOperandStack() const { return mOperandStack; }

  bool isEmpty() const { return mOperandStack.isEmpty(); }
  bool isAllocated() const { return mOperandStack.isAllocated(); }
  void clear() { mOperandStack.clear(); }
  int32_t depth() const { return mOperandStack.depth(); }
  void popTo(int32_t depth) { mOperandStack.popTo(depth); }

  int32_t popInt();
  bool popBool() { return popInt() != 0; }
  float popFloat();
  std::string popString();
  VmData pop() { return mOperandStack.pop(); }
  void discard() { mOperandStack.drop(); }

  void pushInt(int32_t value) { mOperandStack.push(VmData(value)); }
  void pushBool(bool value) { pushInt(value ? 1 : 0); }
  void pushFloat(float value) { mOperandStack.push(VmData(value)); }
  // A new string in the machine's heap.
  void pushString(const std::string& text);
  // The same for the length bytes from text on (which hold no zero).
  void pushString(const char* text, size_t length);
  void push(const VmData& value) { mOperandStack.push(value); }

  // The top entry in place; VmUnderflow when the stack is empty.
  VmData* top() { return &mOperandStack.top(); }

  // A float field of the object on top (which stays there), by name. Only
  // fields declared float or untyped are read or written: getFloatField
  // answers 0.0 for any other, setFloatField logs and answers false. A top
  // value that is not an object is reported by assertion ("theClass").
  float getFloatField(const std::string& name);
  bool setFloatField(const std::string& name, float value);
  bool setFloatField(const char* name, float value) { return setFloatField(std::string(name), value); }

  // A new object of the class, after its init, left on the stack.
  bool newObject(const std::string& className);

  // "    <Empty>" for an empty stack, else "    [value]" per entry from the
  // bottom up, each on its own line.
  void print(std::ostream& out) const;

private:
  // The machine; a StackOps without one raises VmInternalError ("mVM").
  VirtualMachine& machine(int line) const;

  // Held in place: the interpreter reaches the stack's top at a fixed
  // offset from its machine, without loading a pointer first.
  OperandStack mOperandStack;
  VirtualMachine* mVM;
};

#endif
