/*
 * Writes one trace line for a native call, leaving out the machine or target when it is null.
 */
#include "vm/ICEfuncTrace.h"

#include "vm/VirtualMachine.h"
#include "vm/VmData.h"

std::ostream& ICEfuncTrace::print(std::ostream& out) const {
  out << "In ICEfunc";
  if (mVM != nullptr) out << " for VM " << mVM->getName();
  if (mTarget != nullptr) out << " on " << *mTarget;
  out << ", calling " << (mMethod != nullptr ? *mMethod : std::string()) << "\n";
  return out;
}
