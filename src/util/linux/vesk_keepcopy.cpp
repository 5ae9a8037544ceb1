/*
 * Saves a copy of a damaged file before something overwrites it, going through vesk_replacefile so
 * that a failed attempt leaves an earlier copy alone.
 */
#include "util/linux/vesk_keepcopy.h"

#include "util/ErrorLog.h"
#include "util/linux/vesk_replacefile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

std::string vesk_keepdamagedcopy(const std::string& path, const std::string& who, const std::string& subject,
                                 const std::string& shown) {
  const std::string copy = path + kVeskDamagedCopySuffix;
  int error = 0;
  std::ifstream in(path, std::ios::binary);
  bool kept = false;
  if (!in) {
    error = errno != 0 ? errno : ENOENT;
  } else {
    std::ostringstream bytes;
    // The whole file passes through memory; an empty one still ends up as an empty copy.
    bytes << in.rdbuf();
    kept = vesk_replacefile(copy, bytes.str(), error) == kReplaceDone;
    // The log line needs a reason, so a failure that set no error number is reported as an
    // input/output error.
    if (!kept && error == 0) error = EIO;
  }
  if (!kept) {
    ErrorLog::printError("%s: %s was damaged, and no copy could be kept: %s\n", who.c_str(), subject.c_str(),
                         std::strerror(error));
    return std::string();
  }
  ErrorLog::printError("%s: %s was damaged; kept a copy as %s%s\n", who.c_str(), subject.c_str(),
                       (shown.empty() ? path : shown).c_str(), kVeskDamagedCopySuffix);
  return copy;
}
