/*
 * Prints one trace line, writing the clause number as an ordinal.
 */
#include "language/ClauseStmtTraceBack.h"

#include "util/StringUtil.h"

std::ostream& ClauseStmtTraceBack::print(std::ostream& out) const {
  out << "In " << mKind << " statement's ";
  return writeOrdinal(out, static_cast<unsigned>(mNumber)) << " " << mClause << "\n";
}
