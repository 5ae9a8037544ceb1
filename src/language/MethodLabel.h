#ifndef QV_LANGUAGE_METHODLABEL_H
#define QV_LANGUAGE_METHODLABEL_H

#include "language/OpLabel.h"

class ProcSymbol;

// The label at a procedure's first instruction: its offset becomes the
// procedure's code offset, which the method's DM chunk records.
class MethodLabel : public OpLabel {
public:
  explicit MethodLabel(ProcSymbol* procedure);
  MethodLabel(std::string name, ProcSymbol* procedure);
  ~MethodLabel() override;
  void setOffset(int32_t newOffset) override;
  ProcSymbol* getProcedure() const { return mProcedure; }

private:
  ProcSymbol* mProcedure;
};

#endif
