#ifndef QV_UTIL_LINUX_VESK_REPLACEFILE_H
#define QV_UTIL_LINUX_VESK_REPLACEFILE_H

#include <string>

// Writes the bytes to a temporary file in the target's folder, then renames
// it over the target, so the target is either the old file or the new one.
// A new file gets mode 0644, a replaced one keeps its mode. False, with the
// errno of the failure in error, when anything went wrong; the temporary file
// is then removed.
bool vesk_replacefile(const std::string& path, const std::string& bytes, int& error);

#endif
