/*
 * Passes a label's offset on to its procedure at the moment the offset is set.
 */
#include "language/MethodLabel.h"

#include "language/ProcSymbol.h"

MethodLabel::MethodLabel(ProcSymbol* procedure) : mProcedure(procedure) {}

MethodLabel::MethodLabel(std::string name, ProcSymbol* procedure) : OpLabel(std::move(name)), mProcedure(procedure) {}

MethodLabel::~MethodLabel() = default;

void MethodLabel::setOffset(int32_t newOffset) {
  OpLabel::setOffset(newOffset);
  // Reads the offset back, so the base call must come first; a label without a procedure skips
  // this step.
  if (mProcedure) mProcedure->setCodeOffset(static_cast<uint32_t>(getOffset()));
}
