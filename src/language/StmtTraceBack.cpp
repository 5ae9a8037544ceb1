/*
 * Prints one trace line, such as "in SET statement".
 */
#include "language/StmtTraceBack.h"

std::ostream& StmtTraceBack::print(std::ostream& out) const { return out << "in " << mKind << " statement\n"; }
