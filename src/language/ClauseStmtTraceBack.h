#ifndef QV_LANGUAGE_CLAUSESTMTTRACEBACK_H
#define QV_LANGUAGE_CLAUSESTMTTRACEBACK_H

#include "util/TraceBack.h"

#include <cstdint>
#include <string>

// While a clause of an IF or SELECT is generated:
// "In IF statement's 2nd condition".
class ClauseStmtTraceBack : public TraceBack {
public:
  ClauseStmtTraceBack(std::string kind, int32_t number, std::string clause)
      : mKind(std::move(kind)), mNumber(number), mClause(std::move(clause)) {}
  std::ostream& print(std::ostream& out) const override;

private:
  std::string mKind;
  int32_t mNumber;
  std::string mClause;
};

#endif
