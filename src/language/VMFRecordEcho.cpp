/*
 * Prints a record's line flush left in the log, then puts the previous indent back.
 */
#include "language/VMFRecordEcho.h"

#include "util/ErrorLog.h"

bool vmfEchoEnabled() { return ErrorLog::isEnabled('v'); }

void vmfEcho(const std::string& line) {
  if (!vmfEchoEnabled()) return;
  std::string indent = ErrorLog::setIndent("");
  ErrorLog::printString(line);
  ErrorLog::setIndent(indent);
}
