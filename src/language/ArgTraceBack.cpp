/*
 * Prints the argument's position as an ordinal and ends the line.
 */
#include "language/ArgTraceBack.h"

#include "util/StringUtil.h"

std::ostream& ArgTraceBack::print(std::ostream& out) const {
  out << "in ";
  return writeOrdinal(out, static_cast<unsigned>(mNumber)) << " argument expression\n";
}
