/*
 * Writes the traceback line of a call, with an empty name when no procedure is set.
 */
#include "language/FuncTraceBack.h"

#include "language/Symbol.h"

std::ostream& FuncTraceBack::print(std::ostream& out) const {
  return out << "in call to " << (mProcedure ? mProcedure->getName() : std::string()) << "\n";
}
