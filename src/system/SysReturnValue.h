#ifndef QV_SYSTEM_SYSRETURNVALUE_H
#define QV_SYSTEM_SYSRETURNVALUE_H

#include "util/ErrorLog.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"

#include <cstdint>
#include <exception>

// The integer result of a built-in, pushed exactly once whichever way the
// built-in leaves: at its return or while an exception passes through. The
// holder overwrites value once it knows the result.
template <class T>
class SysReturnValue;

template <>
class SysReturnValue<int> {
public:
  SysReturnValue(VirtualMachine& vm, int32_t start) : value(start), mVM(&vm) {}
  SysReturnValue(const SysReturnValue&) = delete;
  SysReturnValue& operator=(const SysReturnValue&) = delete;

  // Runs during unwinding too, so it never throws: a push it cannot make
  // is logged instead.
  virtual ~SysReturnValue() {
    try {
      mVM->getStackOps().pushInt(value);
    } catch (const std::exception& error) {
      ErrorLog::printError("SysReturnValue<int>: couldn't push %d: %s\n", static_cast<int>(value), error.what());
    } catch (...) {
      ErrorLog::printError("SysReturnValue<int>: couldn't push %d.\n", static_cast<int>(value));
    }
  }

  int32_t value;

private:
  VirtualMachine* mVM;
};

#endif
