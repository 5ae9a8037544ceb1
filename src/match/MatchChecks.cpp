/*
 * Writes failed checks to the error log and returns normally.
 */
#include "match/MatchChecks.h"

#include "util/ErrorLog.h"

void reportFailedCheck(const char* where, const char* condition) {
  ErrorLog::printError("%s: check failed: %s\n", where, condition);
}
