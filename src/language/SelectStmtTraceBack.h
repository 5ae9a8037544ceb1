/*
 * Labels the part of a SELECT being generated, its values or a clause body, by passing kind,
 * clause number and part to the base record.
 */
#ifndef QV_LANGUAGE_SELECTSTMTTRACEBACK_H
#define QV_LANGUAGE_SELECTSTMTTRACEBACK_H

#include "language/ClauseStmtTraceBack.h"

// A clause record of SELECT.
class SelectStmtTraceBack : public ClauseStmtTraceBack {
public:
  SelectStmtTraceBack(std::string kind, int32_t number, std::string clause)
      : ClauseStmtTraceBack(std::move(kind), number, std::move(clause)) {}
};

#endif
