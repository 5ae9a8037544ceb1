/*
 * Prints a statement's position in its body as an ordinal.
 */
#include "language/BodyTraceBack.h"

#include "util/StringUtil.h"

std::ostream& BodyTraceBack::print(std::ostream& out) const {
  out << "the ";
  return writeOrdinal(out, static_cast<unsigned>(mNumber)) << " statement\n";
}
