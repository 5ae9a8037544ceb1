#ifndef QV_EVENT_EVENTTRACE_H
#define QV_EVENT_EVENTTRACE_H

#include "util/TraceBack.h"

#include <cstdint>

// Marks the event being delivered on the trace stack, so that an assertion
// report says which event was in progress: "during Event KeyPress".
class EventTrace : public TraceBack {
public:
  explicit EventTrace(int32_t type) : mType(type) {}
  std::ostream& print(std::ostream& out) const override;

private:
  int32_t mType;
};

#endif
