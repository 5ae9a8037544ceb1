/*
 * Prints the state of the recorded machine, or nothing when there is none.
 */
#include "vm/VMTrace.h"

#include "vm/VirtualMachine.h"

std::ostream& VMTrace::print(std::ostream& out) const {
  if (mVM != nullptr) mVM->print(out);
  return out;
}
