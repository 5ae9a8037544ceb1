/*
 * Logs the elapsed count under a label, a null one printing empty.
 */
#include "util/Stopwatch.h"

#include "util/ErrorLog.h"

void Stopwatch::report(const char* label) {
  stop();
  ErrorLog::printWarning("Timing: '%s',%ld\n", label != nullptr ? label : "", static_cast<long>(elapsed()));
  start();
}
