#ifndef QV_LANGUAGE_STMTTRACEBACK_H
#define QV_LANGUAGE_STMTTRACEBACK_H

#include "util/TraceBack.h"

#include <string>

// While a statement is generated: "in FOR statement".
class StmtTraceBack : public TraceBack {
public:
  explicit StmtTraceBack(std::string kind) : mKind(std::move(kind)) {}
  std::ostream& print(std::ostream& out) const override;

private:
  std::string mKind;
};

#endif
