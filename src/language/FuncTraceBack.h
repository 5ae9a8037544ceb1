#ifndef QV_LANGUAGE_FUNCTRACEBACK_H
#define QV_LANGUAGE_FUNCTRACEBACK_H

#include "util/TraceBack.h"

class Symbol;

// While a call is generated: "in call to drive".
class FuncTraceBack : public TraceBack {
public:
  explicit FuncTraceBack(Symbol* procedure) : mProcedure(procedure) {}
  std::ostream& print(std::ostream& out) const override;

private:
  Symbol* mProcedure;
};

#endif
