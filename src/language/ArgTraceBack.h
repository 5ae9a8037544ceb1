#ifndef QV_LANGUAGE_ARGTRACEBACK_H
#define QV_LANGUAGE_ARGTRACEBACK_H

#include "util/TraceBack.h"

#include <cstdint>

// While an argument of a call is generated: "in 2nd argument expression".
class ArgTraceBack : public TraceBack {
public:
  explicit ArgTraceBack(int32_t number) : mNumber(number) {}
  std::ostream& print(std::ostream& out) const override;

private:
  int32_t mNumber;
};

#endif
