#ifndef QV_UTIL_LINUX_VESK_REPLACEFILE_H
#define QV_UTIL_LINUX_VESK_REPLACEFILE_H

#include <string>

// Writes the bytes to a temporary file in the target's folder, then renames
// it over the target, so the target is either the old file or the new one.
// A new file gets mode 0644, a replaced one keeps its mode. Answers
// kReplaceDone, or the step that failed with its errno in error; the
// temporary file is then removed.
constexpr int kReplaceDone = 0;
constexpr int kReplaceCreateFailed = 1;  // no temporary file could be made
constexpr int kReplaceWriteFailed = 2;   // writing, closing or renaming failed
int vesk_replacefile(const std::string& path, const std::string& bytes, int& error);

#endif
