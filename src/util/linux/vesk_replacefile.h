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
// A file-size limit (ulimit -f) would end the process with SIGXFSZ in the
// middle of a save and leave the temporary file behind; the save helper
// ignores that signal (each time it runs), so that the write
// fails with EFBIG and the save reports it as it reports a full disk.
int vesk_replacefile(const std::string& path, const std::string& bytes, int& error);

// Ignores SIGXFSZ for the process. Start-up calls it too, so that no write
// of the game (a log line, a screenshot) ends it at a file-size limit.
void vesk_ignorefilesizesignal();

#endif
