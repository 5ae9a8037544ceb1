#ifndef QV_LANGUAGE_BODYTRACEBACK_H
#define QV_LANGUAGE_BODYTRACEBACK_H

#include "util/TraceBack.h"

#include <cstdint>

// While a statement of a body is generated: "the 3rd statement".
class BodyTraceBack : public TraceBack {
public:
  explicit BodyTraceBack(int32_t number) : mNumber(number) {}
  std::ostream& print(std::ostream& out) const override;

private:
  int32_t mNumber;
};

#endif
