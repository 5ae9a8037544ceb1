/*
 * Writes the trace line that names the event type in delivery.
 */
#include "event/EventTrace.h"

#include "event/EventTypes.h"

std::ostream& EventTrace::print(std::ostream& out) const {
  return out << "during Event " << eventTypeName(mType) << "\n";
}
