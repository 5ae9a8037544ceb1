#ifndef QV_LANGUAGE_PROCTRACEBACK_H
#define QV_LANGUAGE_PROCTRACEBACK_H

#include "util/TraceBack.h"

class ClassSymbol;

// On the trace stack while a procedure is generated: "compiling Robot.drive".
class ProcTraceBack : public TraceBack {
public:
  explicit ProcTraceBack(ClassSymbol* frameClass) : mFrameClass(frameClass) {}
  std::ostream& print(std::ostream& out) const override;

private:
  ClassSymbol* mFrameClass;
};

#endif
