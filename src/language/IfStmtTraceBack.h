/*
 * Passes the kind, clause number and clause name of an IF on to the general clause record.
 */
#ifndef QV_LANGUAGE_IFSTMTTRACEBACK_H
#define QV_LANGUAGE_IFSTMTTRACEBACK_H

#include "language/ClauseStmtTraceBack.h"

// A clause record of IF.
class IfStmtTraceBack : public ClauseStmtTraceBack {
public:
  IfStmtTraceBack(std::string kind, int32_t number, std::string clause)
      : ClauseStmtTraceBack(std::move(kind), number, std::move(clause)) {}
};

#endif
