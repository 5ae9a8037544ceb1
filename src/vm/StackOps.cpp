/*
 * Gives typed access to the operand stack: pops that check the type, pushes of strings, and reads
 * and writes of float fields in the object on top. A pop removes its entry, while field access
 * leaves the object where it is. A null value is reported and replaced by a default, but a value
 * of the wrong type throws. Pushing strings and creating objects also need the virtual machine.
 */
#include "vm/StackOps.h"

#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"

#include <ostream>

namespace {

// Takes the top entry; true when it is the null value, which is reported
// under the pop's name.
bool popNull(OperandStack& stack, VmData& value, const char* nullLine) {
  // The entry is gone before it is tested, so a null or wrongly typed value does not stay on the
  // stack.
  value = stack.pop();
  if (value.getType() != VMUNKNOWN) return false;
  ErrorLog::printError("%s", nullLine);
  ErrorLog::printTraceStack();
  return true;
}

// The index of a field declared float or untyped of the object's class,
// or -1.
int32_t floatFieldIndex(const VmData& object, const std::string& name) {
  const VmClass* theClass = object.getClass();
  if (theClass == nullptr) {
    ErrorLog::suspend("StackOps", __LINE__, "theClass");
    return -1;
  }
  const int32_t index = theClass->findField(name);
  if (index < 0) return -1;
  // A field of another declared type gives -1, just like a missing one, so callers can't tell the
  // two apart.
  const VmType type = theClass->getFieldType(index);
  return type == VMFLOAT || type == VMUNKNOWN ? index : -1;
}

// The line comes from the caller, so the exception points at the pop that failed. As this never
// returns, the pops can use the value right after their check.
[[noreturn]] void wrongType(int line, const char* condition) {
  ErrorLog::printTraceStack();
  throw VmInvalidType("StackOps", line, condition);
}

}  // namespace

StackOps::StackOps(VirtualMachine* vm) : mVM(vm) {}

StackOps::~StackOps() = default;

int32_t StackOps::popInt() {
  VmData data;
  if (popNull(mOperandStack, data, "StackOps::popInt(): stack top is NULL\n")) return 0;
  if (!data.isa(VMINT)) wrongType(__LINE__, "data.isa(VMINT)");
  return data.getPayload();
}

float StackOps::popFloat() {
  VmData data;
  if (popNull(mOperandStack, data, "StackOps::popFloat(): stack top is NULL\n")) return 0.0f;
  if (!data.isa(VMFLOAT)) wrongType(__LINE__, "data.isa(VMFLOAT)");
  return static_cast<float>(data);
}

std::string StackOps::popString() {
  VmData data;
  if (popNull(mOperandStack, data, "StackOps::popString(): stack top is NULL\n")) return std::string();
  if (!data.isa(VMSTRING)) wrongType(__LINE__, "data.isa(VMSTRING)");
  // The text is copied out because data ends with this call. The copy stops at the first zero
  // character.
  return std::string(data.c_str());
}

// The pointer is checked at use and not in the constructor, so the pops and field access also work
// with a null machine.
VirtualMachine& StackOps::machine(int line) const {
  if (mVM == nullptr) {
    ErrorLog::printTraceStack();
    throw VmInternalError("StackOps", line, "mVM");
  }
  return *mVM;
}

void StackOps::pushString(const std::string& text) { mOperandStack.push(VmData(machine(__LINE__), text)); }

void StackOps::pushString(const char* text, size_t length) {
  mOperandStack.push(VmData(machine(__LINE__), text, length));
}

float StackOps::getFloatField(const std::string& name) {
  const VmData object = *top();
  const int32_t index = floatFieldIndex(object, name);
  // The same 0.0f comes back for a field that holds zero; setFloatField reports an unusable field
  // with false instead.
  if (index < 0) return 0.0f;
  return static_cast<float>(object[index]);
}

bool StackOps::setFloatField(const std::string& name, float value) {
  VmData object = *top();
  const int32_t index = floatFieldIndex(object, name);
  if (index < 0) {
    ErrorLog::printError("StackOps::setFloatField(%s, %f): Call failed.\n", name.c_str(), static_cast<double>(value));
    return false;
  }
  object[index].setFloat(value);
  return true;
}

bool StackOps::newObject(const std::string& className) { return machine(__LINE__).newObject(className); }

void StackOps::print(std::ostream& out) const {
  if (mOperandStack.isEmpty()) {
    out << "    <Empty>\n";
    return;
  }
  for (const VmData* it = mOperandStack.begin(); it != mOperandStack.end(); ++it) out << "    [" << *it << "]\n";
}
